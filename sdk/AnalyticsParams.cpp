/*
 * Stores event parameters in insertion order with unique keys, and turns them into JSON for the
 * log and the analytics file.
 */
#include "sdk/AnalyticsParams.h"

#include <algorithm>

bool AnalyticsParams::Add(const std::string& key, AnalyticsValue value) {
    // The first value under a key wins; a later Add leaves it untouched.
    if (Find(key) != nullptr) return false;
    m_Entries.emplace_back(key, std::move(value));
    return true;
}

const AnalyticsValue* AnalyticsParams::Find(const std::string& key) const {
    // Events carry a handful of parameters; a linear walk beats hashing here.
    auto it = std::find_if(m_Entries.begin(), m_Entries.end(), [&](const Entry& e) { return e.first == key; });
    return it == m_Entries.end() ? nullptr : &it->second;
}

nlohmann::ordered_json AnalyticsParams::ToJson() const {
    nlohmann::ordered_json json = nlohmann::ordered_json::object();
    for (const Entry& entry : m_Entries) {
        // Visiting hands JSON the held type, so a bool stays a bool.
        std::visit([&](const auto& v) { json[entry.first] = v; }, entry.second);
    }
    return json;
}
