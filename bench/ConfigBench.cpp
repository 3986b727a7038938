// The configuration's load path, step by step: LZF decompression of the ".dat" body, JSON
// parsing, and the whole processing into typed properties. The shipped config is small, so
// a generated config of many properties shows how each step scales.
#include <benchmark/benchmark.h>

#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>

#include "engine/core/Debug.h"
#include "game/config/ConfigManager.h"
#include "game/config/LzfCodec.h"

namespace {

std::string ShippedConfig() {
    std::ifstream in(std::string(RINGFALL_ASSETS_DIR) + "/Data/Config/config_1.json", std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

// A configuration document of `count` properties, cycling through the four types.
std::string GeneratedConfig(int count) {
    static const char* types[] = {"bool", "int", "float", "string"};
    nlohmann::ordered_json doc;
    doc["name"] = "Config";
    for (int i = 0; i < count; ++i) {
        const std::string name = "property_" + std::to_string(i);
        const char* type = types[i % 4];
        doc["structure"][name] = type;
        switch (i % 4) {
            case 0:
                doc["items"][name] = i % 3 == 0;
                break;
            case 1:
                doc["items"][name] = i * 7;
                break;
            case 2:
                doc["items"][name] = i * 0.25;
                break;
            default:
                doc["items"][name] = "https://cdn.ringfall.example/item/" + std::to_string(i);
        }
    }
    return doc.dump(2);
}

std::string Document(int count) {
    return count == 0 ? ShippedConfig() : GeneratedConfig(count);
}

// Argument: number of generated properties (0 = the shipped config).
void BM_ConfigLzfDecompress(benchmark::State& state) {
    const std::string text = Document(static_cast<int>(state.range(0)));
    const std::string packed = LzfCodec::Compress(text);
    std::string error;
    for (auto _ : state) {
        auto out = LzfCodec::Decompress(packed, error);
        benchmark::DoNotOptimize(out);
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(text.size()));
    state.counters["textBytes"] = static_cast<double>(text.size());
    state.counters["datBytes"] = static_cast<double>(packed.size());
}
BENCHMARK(BM_ConfigLzfDecompress)->Arg(0)->Arg(1000)->Arg(10000);

// The document parse alone, into the tree-map document ProcessConfigData uses.
void BM_ConfigJsonParse(benchmark::State& state) {
    const std::string text = Document(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        auto doc = nlohmann::json::parse(text, nullptr, false);
        benchmark::DoNotOptimize(doc);
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(text.size()));
}
BENCHMARK(BM_ConfigJsonParse)->Arg(0)->Arg(1000)->Arg(10000);

// Parse, type conversion and storing, as a download's last step (logging off).
void BM_ConfigProcess(benchmark::State& state) {
    const std::string text = Document(static_cast<int>(state.range(0)));
    rf::Debug::SetEcho(false);
    for (auto _ : state) {
        benchmark::DoNotOptimize(ConfigManager::ProcessConfigData(text));
    }
    ConfigManager::Reset();
    rf::Debug::SetEcho(true);
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(text.size()));
}
BENCHMARK(BM_ConfigProcess)->Arg(0)->Arg(1000)->Arg(10000);

}  // namespace
