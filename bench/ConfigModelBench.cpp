// The config model path at start-up: read the ".dat" file, decompress it, parse the
// document, build the records, link the references, then run the A/B pass; for the shipped
// model and one 100 times larger. The "limit" is decompression plus the bare simdjson parse
// of the same text: the whole path reports its ratio to it.
#include <benchmark/benchmark.h>
#include <simdjson.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>

#include "engine/core/Debug.h"
#include "engine/core/Engine.h"
#include "game/config/ABTManager.h"
#include "game/config/CMABTGroup.h"
#include "game/config/ConfigModelManager.h"
#include "game/config/LzfCodec.h"

namespace {

std::string ShippedModel() {
    const auto path =
        std::filesystem::path(__FILE__).parent_path().parent_path() / "assets/Data/ConfigModel/config_model_1.json";
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// The shipped model with every row copied `times` times under new ids; copies refer to
// the copies of their groups and records, so linking and overrides do the same work.
std::string Scaled(int times) {
    const auto doc = nlohmann::ordered_json::parse(ShippedModel());
    nlohmann::ordered_json out = nlohmann::ordered_json::array();
    for (const auto& sheet : doc) {
        nlohmann::ordered_json copy = sheet;
        copy["items"] = nlohmann::ordered_json::array();
        for (int k = 0; k < times; ++k) {
            const std::string suffix = k == 0 ? "" : "_" + std::to_string(k);
            for (auto item : sheet["items"]) {
                item["id"] = item["id"].get<std::string>() + suffix;
                if (item.contains("group")) item["group"] = item["group"].get<std::string>() + suffix;
                if (item.contains("itemId")) item["itemId"] = item["itemId"].get<std::string>() + suffix;
                copy["items"].push_back(std::move(item));
            }
        }
        out.push_back(std::move(copy));
    }
    return out.dump(4);
}

const std::string& Model(int times) {
    static const std::string shipped = ShippedModel();
    static const std::string large = Scaled(100);
    return times == 1 ? shipped : large;
}

ABTContext Device() {
    ABTContext c;
    c.nowUtcSeconds = *CMABTGroup::ParseDateTime("2026-12-24T12:00:00");
    c.utcOffsetHours = 5.5f;
    c.language = "english";
    c.platform = "android";
    c.configVersion = 1;
    c.configInitialised = true;
    return c;
}

void SetBytes(benchmark::State& state, const std::string& text) {
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(text.size()));
    state.counters["KiB"] = static_cast<double>(text.size()) / 1024.0;
}

// JSON parsing alone, with the parser the model uses (a fresh parser, as each load does).
void BM_ConfigModelParseJson(benchmark::State& state) {
    const std::string& text = Model(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        simdjson::dom::parser parser;
        simdjson::dom::element doc;
        benchmark::DoNotOptimize(parser.parse(text).get(doc));
    }
    SetBytes(state, text);
}
BENCHMARK(BM_ConfigModelParseJson)->Arg(1)->Arg(100)->Unit(benchmark::kMicrosecond);

// The same documents with nlohmann-json, which the model used before: the reason for the switch.
void BM_ConfigModelParseJsonNlohmann(benchmark::State& state) {
    const std::string& text = Model(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        auto doc = nlohmann::json::parse(text, nullptr, false);
        benchmark::DoNotOptimize(doc);
    }
    SetBytes(state, text);
}
BENCHMARK(BM_ConfigModelParseJsonNlohmann)->Arg(1)->Arg(100)->Unit(benchmark::kMicrosecond);

// Parse, build the records and link the references.
void BM_ConfigModelProcess(benchmark::State& state) {
    rf::Debug::SetEcho(false);
    const std::string& text = Model(static_cast<int>(state.range(0)));
    for (auto _ : state) benchmark::DoNotOptimize(ConfigModelManager::ProcessConfigModelData(text));
    SetBytes(state, text);
    rf::Debug::SetEcho(true);
}
BENCHMARK(BM_ConfigModelProcess)->Arg(1)->Arg(100)->Unit(benchmark::kMicrosecond);

// The A/B pass over a processed model (decisions already saved after the first run).
void BM_ConfigModelApplyAB(benchmark::State& state) {
    rf::Debug::SetEcho(false);
    rf::Engine engine;
    const std::string& text = Model(static_cast<int>(state.range(0)));
    ConfigModelManager::ProcessConfigModel(text);
    const ABTContext context = Device();
    for (auto _ : state) {
        ABTManager::Init(false, context);
        benchmark::DoNotOptimize(ABTManager::Initialised);
    }
    rf::Debug::SetEcho(true);
}
BENCHMARK(BM_ConfigModelApplyAB)->Arg(1)->Arg(100)->Unit(benchmark::kMicrosecond);

// The model as a downloaded ".dat" body, written once to a temporary file.
const std::string& PackedFile(int times) {
    static std::string paths[2];
    std::string& path = paths[times == 1 ? 0 : 1];
    if (path.empty()) {
        path = (std::filesystem::temp_directory_path() / ("ringfall_bench_model_" + std::to_string(times) + ".dat"))
                   .string();
        std::ofstream out(path, std::ios::binary | std::ios::trunc);
        out << LzfCodec::Compress(Model(times));
    }
    return path;
}

std::string ReadFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// The floor of the path: decompression and the bare parse, with a fresh parser as each load has.
bool DecompressAndParse(const std::string& packed) {
    std::string error;
    auto text = LzfCodec::Decompress(packed, error);
    if (!text) return false;
    simdjson::dom::parser parser;
    simdjson::dom::element doc;
    return !parser.parse(*text).get(doc);
}

void BM_ConfigModelLimit(benchmark::State& state) {
    const int times = static_cast<int>(state.range(0));
    const std::string packed = ReadFile(PackedFile(times));
    for (auto _ : state) benchmark::DoNotOptimize(DecompressAndParse(packed));
    SetBytes(state, Model(times));
}
BENCHMARK(BM_ConfigModelLimit)->Arg(1)->Arg(100)->Unit(benchmark::kMicrosecond);

// Mean microseconds of `run` over enough repetitions to last about 50 ms.
template <class F>
double MeanMicros(F&& run) {
    using Clock = std::chrono::steady_clock;
    int count = 0;
    const auto start = Clock::now();
    auto now = start;
    while (now - start < std::chrono::milliseconds(50) || count < 10) {
        run();
        ++count;
        now = Clock::now();
    }
    return std::chrono::duration<double, std::micro>(now - start).count() / count;
}

// The whole path, as start-up runs it on a downloaded model; "ratio" is its time over the limit's.
void BM_ConfigModelFullPath(benchmark::State& state) {
    rf::Debug::SetEcho(false);
    rf::Engine engine;
    const int times = static_cast<int>(state.range(0));
    const std::string& path = PackedFile(times);
    const ABTContext context = Device();
    auto run = [&] {
        const std::string packed = ReadFile(path);
        std::string error;
        auto text = LzfCodec::Decompress(packed, error);
        if (text) ConfigModelManager::ProcessConfigModel(*text);
        ABTManager::Init(false, context);
    };
    for (auto _ : state) run();
    SetBytes(state, Model(times));
    const std::string packed = ReadFile(path);
    const double limit = MeanMicros([&] { benchmark::DoNotOptimize(DecompressAndParse(packed)); });
    const double full = MeanMicros(run);
    state.counters["limit_us"] = limit;
    state.counters["ratio"] = full / limit;
    rf::Debug::SetEcho(true);
}
BENCHMARK(BM_ConfigModelFullPath)->Arg(1)->Arg(100)->Unit(benchmark::kMicrosecond);

}  // namespace
