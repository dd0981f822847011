#pragma once
// PlistDictionary — a parsed table dictionary: unordered map from text keys to values.
#include "game/data/PlistValue.h"

#include <cstddef>
#include <string>
#include <unordered_map>
#include <vector>

namespace game {

class PlistDictionary {
public:
    using Map = std::unordered_map<std::string, PlistValue>;

    // A key that is already present gets the new value.
    void Set(std::string key, PlistValue value) {
        m_entries.insert_or_assign(std::move(key), std::move(value));
    }

    // The value under key, or nothing.
    const PlistValue* Find(const std::string& key) const {
        auto it = m_entries.find(key);
        return it == m_entries.end() ? nullptr : &it->second;
    }

    std::size_t Size() const { return m_entries.size(); }
    bool Empty() const { return m_entries.empty(); }
    // Keys in byte order, for stable output.
    std::vector<std::string> SortedKeys() const;

    Map::const_iterator begin() const { return m_entries.begin(); }
    Map::const_iterator end() const { return m_entries.end(); }

    bool operator==(const PlistDictionary& other) const { return m_entries == other.m_entries; }

private:
    Map m_entries;
};

} // namespace game
