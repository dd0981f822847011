/*
 * Spawns the pen's burst effects from their templates and ties each to the animal or spot it is
 * shown on. Every Show method goes through SpawnEffect, which yields nullptr for an invalid
 * template, so each one checks before touching the effect and passes the nullptr on to its caller.
 * They differ in what follows: most hand the target to the effect with an offset, while the merge
 * only reads the target's position once.
 */
#include "game/world/PenEffects.h"

#include "game/world/EffectComponent.h"
#include "game/world/InstantiationHelper.h"
#include "game/world/StarFlight.h"
#include "game/world/TumbleAnimalSystem.h"

namespace game {

EffectComponent* PenEffects::SpawnEffect(const engine::Prefab& effectTemplate) {
    if (!effectTemplate.IsValid()) {
        return nullptr;
    }
    // Without an animal parent the effect is still spawned, with a null parent.
    engine::Transform* parent = m_pen.animalParent ? &m_pen.animalParent->transform() : nullptr;
    return InstantiationHelper::Instantiate<EffectComponent>(&effectTemplate, parent, true);
}

EffectComponent* PenEffects::ShowSpinEffect(engine::Transform& target) {
    EffectComponent* effect = SpawnEffect(spinEffectTemplate);
    if (effect != nullptr) {
        effect->SetTarget(&target.gameObject(), engine::Vector3::Zero(), false);
    }
    return effect;
}

EffectComponent* PenEffects::ShowMergeAnimalEffect(engine::Transform& target) {
    EffectComponent* effect = SpawnEffect(mergeAnimalEffectTemplate);
    if (effect != nullptr) {
        // Put where it follows at once, so its first burst starts there.
        effect->transform().SetPosition(target.position() + engine::Vector3{0.0f, 2.5f, 0.0f});
        // Same offset as in the position set above; change the two together, or the start and the
        // followed point no longer agree.
        effect->SetTarget(&target.gameObject(), {0.0f, 2.5f, 0.0f}, true);
    }
    return effect;
}

// No SetTarget here: the burst is placed where the target is at the call and is given nothing to
// follow.
EffectComponent* PenEffects::ShowMergeEffect(engine::Transform& target) {
    EffectComponent* effect = SpawnEffect(mergeEffectTemplate);
    if (effect != nullptr) {
        effect->transform().SetPosition(target.position());
        // The star is optional: a template with no StarFlight in it still gives a placed effect.
        if (auto* flight = effect->gameObject().GetComponentInChildren<StarFlight>()) {
            flight->counter = m_pen.starCounter;
        }
    }
    return effect;
}

EffectComponent* PenEffects::ShowSummonEffect(engine::Transform& target) {
    EffectComponent* effect = SpawnEffect(summonEffectTemplate);
    if (effect != nullptr) {
        // Put where it follows at once, so its first burst starts there.
        effect->transform().SetPosition(target.position());
        effect->SetTarget(&target.gameObject(), engine::Vector3::Zero(), true);
    }
    return effect;
}

EffectComponent* PenEffects::ShowSpecialSummonEffect(engine::Transform& target) {
    EffectComponent* effect = SpawnEffect(specialSummonEffectTemplate);
    if (effect != nullptr) {
        // Put where it follows at once, so its first burst starts there.
        effect->transform().SetPosition(target.position());
        effect->SetTarget(&target.gameObject(), engine::Vector3::Zero(), true);
    }
    return effect;
}

EffectComponent* PenEffects::ShowResetRewardEffect(engine::Transform& target) {
    EffectComponent* effect = SpawnEffect(resetRewardEffectTemplate);
    if (effect != nullptr) {
        // Put where it follows at once, so its first burst starts there.
        effect->transform().SetPosition(target.position() + engine::Vector3{0.0f, 0.0f, -2.0f});
        // World offset, not turned with the target: a target at (3, 0, 5) starts its effect at (3,
        // 0, 3).
        effect->SetTarget(&target.gameObject(), {0.0f, 0.0f, -2.0f}, true);
    }
    return effect;
}

} // namespace game
