#pragma once
// Object — base of everything the world owns (game objects and components). Each object has a
// slot in a generation-checked table, so a Ref<T> can tell when its object is gone.
#include <cstdint>
#include <string>

namespace engine {

class Object {
public:
    Object();
    virtual ~Object();
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;

    std::uint32_t SlotIndex() const { return m_slot; }
    std::uint32_t SlotGeneration() const { return m_generation; }

    // True while the slot is live: from construction until the world deletes the object.
    static bool IsLive(std::uint32_t slot, std::uint32_t generation);
    // Number of live objects; for leak checks in tests.
    static std::size_t LiveCount();

private:
    std::uint32_t m_slot;
    std::uint32_t m_generation;
};

} // namespace engine
