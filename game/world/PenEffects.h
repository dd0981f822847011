#pragma once
// PenEffects — the pen's bursts: a spin, a pet's part of a merge, the merge itself (with the star
// that flies into the interface's counter), a summon, a special summon and a rebirth reward. Each
// comes from its template, under the pen's animal parent, placed on (and following) its target.
// The pen registry (TumbleAnimalSystem) owns it and names the operations.
#include "engine/core/Prefab.h"
#include "engine/core/Transform.h"

namespace game {

class EffectComponent;
class TumbleAnimalSystem;

// The effect templates, each carrying an EffectComponent; set by the scene builder.
struct PenEffectTemplates {
    engine::Prefab mergeAnimalEffectTemplate;
    engine::Prefab spinEffectTemplate;
    engine::Prefab summonEffectTemplate;
    engine::Prefab specialSummonEffectTemplate;
    engine::Prefab mergeEffectTemplate;
    engine::Prefab resetRewardEffectTemplate;
};

class PenEffects : private PenEffectTemplates {
public:
    using Templates = PenEffectTemplates;
    // pen: where effects are spawned (its animalParent) and where a merge's star flies (its starCounter).
    explicit PenEffects(const TumbleAnimalSystem& pen) : m_pen(pen) {}
    PenEffects(const PenEffects&) = delete;
    PenEffects& operator=(const PenEffects&) = delete;

    void Bind(const Templates& templates) { static_cast<Templates&>(*this) = templates; }
    const Templates& Refs() const { return *this; }

    // Each returns the effect, or nullptr without a template.
    EffectComponent* ShowSpinEffect(engine::Transform& target);
    EffectComponent* ShowMergeAnimalEffect(engine::Transform& target);
    EffectComponent* ShowMergeEffect(engine::Transform& target);
    EffectComponent* ShowSummonEffect(engine::Transform& target);
    EffectComponent* ShowSpecialSummonEffect(engine::Transform& target);
    EffectComponent* ShowResetRewardEffect(engine::Transform& target);

private:
    EffectComponent* SpawnEffect(const engine::Prefab& effectTemplate);

    const TumbleAnimalSystem& m_pen;
};

} // namespace game
