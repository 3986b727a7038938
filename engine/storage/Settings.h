#pragma once
#include <cstdint>
#include <string>

namespace rf {

class SettingsStore;

// Static access to the running engine's settings store, for game code.
// Warning: with no engine running, reads give defaults and writes are dropped (logged).
class Settings {
public:
    static int32_t GetInt(const std::string& key, int32_t def = 0);
    static float GetFloat(const std::string& key, float def = 0.0f);
    static std::string GetString(const std::string& key, const std::string& def = "");
    static void SetInt(const std::string& key, int32_t value);
    static void SetFloat(const std::string& key, float value);
    static void SetString(const std::string& key, const std::string& value);
    static bool HasKey(const std::string& key);
    static void DeleteKey(const std::string& key);
    static void DeleteAll();
    static void Save();
    // The store itself, or nullptr when no engine runs.
    static SettingsStore* Store();
};

}  // namespace rf
