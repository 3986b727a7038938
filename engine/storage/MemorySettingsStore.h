#pragma once
#include <cstdint>
#include <string>
#include <unordered_map>
#include <variant>

#include "engine/storage/SettingsStore.h"

namespace rf {

// A settings store that lives only as long as the object: for tests and for code that
// needs a store without touching the disk. Same typing rules as every SettingsStore.
class MemorySettingsStore final : public SettingsStore {
public:
    // An empty store.
    MemorySettingsStore() = default;

    // The stored integer, or `def` when the key is absent or not an integer.
    int32_t GetInt(const std::string& key, int32_t def = 0) const override;
    // The stored float, or `def` when the key is absent or not a float.
    float GetFloat(const std::string& key, float def = 0.0f) const override;
    // The stored text, or `def` when the key is absent or not a text.
    std::string GetString(const std::string& key, const std::string& def = "") const override;

    // Stores the integer, replacing any value of any type under the key.
    void SetInt(const std::string& key, int32_t value) override;
    // Stores the float, replacing any value of any type under the key.
    void SetFloat(const std::string& key, float value) override;
    // Stores the text, replacing any value of any type under the key.
    void SetString(const std::string& key, const std::string& value) override;

    // Whether the key holds a value of any type.
    bool HasKey(const std::string& key) const override;
    // Removes one key; absent keys are ignored.
    void DeleteKey(const std::string& key) override;
    // Removes every key.
    void DeleteAll() override;
    // Nothing to flush; present for the interface.
    void Save() override;

    // How many keys hold a value.
    std::size_t Size() const;

private:
    using Value = std::variant<int32_t, float, std::string>;
    std::unordered_map<std::string, Value> m_values;
};

}  // namespace rf
