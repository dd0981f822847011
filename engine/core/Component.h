#pragma once
// Component — behaviour attached to a GameObject. The world calls, in this order:
//   Awake       once, when the component is created on an active object (or first activated);
//   OnEnable    each time it becomes enabled and active;
//   Start       once, at the beginning of the first frame in which it is enabled and active;
//   Update      every frame while enabled and active;
//   LateUpdate  every frame after routines and tweens;
//   OnDisable   when it stops being enabled and active (also before OnDestroy);
//   OnDestroy   when it is deleted at the end of the frame it was destroyed in;
//   OnApplicationPause(bool) when the app goes to the background (true) and returns (false).
// Update and LateUpdate are only called on components whose class overrides them.
#include <string>
#include <vector>

#include "engine/core/Object.h"
#include "engine/core/Ref.h"
#include "engine/routine/Routine.h"

namespace engine {

class GameObject;
class Transform;
class World;

class Component : public Object {
public:
    ~Component() override;

    GameObject& gameObject() const { return *m_gameObject; }
    Transform& transform() const;
    const std::string& name() const;

    bool enabled() const { return m_enabled; }
    void SetEnabled(bool enabled);
    bool isActiveAndEnabled() const;

    template <typename T> T* GetComponent() const;

    // Starts a routine under a name (names need not be unique). It runs at once to its first wait.
    // On an inactive object nothing starts and a warning is logged.
    void StartRoutine(const std::string& name, Routine routine);
    void StartRoutine(Routine routine) { StartRoutine(std::string(), std::move(routine)); }
    // Stops every running routine of that name; one that is running right now stops at its next wait.
    void StopRoutine(const std::string& name);
    void StopAllRoutines();
    bool IsRoutineRunning(const std::string& name) const;

    virtual void Awake() {}
    virtual void OnEnable() {}
    virtual void Start() {}
    virtual void Update() {}
    virtual void LateUpdate() {}
    virtual void OnDisable() {}
    virtual void OnDestroy() {}
    virtual void OnApplicationPause(bool /*paused*/) {}

protected:
    Component() = default;

private:
    friend class GameObject;
    friend class World;

    GameObject* m_gameObject = nullptr;
    bool m_enabled = true;
    bool m_awake = false;
    bool m_started = false;
    bool m_callbacksOn = false; // OnEnable ran and OnDisable has not yet
    bool m_wantsUpdate = false;
    bool m_wantsLateUpdate = false;
    bool m_destroyed = false;
};

} // namespace engine
