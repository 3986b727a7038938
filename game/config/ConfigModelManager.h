#pragma once
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "game/config/IConfigModel.h"

// The records of one type in row order, looked up by id.
template <class T>
class ConfigTable {
public:
    void Add(std::shared_ptr<T> record) { m_Rows.push_back(std::move(record)); }
    // The record with the id, or nullptr.
    const T* Find(const std::string& id) const {
        for (const auto& r : m_Rows)
            if (r->Id() == id) return r.get();
        return nullptr;
    }
    size_t size() const { return m_Rows.size(); }
    auto begin() const { return m_Rows.begin(); }
    auto end() const { return m_Rows.end(); }

private:
    std::vector<std::shared_ptr<T>> m_Rows;
};

// The config model: typed record tables authored in spreadsheets, served by type and id.
// One model per process; the loader replaces it as a whole.
class ConfigModelManager {
public:
    static inline bool Initialised = false;

    // The records of type T, or nothing when no sheet of T was loaded.
    template <class T>
    static std::optional<ConfigTable<T>> GetConfigModel() {
        auto it = configModel.find(T::FullName);
        if (it == configModel.end()) return std::nullopt;
        ConfigTable<T> table;
        for (const auto& record : it->second) {
            if (auto typed = std::dynamic_pointer_cast<T>(record)) table.Add(typed);
        }
        return table;
    }
    // The record of type T with the id, or nullptr.
    template <class T>
    static std::shared_ptr<T> GetConfigModelObject(const std::string& id) {
        if (id.empty()) return nullptr;
        auto it = configModel.find(T::FullName);
        if (it == configModel.end()) return nullptr;
        for (const auto& record : it->second) {
            if (record->Id() == id) return std::dynamic_pointer_cast<T>(record);
        }
        return nullptr;
    }
    // Replaces the table of T with the rows, in order (what processing a sheet does).
    template <class T>
    static void SetTable(std::vector<std::shared_ptr<T>> rows) {
        auto& table = configModel[T::FullName];
        table.clear();
        for (auto& r : rows) table.push_back(std::move(r));
    }
    // Forgets every table.
    static void Clear() {
        configModel.clear();
        Initialised = false;
    }

private:
    // Record type full name → records in row order.
    static inline std::map<std::string, std::vector<std::shared_ptr<IConfigModel>>> configModel;
};
