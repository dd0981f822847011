/*
 * Stores the kinds in a deque and finds them through a map from ID to deque position. Kinds are
 * never erased singly, which keeps the stored positions right; Clear empties both containers
 * together.
 */
#include "game/world/AnimalMap.h"

#include <algorithm>

#include "game/world/AnimalComponent.h"

namespace game {

void AnimalMap::Add(int id, AnimalComponent* pet) {
    auto found = m_index.find(id);
    if (found == m_index.end()) {
        // The size is read before the push, so it is the new entry's position: 0 for the first
        // kind, 1 for the second.
        found = m_index.emplace(id, m_entries.size()).first;
        m_entries.push_back(Entry{id, {}});
    }
    m_entries[found->second].pets.emplace_back(pet);
}

bool AnimalMap::Remove(int id, const AnimalComponent* pet) {
    const auto found = m_index.find(id);
    if (found == m_index.end()) {
        return false;
    }
    List& pets = m_entries[found->second].pets;
    const auto it = std::find_if(pets.begin(), pets.end(),
                                 [pet](const engine::Ref<AnimalComponent>& p) { return p.Get() == pet; });
    if (it != pets.end()) {
        // Erases one match only; a pet added twice under this ID stays once.
        pets.erase(it);
    }
    return true;
}

const AnimalMap::List* AnimalMap::Find(int id) const {
    const auto found = m_index.find(id);
    return found == m_index.end() ? nullptr : &m_entries[found->second].pets;
}

int AnimalMap::Count(int id) const {
    const List* pets = Find(id);
    return pets == nullptr ? 0 : static_cast<int>(pets->size());
}

bool AnimalMap::HasNoPets() const {
    // Also true for a map with no kinds.
    return std::all_of(m_entries.begin(), m_entries.end(), [](const Entry& e) { return e.pets.empty(); });
}

void AnimalMap::Clear() {
    m_entries.clear();
    m_index.clear();
}

} // namespace game
