#pragma once
// ParticleSimulation — the frame system that steps every enabled ParticleEffect on scaled time,
// after routines (so effects started this frame move in the same frame).
#include <vector>

#include "engine/core/FrameSystem.h"

namespace engine {

class ParticleEffect;

class ParticleSimulation : public FrameSystem {
public:
    // The one simulation; registers itself with the world on first use.
    static ParticleSimulation& Get();

    void Add(ParticleEffect* effect);
    void Remove(ParticleEffect* effect);
    std::size_t Count() const { return m_effects.size(); }

    void OnFrame(FramePhase phase) override;
    void OnWorldReset() override { m_effects.clear(); }

private:
    ParticleSimulation() = default;
    std::vector<ParticleEffect*> m_effects;
};

} // namespace engine
