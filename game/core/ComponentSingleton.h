#pragma once
// ComponentSingleton<T> — base of every long-lived manager. `Instance()` hands out the one live
// instance (found in the loaded scenes, or made on a new object named after the type); a second
// component of the same type destroys its own object when it is created. The instance survives
// scene loads.
#include <cxxabi.h>

#include <cstdlib>
#include <memory>
#include <string>
#include <typeinfo>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/core/World.h"

namespace game {

template <typename T> class ComponentSingleton : public engine::Component {
public:
    // The registered instance; finds or creates one when there is none. Never null.
    static T* Instance() {
        if (!Slot()) {
            Slot() = engine::World::Get().FindObjectOfType<T>();
        }
        if (!Slot()) {
            return Create();
        }
        return Slot().Get();
    }

    // Makes the instance on a new object unless one is registered; returns the registered one.
    static T* Create() {
        if (Slot()) {
            return Slot().Get();
        }
        engine::GameObject* host = engine::GameObject::Create(std::string());
        T* created = host->AddComponent<T>();
        // The creation call runs now even while a build scope holds Awake back: a manager handed
        // out by Create has loaded what it owns (a profile read before its Initialize shows defaults).
        static_cast<ComponentSingleton*>(created)->RunCreation();
        // The creation call registered it (and ran Initialize) before the object gets its name.
        Slot() = created;
        host->SetName(SimpleTypeName());
        return created;
    }

    // True while a live instance is registered; never creates one.
    static bool HasInstance() { return static_cast<bool>(Slot()); }

    // The class name without namespaces ("UserManager").
    static std::string SimpleTypeName() {
        int status = 0;
        std::unique_ptr<char, void (*)(void*)> demangled(
            abi::__cxa_demangle(typeid(T).name(), nullptr, nullptr, &status), std::free);
        std::string name = status == 0 && demangled ? demangled.get() : typeid(T).name();
        if (auto colon = name.rfind("::"); colon != std::string::npos) {
            name = name.substr(colon + 2);
        }
        return name;
    }

    void Awake() override { RunCreation(); }

    // Set-up hook of the concrete manager.
    virtual void Initialize() {}

protected:
    ComponentSingleton() = default;

private:
    // The creation call, once: by Create at once, or by the engine's Awake.
    void RunCreation() {
        if (m_created) {
            return;
        }
        m_created = true;
        T* self = static_cast<T*>(this);
        if (!Slot()) {
            Slot() = self;
        } else if (Slot().Get() != self) {
            engine::Destroy(&gameObject());
            return;
        }
        engine::DontDestroyOnLoad(&gameObject());
        Initialize();
    }

    bool m_created = false;

    // One slot per manager type; a destroyed instance tests as empty.
    static engine::Ref<T>& Slot() {
        static engine::Ref<T> slot;
        return slot;
    }
};

} // namespace game
