/*
 * Keeps Gravlin tests apart although they share one static Gravlin. The fixture hands out options
 * that point at its own map store and folder; a test adjusts them and calls Init itself. Teardown
 * then shuts Gravlin down while that store still exists.
 */
#pragma once
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <map>
#include <string>
#include <system_error>
#include <variant>

#include "engine/core/Debug.h"
#include "engine/storage/SettingsStore.h"
#include "sdk/Gravlin.h"

namespace gravlin_test {

// A settings store in a map, counting writes so tests can tell a value was saved once.
class MapSettingsStore : public rf::SettingsStore {
public:
    int32_t GetInt(const std::string& key, int32_t def = 0) const override { return Get<int32_t>(key, def); }
    float GetFloat(const std::string& key, float def = 0.0f) const override { return Get<float>(key, def); }
    std::string GetString(const std::string& key, const std::string& def = "") const override {
        return Get<std::string>(key, def);
    }
    void SetInt(const std::string& key, int32_t value) override { Put(key, value); }
    void SetFloat(const std::string& key, float value) override { Put(key, value); }
    void SetString(const std::string& key, const std::string& value) override { Put(key, value); }
    // Looks at the key alone, so it can be true where a getter of another type returns its
    // default.
    bool HasKey(const std::string& key) const override { return m_Values.count(key) > 0; }
    void DeleteKey(const std::string& key) override { m_Values.erase(key); }
    void DeleteAll() override { m_Values.clear(); }
    void Save() override {}

    int Writes() const { return m_Writes; }

private:
    using Value = std::variant<int32_t, float, std::string>;
    // Returns the default for a missing key and also for a value of another type, without
    // converting: after SetInt("k", 1), GetString("k", "x") gives "x".
    template <typename T>
    T Get(const std::string& key, const T& def) const {
        auto it = m_Values.find(key);
        if (it == m_Values.end()) return def;
        const T* v = std::get_if<T>(&it->second);
        return v ? *v : def;
    }
    void Put(const std::string& key, Value value) {
        m_Values[key] = std::move(value);
        // Counts set calls, not changes; deletions leave the count alone.
        ++m_Writes;
    }
    std::map<std::string, Value> m_Values;
    int m_Writes = 0;
};

// Quiet logger, a map store and a private data folder per test; Gravlin shut down after.
class GravlinTest : public ::testing::Test {
protected:
    void SetUp() override {
        m_Echo = rf::Debug::Echo();
        rf::Debug::SetEcho(false);
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        std::string name = std::string("gravlin_") + info->test_suite_name() + "_" + info->name();
        for (char& c : name) {
            // Parameterised tests have slashes in their names, which would otherwise split the
            // folder name into nested folders.
            if (c == '/') c = '_';
        }
        m_Dir = std::filesystem::path(::testing::TempDir()) / name;
        std::error_code ec;
        // Clears leftovers of an earlier run but does not create the folder. The error_code
        // overload reports failure without throwing.
        std::filesystem::remove_all(m_Dir, ec);
    }

    void TearDown() override {
        // Comes first, before the folder is removed and the store member is destroyed. Tests may
        // have called Shutdown already, so it must tolerate a repeat.
        Gravlin::Shutdown();
        Gravlin::SetAdPresenter({});
        std::error_code ec;
        std::filesystem::remove_all(m_Dir, ec);
        rf::Debug::SetEcho(m_Echo);
    }

    // Returns a new copy on each call, but all copies point at the same m_Store, so a second Init
    // sees what the first run saved.
    GravlinOptions Options() {
        GravlinOptions options;
        options.store = &m_Store;
        options.dataDir = m_Dir.string();
        options.seed = 7;
        return options;
    }

    static void Step(int frames, float dt = 0.5f) {
        for (int i = 0; i < frames; ++i) Gravlin::Update(dt);
    }

    MapSettingsStore m_Store;
    std::filesystem::path m_Dir;
    bool m_Echo = true;
};

}  // namespace gravlin_test
