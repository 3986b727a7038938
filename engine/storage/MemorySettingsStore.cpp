/*
 * Keeps settings in a hash map of variants, where the active alternative records each value's
 * type. Setters replace value and type together, and getters check both key and type, so they fall
 * back to the default without converting.
 */
#include "engine/storage/MemorySettingsStore.h"

namespace rf {

int32_t MemorySettingsStore::GetInt(const std::string& key, int32_t def) const {
    auto it = m_values.find(key);
    if (it == m_values.end()) return def;
    // get_if gives nullptr for another type: a key set with SetFloat to 3.0 reads as `def` here,
    // not 3.
    const int32_t* v = std::get_if<int32_t>(&it->second);
    return v ? *v : def;
}

float MemorySettingsStore::GetFloat(const std::string& key, float def) const {
    auto it = m_values.find(key);
    if (it == m_values.end()) return def;
    const float* v = std::get_if<float>(&it->second);
    return v ? *v : def;
}

std::string MemorySettingsStore::GetString(const std::string& key, const std::string& def) const {
    auto it = m_values.find(key);
    if (it == m_values.end()) return def;
    const std::string* v = std::get_if<std::string>(&it->second);
    return v ? *v : def;
}

void MemorySettingsStore::SetInt(const std::string& key, int32_t value) {
    // Overwrites the whole variant, so an earlier text under this key becomes an integer.
    m_values.insert_or_assign(key, Value(value));
}

void MemorySettingsStore::SetFloat(const std::string& key, float value) {
    m_values.insert_or_assign(key, Value(value));
}

void MemorySettingsStore::SetString(const std::string& key, const std::string& value) {
    m_values.insert_or_assign(key, Value(value));
}

bool MemorySettingsStore::HasKey(const std::string& key) const {
    // Ignores the type, so this can be true while a getter still returns its default.
    return m_values.find(key) != m_values.end();
}

void MemorySettingsStore::DeleteKey(const std::string& key) { m_values.erase(key); }

void MemorySettingsStore::DeleteAll() { m_values.clear(); }

void MemorySettingsStore::Save() {}

std::size_t MemorySettingsStore::Size() const { return m_values.size(); }

}  // namespace rf
