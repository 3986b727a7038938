#pragma once
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "game/config/IConfigModel.h"

// The records of one sheet in row order, indexed by id.
class ConfigModelTable {
public:
    // Adds the record; false (nothing added, `record` left as it was) when its id is already present.
    bool Add(std::shared_ptr<IConfigModel>&& record) {
        if (!m_Index.emplace(record->Id(), m_Rows.size()).second) return false;
        m_Rows.push_back(std::move(record));
        return true;
    }
    // The record with the id, or nullptr.
    const std::shared_ptr<IConfigModel>* Find(const std::string& id) const {
        auto it = m_Index.find(id);
        return it == m_Index.end() ? nullptr : &m_Rows[it->second];
    }
    // The row number of the record with the id, or -1.
    long IndexOf(const std::string& id) const {
        auto it = m_Index.find(id);
        return it == m_Index.end() ? -1 : static_cast<long>(it->second);
    }
    const std::vector<std::shared_ptr<IConfigModel>>& Rows() const { return m_Rows; }
    size_t size() const { return m_Rows.size(); }
    void Reserve(size_t n) {
        m_Rows.reserve(n);
        m_Index.reserve(n);
    }

private:
    std::vector<std::shared_ptr<IConfigModel>> m_Rows;
    std::unordered_map<std::string, size_t> m_Index;
};

// A typed view of one sheet: records of T in row order, looked up by id. It keeps the
// records it was taken from alive, also after the model is replaced.
template <class T>
class ConfigTable {
public:
    class iterator {
    public:
        using Base = std::vector<std::shared_ptr<IConfigModel>>::const_iterator;
        explicit iterator(Base it) : m_It(it) {}
        std::shared_ptr<T> operator*() const { return std::static_pointer_cast<T>(*m_It); }
        iterator& operator++() {
            ++m_It;
            return *this;
        }
        bool operator==(const iterator& o) const { return m_It == o.m_It; }
        bool operator!=(const iterator& o) const { return m_It != o.m_It; }

    private:
        Base m_It;
    };

    explicit ConfigTable(std::shared_ptr<const ConfigModelTable> table) : m_Table(std::move(table)) {}

    // The record with the id, or nullptr.
    const T* Find(const std::string& id) const {
        const auto* r = m_Table->Find(id);
        return r ? static_cast<const T*>(r->get()) : nullptr;
    }
    // The record with the id as a shared handle, or nullptr.
    std::shared_ptr<T> Get(const std::string& id) const {
        const auto* r = m_Table->Find(id);
        return r ? std::static_pointer_cast<T>(*r) : nullptr;
    }
    bool Contains(const std::string& id) const { return m_Table->Find(id) != nullptr; }
    size_t size() const { return m_Table->size(); }
    bool empty() const { return m_Table->size() == 0; }
    iterator begin() const { return iterator(m_Table->Rows().begin()); }
    iterator end() const { return iterator(m_Table->Rows().end()); }

private:
    std::shared_ptr<const ConfigModelTable> m_Table;
};
