#pragma once
#include <cstddef>
#include <string>
#include <utility>
#include <variant>
#include <vector>

#include <nlohmann/json.hpp>

// One analytics parameter value. Text literals become texts, floats become doubles.
using AnalyticsValue = std::variant<int, bool, double, std::string>;

// The parameters of one analytics event: text keys to values, kept in the order added.
class AnalyticsParams {
public:
    using Entry = std::pair<std::string, AnalyticsValue>;
    using const_iterator = std::vector<Entry>::const_iterator;

    // Appends the pair; returns false and changes nothing when the key is already present.
    bool Add(const std::string& key, AnalyticsValue value);
    // The value stored under the key, or nullptr; valid until the map is next changed.
    const AnalyticsValue* Find(const std::string& key) const;

    // Number of pairs.
    std::size_t Size() const { return m_Entries.size(); }
    // Whether there are no pairs.
    bool Empty() const { return m_Entries.empty(); }
    // Removes every pair.
    void Clear() { m_Entries.clear(); }

    // Pairs in the order they were added.
    const_iterator begin() const { return m_Entries.begin(); }
    const_iterator end() const { return m_Entries.end(); }

    // A JSON object in insertion order: ints and doubles as numbers, bools as true/false, texts.
    nlohmann::ordered_json ToJson() const;

private:
    std::vector<Entry> m_Entries;
};
