/*
 * Times integer writes and reads on the SQLite settings store in three cases: a write that changes
 * the value, a write that doesn't, and a read. Each benchmark makes its own BenchStore, so no case
 * sees another's data, and cycles through 64 keys built before timing starts. The unchanged-write
 * and read cases fill those keys first, outside the timed loop.
 */
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <system_error>
#include <vector>

#include "engine/storage/SqliteSettingsStore.h"

namespace {

namespace fs = std::filesystem;

// A store in a fresh temp folder, removed afterwards.
class BenchStore {
public:
    // mkdtemp creates the folder and writes its real name over the X's in place, hence the mutable
    // string. If it fails, m_folder stays empty and the store is opened with an empty path. The
    // store's messages are ignored.
    BenchStore() {
        std::string pattern = (fs::temp_directory_path() / "rf-bench-settings-XXXXXX").string();
        if (::mkdtemp(pattern.data())) m_folder = pattern;
        m_store = std::make_unique<rf::SqliteSettingsStore>(m_folder, [](const std::string&) {});
    }
    // The store is closed before its folder is deleted, so no file is still in use. The error_code
    // overload keeps a failed removal from throwing out of the destructor, and the empty check
    // skips it when no folder was made.
    ~BenchStore() {
        m_store.reset();
        std::error_code ec;
        if (!m_folder.empty()) fs::remove_all(m_folder, ec);
    }
    rf::SqliteSettingsStore& Store() { return *m_store; }

private:
    fs::path m_folder;
    std::unique_ptr<rf::SqliteSettingsStore> m_store;
};

// Built up front so that string formatting stays out of the timed loops.
std::vector<std::string> Keys(int n) {
    std::vector<std::string> keys;
    for (int i = 0; i < n; ++i) keys.push_back("progress.level." + std::to_string(i) + ".best");
    return keys;
}

// Each SetInt commits and fsyncs, so this is bounded by the disk's sync latency.
void BM_SettingsSetInt(benchmark::State& state) {
    BenchStore bench;
    // Without persistence there would be no disk write to time, so the result would mislead.
    if (!bench.Store().IsPersistent()) {
        state.SkipWithError("store is not persistent");
        return;
    }
    const std::vector<std::string> keys = Keys(64);
    int32_t value = 0;
    for (auto _ : state) {
        // The value keeps rising while the key repeats every 64 writes, so key 3 gets 3, then 67,
        // then 131. No key is given the value it already holds, which would skip the write.
        bench.Store().SetInt(keys[static_cast<std::size_t>(value) % keys.size()], value);
        ++value;
    }
    state.SetItemsProcessed(state.iterations());
}
// Waiting for the disk uses little CPU time, so wall time is the figure that counts.
BENCHMARK(BM_SettingsSetInt)->UseRealTime();

// Writing the value a key already holds is answered from memory.
void BM_SettingsSetIntUnchanged(benchmark::State& state) {
    BenchStore bench;
    const std::vector<std::string> keys = Keys(64);
    for (std::size_t i = 0; i < keys.size(); ++i) bench.Store().SetInt(keys[i], static_cast<int32_t>(i));
    std::size_t i = 0;
    for (auto _ : state) {
        // Repeats what the fill loop stored: at i = 70 it writes 6 to key 6, which already holds
        // 6.
        bench.Store().SetInt(keys[i % keys.size()], static_cast<int32_t>(i % keys.size()));
        ++i;
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_SettingsSetIntUnchanged);

void BM_SettingsGetInt(benchmark::State& state) {
    BenchStore bench;
    const std::vector<std::string> keys = Keys(64);
    for (std::size_t i = 0; i < keys.size(); ++i) bench.Store().SetInt(keys[i], static_cast<int32_t>(i));
    std::size_t i = 0;
    for (auto _ : state) {
        // The returned value is otherwise unused, so DoNotOptimize keeps the read from being
        // removed.
        benchmark::DoNotOptimize(bench.Store().GetInt(keys[i % keys.size()]));
        ++i;
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_SettingsGetInt);

}  // namespace
