#pragma once
// Ref<T> — a non-owning handle to a world object that tests as absent once the object has been
// deleted (at the end of the frame it was destroyed in, or at once by DestroyImmediate).
// Going through an absent Ref (-> or *) is a misuse: debug builds stop there, naming the type and
// whether the Ref was never set (a layout reference nobody filled in) or its object is gone;
// release builds give nullptr as Get() does.
#include <cstdint>
#include <type_traits>

#include "engine/core/Assert.h"
#include "engine/core/Object.h"

namespace engine {

template <typename T> class Ref {
public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    Ref(T* object) { Reset(object); }
    template <typename U, typename = std::enable_if_t<std::is_convertible_v<U*, T*>>>
    Ref(const Ref<U>& other) : m_ptr(other.m_ptr), m_slot(other.m_slot), m_generation(other.m_generation) {}

    Ref& operator=(T* object) {
        Reset(object);
        return *this;
    }

    void Reset(T* object = nullptr) {
        m_ptr = object;
        if (object != nullptr) {
            const Object* base = object;
            m_slot = base->SlotIndex();
            m_generation = base->SlotGeneration();
        } else {
            m_slot = 0;
            m_generation = 0;
        }
    }

    // The object, or nullptr when it is gone.
    T* Get() const { return m_ptr != nullptr && Object::IsLive(m_slot, m_generation) ? m_ptr : nullptr; }
    T* operator->() const { return Checked(); }
    T& operator*() const { return *Checked(); }
    explicit operator bool() const { return Get() != nullptr; }

    template <typename U> bool operator==(const Ref<U>& o) const { return Get() == o.Get(); }
    bool operator==(const T* o) const { return Get() == o; }
    bool operator==(std::nullptr_t) const { return Get() == nullptr; }

private:
    template <typename U> friend class Ref;
    T* Checked() const {
        PETPEN_ASSERT(m_ptr != nullptr, "Ref dereferenced but never set (a missing reference)");
        T* object = Get();
        PETPEN_ASSERT(object != nullptr, "Ref dereferenced after its object was destroyed");
        return object;
    }
    T* m_ptr = nullptr;
    std::uint32_t m_slot = 0;
    std::uint32_t m_generation = 0;
};

} // namespace engine
