/*
 * Copies the keys out of the hash map and sorts them, since the map's own order is unspecified.
 */
#include "game/data/PlistDictionary.h"

#include <algorithm>

namespace game {

std::vector<std::string> PlistDictionary::SortedKeys() const {
    std::vector<std::string> keys;
    keys.reserve(m_entries.size());
    for (const auto& entry : m_entries) {
        keys.push_back(entry.first);
    }
    std::sort(keys.begin(), keys.end());
    return keys;
}

} // namespace game
