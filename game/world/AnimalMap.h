#pragma once
// AnimalMap — the pen's pets grouped by kind ID. Kinds are visited in the order each was first
// registered (since the map was last emptied) and each kind's pets in registration order; merge
// selection and the clear test depend on that order. A kind whose pets have all gone keeps its
// empty list until Clear.
#include <deque>
#include <map>
#include <vector>

#include "engine/core/Ref.h"

namespace game {

class AnimalComponent;

class AnimalMap {
public:
    using List = std::vector<engine::Ref<AnimalComponent>>;
    struct Entry {
        int id = 0;
        List pets;
    };

    // Appends pet to the list of id, adding the kind at the end of the order when it is new.
    void Add(int id, AnimalComponent* pet);
    // Removes pet from the list of id (order of the others kept). False when id has no list;
    // true when the list exists, whether or not pet was in it.
    bool Remove(int id, const AnimalComponent* pet);
    // The list of id, or nullptr when the kind was never registered since the last Clear. The
    // pointer stays valid until Clear.
    const List* Find(int id) const;
    // Pets registered under id (0 when none).
    int Count(int id) const;
    // True when no list holds a pet.
    bool HasNoPets() const;
    // Kinds in registration order.
    const std::deque<Entry>& Entries() const { return m_entries; }
    // Every kind forgotten.
    void Clear();

private:
    std::deque<Entry> m_entries; // a deque keeps the lists in place as kinds are added
    std::map<int, std::size_t> m_index;
};

} // namespace game
