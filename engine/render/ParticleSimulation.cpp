/*
 * Keeps a list of non-owning effect pointers and steps them once per frame with the scaled frame
 * time. Effects add themselves when enabled and must remove themselves before they die, because
 * the list is dereferenced on every frame.
 */
#include "engine/render/ParticleSimulation.h"

#include <algorithm>

#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/render/ParticleEffect.h"

namespace engine {

ParticleSimulation& ParticleSimulation::Get() {
    static ParticleSimulation simulation;
    // A static initialiser runs once, so repeated calls can't register the system twice.
    static const bool registered = [] {
        World::Get().AddSystem(&simulation);
        return true;
    }();
    (void)registered;
    return simulation;
}

void ParticleSimulation::Add(ParticleEffect* effect) {
    // Adding an effect twice would step it twice per frame, doubling its speed.
    if (std::find(m_effects.begin(), m_effects.end(), effect) == m_effects.end()) {
        m_effects.push_back(effect);
    }
}

void ParticleSimulation::Remove(ParticleEffect* effect) {
    std::erase(m_effects, effect);
}

void ParticleSimulation::OnFrame(FramePhase phase) {
    if (phase != FramePhase::AfterRoutines) {
        return;
    }
    const float dt = Time::deltaTime();
    // A copy: an effect's owner may be destroyed or disabled by something else mid-loop.
    const std::vector<ParticleEffect*> effects = m_effects;
    for (ParticleEffect* e : effects) {
        // Membership is checked in the live list before the pointer is used. Effects added during
        // the loop wait for the next frame.
        if (std::find(m_effects.begin(), m_effects.end(), e) != m_effects.end()) {
            e->Simulate(dt);
        }
    }
}

} // namespace engine
