#pragma once
// World — owns every game object and steps frames. One frame (Step):
//   input → Start of new components → Update → routines → tweens → LateUpdate
//   → destruction of what was destroyed this frame → pending scene load → (render, by the backend).
#include <deque>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/FrameSystem.h"
#include "engine/core/GameObject.h"

namespace engine {

class World {
public:
    static World& Get();
    // Deletes every object, routines and systems' state, and resets Time; for tests and restarts.
    static void Reset();

    void Step(float unscaledDt);

    // Systems are not owned; they must outlive the world or remove themselves.
    void AddSystem(FrameSystem* system);
    void RemoveSystem(FrameSystem* system);

    GameObject* CreateObject(std::string name, Transform* parent = nullptr);

    // Live objects in creation order (destroyed ones until the end of their frame).
    const std::vector<std::unique_ptr<GameObject>>& Objects() const { return m_objects; }
    std::vector<GameObject*> RootObjects() const;
    GameObject* Find(const std::string& name) const;

    // First component of type T on an active object (or any object with includeInactive).
    template <typename T> T* FindObjectOfType(bool includeInactive = false) const {
        for (GameObject* o : ObjectsHolding<T>()) {
            if (o->m_destroying || (!includeInactive && !o->activeInHierarchy())) {
                continue;
            }
            if (T* t = o->GetComponent<T>()) {
                return t;
            }
        }
        return nullptr;
    }
    template <typename T> std::vector<T*> FindObjectsOfType(bool includeInactive = false) const {
        std::vector<T*> out;
        for (GameObject* o : ObjectsHolding<T>()) {
            if (o->m_destroying || (!includeInactive && !o->activeInHierarchy())) {
                continue;
            }
            // Straight from the object's list: a vector per object each frame adds up.
            for (const auto& c : o->components()) {
                if (auto* t = dynamic_cast<T*>(c.get()); t != nullptr && !c->m_destroyed) {
                    out.push_back(t);
                }
            }
        }
        return out;
    }

    // The objects that hold a component of type T, in creation order, inactive and destroying ones
    // included. Kept per type as components come and go, so the lights, cameras or canvases of a
    // world full of pet parts are found without walking every object each frame. The list is valid
    // until the world next changes.
    template <typename T> const std::vector<GameObject*>& ObjectsHolding() const {
        // A number per type, handed out on first use: the lookup is an index, not a hash.
        static const std::size_t slot = NextHoldingSlot();
        return Holders(slot, [](const Component& c) { return dynamic_cast<const T*>(&c) != nullptr; });
    }

    // Keeps a root object (and its children) alive across scene loads.
    void DontDestroyOnLoad(GameObject* object);

    // While a build scope is open, Awake/OnEnable of new components wait until it closes, so a
    // builder can set fields first (as a scene or prefab would have them).
    class BuildScope {
    public:
        BuildScope();
        ~BuildScope();
        BuildScope(const BuildScope&) = delete;
        BuildScope& operator=(const BuildScope&) = delete;
    };

    // App to the background (true) or back (false): OnApplicationPause on every active component.
    void SetApplicationPaused(bool paused);
    bool applicationPaused() const { return m_appPaused; }

    int CurrentScene() const { return m_currentScene; }

    // Raised after a frame's destruction phase; the render backend hooks in here.
    Event<> FrameEnded;

    // --- used by GameObject/Component; not for game code ---
    void OnComponentAttached(Component* c);
    void RefreshComponent(Component* c);
    void MarkDestroy(GameObject* o, float delay);
    void MarkDestroy(Component* c, float delay);
    void DeleteNow(GameObject* o);
    void StartRoutine(Component* owner, const std::string& name, Routine routine);
    void StopRoutines(Component* owner, const std::string* name);
    bool IsRoutineRunning(const Component* owner, const std::string& name) const;
    void LoadSceneAtEndOfFrame(std::function<void()> builder, int sceneId);
    std::size_t RoutineCount() const;

private:
    World() = default;
    void RunPendingStarts();
    void ProcessDestroys();
    void DeleteObject(GameObject* o);
    void DisableTree(GameObject* o);
    void RunRoutines();
    void Compact();
    void FlushDeferred();
    using Holds = bool (*)(const Component&);
    static std::size_t NextHoldingSlot();
    const std::vector<GameObject*>& Holders(std::size_t slot, Holds holds) const;
    // A component of these types came or went: their holder lists are made again when next asked.
    void HoldingsChanged(const Component& c);

    struct RoutineEntry {
        Component* owner;
        std::string name;
        Routine routine;
        bool alive;
    };
    struct PendingDestroy {
        Ref<Object> target;
        GameObject* object;
        Component* component;
        double at;
    };

    std::vector<std::unique_ptr<GameObject>> m_objects;
    struct Holding {
        Holds holds = nullptr;
        std::vector<GameObject*> objects;
        bool stale = true;
    };
    // A cache behind ObjectsHolding, hence mutable: asking fills it.
    mutable std::deque<Holding> m_holdings; // a deque: growing it moves no list handed out
    std::vector<Component*> m_update;
    std::vector<Component*> m_lateUpdate;
    std::vector<Component*> m_pendingStart;
    std::vector<Component*> m_deferred;
    std::vector<RoutineEntry> m_routines;
    std::vector<PendingDestroy> m_destroys;
    std::vector<FrameSystem*> m_systems;
    std::function<void()> m_pendingScene;
    int m_pendingSceneId = 0;
    int m_currentScene = 1;
    int m_buildDepth = 0;
    bool m_appPaused = false;
    bool m_listsDirty = false;
    bool m_runningRoutines = false;
};

inline void DontDestroyOnLoad(GameObject* object) {
    World::Get().DontDestroyOnLoad(object);
}

} // namespace engine
