/*
 * Owns the game objects and drives their components through each frame. RefreshComponent compares
 * a component's flags with the state of its object, and from that wakes it, enters it in the
 * callback lists or takes it out. Those lists are walked by index while callbacks change them, so
 * removal only nulls a slot and Compact closes the gaps late in Step. Routines are likewise marked
 * dead first and erased later. Destroy requests queue up until ProcessDestroys, while DeleteObject
 * tears a whole tree down at once.
 */
#include "engine/core/World.h"

#include <algorithm>
#include <atomic>
#include <unordered_set>

#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"

namespace engine {
namespace {

constexpr int kPersistentScene = 0;

// Nulling keeps every other index in place for a loop that is running over the list. Only the last
// match is cleared.
void NullOut(std::vector<Component*>& list, Component* c) {
    for (auto it = list.rbegin(); it != list.rend(); ++it) {
        if (*it == c) {
            *it = nullptr;
            return;
        }
    }
}

template <typename Fn> void ForTree(GameObject* o, Fn&& fn) {
    fn(o);
    for (Transform* child : o->transform().children()) {
        ForTree(&child->gameObject(), fn);
    }
}

} // namespace

World& World::Get() {
    static World world;
    return world;
}

void World::Reset() {
    World& w = Get();
    // RootObjects returns its own vector, so deleting objects does not disturb this loop. It runs
    // before the lists are cleared because OnDisable and OnDestroy still use them.
    for (GameObject* root : w.RootObjects()) {
        w.DeleteObject(root);
    }
    w.m_objects.clear();
    // Slot numbers outlive a reset, since each type keeps its own in a static; Holders grows the
    // deque again on demand.
    w.m_holdings.clear();
    w.m_routines.clear();
    w.m_update.clear();
    w.m_lateUpdate.clear();
    w.m_pendingStart.clear();
    w.m_deferred.clear();
    w.m_destroys.clear();
    w.m_pendingScene = nullptr;
    w.m_currentScene = 1;
    w.m_buildDepth = 0;
    w.m_appPaused = false;
    w.FrameEnded.Clear();
    // A copy, so that a system may add or remove systems from within OnWorldReset. The
    // registrations themselves survive the reset.
    auto systems = w.m_systems;
    for (FrameSystem* s : systems) {
        s->OnWorldReset();
    }
    Input::Reset();
    Time::Reset();
}

void World::AddSystem(FrameSystem* system) {
    if (std::find(m_systems.begin(), m_systems.end(), system) == m_systems.end()) {
        m_systems.push_back(system);
    }
}

void World::RemoveSystem(FrameSystem* system) {
    std::erase(m_systems, system);
}

GameObject* World::CreateObject(std::string name, Transform* parent) {
    auto object = std::unique_ptr<GameObject>(new GameObject(std::move(name)));
    GameObject* raw = object.get();
    raw->m_scene = m_currentScene;
    m_objects.push_back(std::move(object));
    if (parent != nullptr) {
        // Passing false keeps the fresh local values, so the object starts at its parent's pose
        // instead of at the world origin.
        raw->transform().SetParent(parent, false);
    }
    return raw;
}

std::vector<GameObject*> World::RootObjects() const {
    std::vector<GameObject*> roots;
    for (const auto& o : m_objects) {
        if (o->transform().parent() == nullptr) {
            roots.push_back(o.get());
        }
    }
    return roots;
}

GameObject* World::Find(const std::string& name) const {
    for (const auto& o : m_objects) {
        if (!o->m_destroying && o->activeInHierarchy() && o->name() == name) {
            return o.get();
        }
    }
    return nullptr;
}

void World::DontDestroyOnLoad(GameObject* object) {
    if (object != nullptr) {
        // Only the root is marked, because a scene load checks the scene number of roots alone and
        // deletes whole trees.
        object->transform().root()->gameObject().m_scene = kPersistentScene;
    }
}

World::BuildScope::BuildScope() {
    ++Get().m_buildDepth;
}

World::BuildScope::~BuildScope() {
    World& w = Get();
    // Scopes nest: with two open, closing the inner one takes the depth from 2 to 1 and nothing
    // wakes yet.
    if (--w.m_buildDepth == 0) {
        w.FlushDeferred();
    }
}

void World::FlushDeferred() {
    // Awake may create more components; those run at once since no scope is open now.
    std::vector<Component*> deferred;
    // Swapping empties the member first, so a scope opened inside an Awake collects into a new
    // list and not into the one being walked.
    deferred.swap(m_deferred);
    for (Component* c : deferred) {
        if (c != nullptr && !c->m_destroyed) {
            RefreshComponent(c);
        }
    }
}

std::size_t World::NextHoldingSlot() {
    static std::atomic<std::size_t> next{0};
    return next++;
}

const std::vector<GameObject*>& World::Holders(std::size_t slot, Holds holds) const {
    // Slots are numbered across all types in order of first use, so asking for slot 5 first makes
    // room for 0 to 5; the ones in between stay without a test function until their type asks.
    if (slot >= m_holdings.size()) {
        m_holdings.resize(slot + 1);
    }
    Holding& h = m_holdings[slot];
    if (h.holds == nullptr) {
        h.holds = holds;
    }
    if (h.stale) {
        h.objects.clear();
        for (const auto& o : m_objects) {
            for (const auto& c : o->m_components) {
                if (h.holds(*c)) {
                    h.objects.push_back(o.get());
                    // One match is enough: an object with two components of the type is listed
                    // once.
                    break;
                }
            }
        }
        h.stale = false;
    }
    return h.objects;
}

void World::HoldingsChanged(const Component& c) {
    for (Holding& h : m_holdings) {
        // A list already stale needs no test, and a slot nobody has asked for has no function to
        // call.
        if (!h.stale && h.holds != nullptr && h.holds(c)) {
            h.stale = true;
        }
    }
}

void World::OnComponentAttached(Component* c) {
    HoldingsChanged(*c);
    if (m_buildDepth > 0) {
        m_deferred.push_back(c);
        return;
    }
    RefreshComponent(c);
}

void World::RefreshComponent(Component* c) {
    GameObject& go = *c->m_gameObject;
    if (c->m_destroyed) {
        return;
    }
    if (!c->m_awake && go.activeInHierarchy()) {
        if (m_buildDepth > 0) {
            // An object may be switched on several times within one scope; the search keeps the
            // component from being queued twice.
            if (std::find(m_deferred.begin(), m_deferred.end(), c) == m_deferred.end()) {
                m_deferred.push_back(c);
            }
            return;
        }
        // Set before the call, so that a refresh triggered from inside Awake does not run Awake
        // again.
        c->m_awake = true;
        c->Awake();
        if (c->m_destroyed || go.m_destroying) {
            return;
        }
    }
    // All four must hold. Disabling the component, deactivating its object or marking the object
    // for destruction each turns the callbacks off on the next refresh.
    const bool want = c->m_awake && c->m_enabled && go.activeInHierarchy() && !go.m_destroying;
    if (want && !c->m_callbacksOn) {
        c->m_callbacksOn = true;
        if (c->m_wantsUpdate) {
            m_update.push_back(c);
        }
        if (c->m_wantsLateUpdate) {
            m_lateUpdate.push_back(c);
        }
        // A component disabled before its Start ran lost its place in the queue, so it is queued
        // again here when it is enabled.
        if (!c->m_started) {
            m_pendingStart.push_back(c);
        }
        c->OnEnable();
    } else if (!want && c->m_callbacksOn) {
        c->m_callbacksOn = false;
        NullOut(m_update, c);
        NullOut(m_lateUpdate, c);
        NullOut(m_pendingStart, c);
        m_listsDirty = true;
        // A component that is merely disabled on an active object keeps its routines running.
        if (!go.activeInHierarchy()) {
            StopRoutines(c, nullptr); // deactivating an object ends its routines
        }
        c->OnDisable();
    }
}

void World::MarkDestroy(GameObject* o, float delay) {
    if (delay > 0.0f) {
        // With a delay the object is not marked as destroying, so Find still returns it until its
        // time comes.
        m_destroys.push_back({Ref<Object>(o), o, nullptr, Time::time() + static_cast<double>(delay)});
        return;
    }
    if (o->m_destroying) {
        return;
    }
    // The whole tree is marked at once although deletion comes later; this hides it from lookups
    // and makes a second immediate request return early.
    ForTree(o, [](GameObject* g) { g->m_destroying = true; });
    m_destroys.push_back({Ref<Object>(o), o, nullptr, 0.0});
}

void World::MarkDestroy(Component* c, float delay) {
    double at = delay > 0.0f ? Time::time() + static_cast<double>(delay) : 0.0;
    m_destroys.push_back({Ref<Object>(c), nullptr, c, at});
}

void World::ProcessDestroys() {
    if (m_destroys.empty()) {
        return;
    }
    std::vector<PendingDestroy> due;
    std::vector<PendingDestroy> later;
    for (auto& d : m_destroys) {
        if (!d.target) {
            continue;
        }
        // The small margin absorbs rounding: due at 2.0, a frame at 1.9999995 already counts. A
        // time of 0.0 means no delay.
        if (d.at > 0.0 && Time::time() + 1e-6 < d.at) {
            later.push_back(d);
        } else {
            due.push_back(d);
        }
    }
    // Put back before any callback runs, so destroys requested from OnDisable or OnDestroy join
    // this list and wait for the next pass.
    m_destroys = std::move(later);
    for (auto& d : due) {
        if (!d.target) {
            continue; // went with an ancestor
        }
        if (d.object != nullptr) {
            DeleteObject(d.object);
        } else {
            Component* c = d.component;
            GameObject& go = *c->m_gameObject;
            if (c->m_callbacksOn) {
                c->m_callbacksOn = false;
                NullOut(m_update, c);
                NullOut(m_lateUpdate, c);
                NullOut(m_pendingStart, c);
                m_listsDirty = true;
                c->OnDisable();
            }
            StopRoutines(c, nullptr);
            // Stopped entries stay in the vector until Compact, so their owner pointer is cleared
            // before the component is freed.
            for (auto& r : m_routines) {
                if (r.owner == c) {
                    r.owner = nullptr;
                }
            }
            c->m_destroyed = true;
            if (c->m_awake) {
                c->OnDestroy();
            }
            NullOut(m_deferred, c);
            // The test function inspects the live component, so this has to come before the erase.
            HoldingsChanged(*c);
            std::erase_if(go.m_components, [c](const std::unique_ptr<Component>& p) { return p.get() == c; });
        }
    }
}

void World::DisableTree(GameObject* o) {
    ForTree(o, [this](GameObject* g) {
        g->m_destroying = true;
        for (auto& comp : g->m_components) {
            Component* c = comp.get();
            if (c->m_callbacksOn) {
                c->m_callbacksOn = false;
                NullOut(m_update, c);
                NullOut(m_lateUpdate, c);
                NullOut(m_pendingStart, c);
                m_listsDirty = true;
                c->OnDisable();
            }
        }
    });
}

void World::DeleteObject(GameObject* o) {
    // Every OnDisable in the tree runs before the first OnDestroy.
    DisableTree(o);
    std::vector<GameObject*> tree;
    ForTree(o, [&tree](GameObject* g) { tree.push_back(g); });
    for (GameObject* g : tree) {
        for (auto& comp : g->m_components) {
            Component* c = comp.get();
            StopRoutines(c, nullptr);
            c->m_destroyed = true;
            if (c->m_awake) {
                c->OnDestroy();
            }
        }
    }
    // OnDestroy may have reparented things; collect again before deleting.
    tree.clear();
    ForTree(o, [&tree](GameObject* g) { tree.push_back(g); });
    std::unordered_set<GameObject*> doomed(tree.begin(), tree.end());
    // This also catches routines that an OnDestroy started after its component's own were stopped.
    for (auto& r : m_routines) {
        if (r.owner != nullptr && doomed.count(r.owner->m_gameObject) != 0) {
            r.owner = nullptr;
            r.alive = false;
        }
    }
    for (GameObject* g : tree) {
        for (auto& comp : g->m_components) {
            NullOut(m_deferred, comp.get());
            HoldingsChanged(*comp);
        }
    }
    // The parent may live on, so it must drop its pointer to this child before the object is
    // freed.
    if (Transform* p = o->transform().parent()) {
        std::erase(p->m_children, &o->transform());
        o->transform().m_parent = nullptr;
    }
    std::erase_if(m_objects,
                  [&doomed](const std::unique_ptr<GameObject>& p) { return doomed.count(p.get()) != 0; });
}

void World::DeleteNow(GameObject* o) {
    DeleteObject(o);
}

void World::StartRoutine(Component* owner, const std::string& name, Routine routine) {
    if (!routine.Valid()) {
        return;
    }
    m_routines.push_back({owner, name, std::move(routine), true});
    // Entries are addressed by index: Begin may start more routines and grow the vector.
    const std::size_t index = m_routines.size() - 1;
    Routine r = std::move(m_routines[index].routine);
    // The first stretch runs right away, with the entry already listed, so the routine can be
    // found or stopped by name from inside it. Nothing here sets alive back to true, so such a
    // stop holds.
    bool running = r.Begin();
    m_routines[index].routine = std::move(r);
    if (!running) {
        m_routines[index].alive = false;
    }
}

void World::StopRoutines(Component* owner, const std::string* name) {
    for (auto& r : m_routines) {
        if (r.owner == owner && r.alive && (name == nullptr || r.name == *name)) {
            r.alive = false;
        }
    }
}

bool World::IsRoutineRunning(const Component* owner, const std::string& name) const {
    for (const auto& r : m_routines) {
        if (r.owner == owner && r.alive && r.name == name) {
            return true;
        }
    }
    return false;
}

std::size_t World::RoutineCount() const {
    std::size_t n = 0;
    for (const auto& r : m_routines) {
        n += r.alive ? 1 : 0;
    }
    return n;
}

void World::RunRoutines() {
    // The count is fixed up front: if one of three routines starts another, the fourth gets its
    // first Tick next frame.
    const std::size_t count = m_routines.size();
    for (std::size_t i = 0; i < count; ++i) {
        if (!m_routines[i].alive) {
            continue;
        }
        // Move the routine out while it runs: it may start others and grow the vector.
        Routine r = std::move(m_routines[i].routine);
        bool running = r.Tick();
        m_routines[i].routine = std::move(r);
        if (!running) {
            m_routines[i].alive = false;
        }
    }
}

void World::RunPendingStarts() {
    const std::size_t count = m_pendingStart.size();
    for (std::size_t i = 0; i < count; ++i) {
        Component* c = m_pendingStart[i];
        if (c != nullptr && c->m_callbacksOn && !c->m_started) {
            c->m_started = true;
            c->Start();
        }
    }
    // Only the entries seen above are dropped. With two queued and a third added by a Start, the
    // third stays for the next frame.
    m_pendingStart.erase(m_pendingStart.begin(), m_pendingStart.begin() + static_cast<std::ptrdiff_t>(count));
}

void World::Compact() {
    // Shifts the entries, so it must not run while StartRoutine or RunRoutines holds an index into
    // the vector.
    std::erase_if(m_routines, [](const RoutineEntry& r) { return !r.alive; });
    if (m_listsDirty) {
        std::erase(m_update, nullptr);
        std::erase(m_lateUpdate, nullptr);
        std::erase(m_pendingStart, nullptr);
        m_listsDirty = false;
    }
}

void World::SetApplicationPaused(bool paused) {
    m_appPaused = paused;
    // Gathered first, because a callback may create objects and so move the vector being walked.
    std::vector<Component*> targets;
    for (const auto& o : m_objects) {
        if (!o->activeInHierarchy() || o->m_destroying) {
            continue;
        }
        for (const auto& c : o->m_components) {
            if (c->m_callbacksOn) {
                targets.push_back(c.get());
            }
        }
    }
    for (Component* c : targets) {
        Ref<Component> alive(c);
        if (alive) {
            c->OnApplicationPause(paused);
        }
    }
}

void World::LoadSceneAtEndOfFrame(std::function<void()> builder, int sceneId) {
    // A second request in the same frame replaces the first.
    m_pendingScene = std::move(builder);
    m_pendingSceneId = sceneId;
}

void World::Step(float unscaledDt) {
    Time::BeginFrame(unscaledDt);
    Input::BeginFrame();
    for (std::size_t i = 0; i < m_systems.size(); ++i) {
        m_systems[i]->OnFrame(FramePhase::AfterInput);
    }

    RunPendingStarts();
    const std::size_t updates = m_update.size();
    for (std::size_t i = 0; i < updates; ++i) {
        Component* c = m_update[i];
        // A component enabled after RunPendingStarts may already be in the list, but it gets no
        // Update until its Start has run.
        if (c != nullptr && c->m_started) {
            c->Update();
        }
    }

    m_runningRoutines = true;
    RunRoutines();
    m_runningRoutines = false;

    for (std::size_t i = 0; i < m_systems.size(); ++i) {
        m_systems[i]->OnFrame(FramePhase::AfterRoutines);
    }

    const std::size_t lates = m_lateUpdate.size();
    for (std::size_t i = 0; i < lates; ++i) {
        Component* c = m_lateUpdate[i];
        if (c != nullptr && c->m_started) {
            c->LateUpdate();
        }
    }

    ProcessDestroys();
    if (m_pendingScene) {
        // Moved out and cleared before it is called, so a builder may itself request a load, which
        // then waits for the next frame.
        auto builder = std::move(m_pendingScene);
        m_pendingScene = nullptr;
        for (GameObject* root : RootObjects()) {
            if (root->m_scene != kPersistentScene) {
                DeleteObject(root);
            }
        }
        // Set before the builder runs, since CreateObject stamps new objects with this number.
        m_currentScene = m_pendingSceneId;
        // The scope closes at the end of this block, so the new scene's components wake once
        // everything is built and before Compact.
        BuildScope scope;
        builder();
    }
    Compact();
    for (std::size_t i = 0; i < m_systems.size(); ++i) {
        m_systems[i]->OnFrame(FramePhase::EndOfFrame);
    }
    FrameEnded.Raise();
}

} // namespace engine
