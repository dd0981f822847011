// FingerIds — gives each finger a backend reports the smallest free Input finger id (1, 2, ...;
// the mouse is 0), kept until that finger lifts.
#pragma once

#include <algorithm>
#include <map>

namespace engine {

class FingerIds {
public:
    // The id of a backend's finger key; a new one is given only when `allocate` (a finger down),
    // otherwise an unknown key answers -1.
    int Index(long long key, bool allocate) {
        if (auto it = m_ids.find(key); it != m_ids.end()) {
            return it->second;
        }
        if (!allocate) {
            return -1;
        }
        int id = 1;
        while (std::any_of(m_ids.begin(), m_ids.end(), [&](const auto& f) { return f.second == id; })) {
            ++id;
        }
        m_ids[key] = id;
        return id;
    }
    // The finger lifted: its id is free again.
    void Release(long long key) { m_ids.erase(key); }

private:
    std::map<long long, int> m_ids;
};

} // namespace engine
