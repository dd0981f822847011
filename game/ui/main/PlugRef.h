#pragma once
// PlugRef<T> — a plugged-in interface of another screen (tutorial, popups), optionally tied to the
// object whose destruction unplugs it. Empty: nothing is plugged in.
#include "engine/core/Object.h"
#include "engine/core/Ref.h"

namespace game {

template <typename T> class PlugRef {
public:
    PlugRef() = default;
    // lifetime (optional): the object whose destruction unplugs target. nullptr unplugs.
    void Set(T* target, engine::Object* lifetime = nullptr) {
        m_target = target;
        m_life = lifetime;
        m_bound = lifetime != nullptr;
    }
    T* Get() const { return m_bound && !m_life ? nullptr : m_target; }
    T* operator->() const { return Get(); }
    explicit operator bool() const { return Get() != nullptr; }

private:
    T* m_target = nullptr;
    engine::Ref<engine::Object> m_life;
    bool m_bound = false;
};

} // namespace game
