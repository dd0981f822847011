/*
 * Gives each Object a slot and generation, which Ref stores and later passes to IsLive. Freed
 * slots are reused last in, first out. Slot 0 freed at generation 1 goes to 2, then to 3 on reuse,
 * so a handle holding 1 stays absent.
 */
#include "engine/core/Object.h"

#include <vector>

namespace engine {
namespace {

struct SlotTable {
    std::vector<std::uint32_t> generations; // odd = live
    std::vector<std::uint32_t> freeSlots;
    std::size_t live = 0;
};

// Built on first use, so objects created during static initialisation find it ready.
SlotTable& Table() {
    static SlotTable table;
    return table;
}

} // namespace

Object::Object() {
    SlotTable& t = Table();
    if (t.freeSlots.empty()) {
        m_slot = static_cast<std::uint32_t>(t.generations.size());
        t.generations.push_back(1);
    } else {
        m_slot = t.freeSlots.back();
        t.freeSlots.pop_back();
        t.generations[m_slot] += 1; // even → odd
    }
    m_generation = t.generations[m_slot];
    ++t.live;
}

Object::~Object() {
    SlotTable& t = Table();
    t.generations[m_slot] += 1; // odd → even: every Ref to this object now tests absent
    t.freeSlots.push_back(m_slot);
    --t.live;
}

bool Object::IsLive(std::uint32_t slot, std::uint32_t generation) {
    const SlotTable& t = Table();
    return slot < t.generations.size() && t.generations[slot] == generation;
}

std::size_t Object::LiveCount() {
    return Table().live;
}

} // namespace engine
