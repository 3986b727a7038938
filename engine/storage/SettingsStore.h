#pragma once
#include <cstdint>
#include <string>

namespace rf {

// The persistent key-value store of 32-bit integers, floats and texts that all player
// progress lives in. Each key holds one value of one type; reading a key with another
// type than it was written with yields the default. Main thread only.
class SettingsStore {
public:
    virtual ~SettingsStore() = default;

    // The stored integer, or `def` when the key is absent or not an integer.
    virtual int32_t GetInt(const std::string& key, int32_t def = 0) const = 0;
    // The stored float, or `def` when the key is absent or not a float.
    virtual float GetFloat(const std::string& key, float def = 0.0f) const = 0;
    // The stored text, or `def` when the key is absent or not a text.
    virtual std::string GetString(const std::string& key, const std::string& def = "") const = 0;

    // Stores the value; durable when the call returns (a crash afterwards loses nothing).
    virtual void SetInt(const std::string& key, int32_t value) = 0;
    virtual void SetFloat(const std::string& key, float value) = 0;
    virtual void SetString(const std::string& key, const std::string& value) = 0;

    // Whether the key holds a value of any type.
    virtual bool HasKey(const std::string& key) const = 0;
    // Removes one key; absent keys are ignored.
    virtual void DeleteKey(const std::string& key) = 0;
    // Removes every key.
    virtual void DeleteAll() = 0;
    // Makes every set durable. Sets already are; kept for callers that flush explicitly.
    virtual void Save() = 0;
};

}  // namespace rf
