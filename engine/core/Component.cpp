/*
 * Passes a component's requests on to its game object and to the world, which holds the routines
 * and reacts to enabling. The owner pointer is null until GameObject::Attach sets it, so a
 * component's constructor must not call these methods.
 */
#include "engine/core/Component.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"

namespace engine {

Component::~Component() = default;

Transform& Component::transform() const {
    return m_gameObject->transform();
}

const std::string& Component::name() const {
    return m_gameObject->name();
}

void Component::SetEnabled(bool enabled) {
    if (m_enabled == enabled) {
        return;
    }
    // Stored before the refresh, so the world and the callbacks it runs read the new value.
    m_enabled = enabled;
    World::Get().RefreshComponent(this);
}

bool Component::isActiveAndEnabled() const {
    return m_enabled && m_gameObject->activeInHierarchy();
}

void Component::StartRoutine(const std::string& name, Routine routine) {
    if (!m_gameObject->activeInHierarchy() || m_destroyed) {
        Log::Warning("Routine '" + name + "' couldn't be started because the game object '" +
                     m_gameObject->name() + "' is inactive");
        return;
    }
    World::Get().StartRoutine(this, name, std::move(routine));
}

void Component::StopRoutine(const std::string& name) {
    // The pointer limits the stop to one name; StopAllRoutines passes null instead.
    World::Get().StopRoutines(this, &name);
}

void Component::StopAllRoutines() {
    World::Get().StopRoutines(this, nullptr);
}

bool Component::IsRoutineRunning(const std::string& name) const {
    return World::Get().IsRoutineRunning(this, name);
}

} // namespace engine
