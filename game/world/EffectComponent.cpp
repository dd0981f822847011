#include "game/world/EffectComponent.h"

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"

namespace game {
namespace {

// Summed frame times drift a little below the lifetime (90 × 1/60 s is a hair short of 1.5 s);
// the effect must still go in the frame in which its lifetime has passed.
constexpr float kLifetimeSlack = 1e-5f;

} // namespace

void EffectComponent::SetTarget(engine::GameObject* newTarget, engine::Vector3 adjust, bool follow) {
    if (follow) {
        target = newTarget;
        adjustPosition = adjust;
    } else if (newTarget != nullptr) {
        transform().SetPosition(newTarget->transform().position() + adjust);
    }
}

void EffectComponent::Update() {
    if (autoDisableTime > 0.0f) {
        autoDisableTime -= engine::Time::deltaTime();
        if (autoDisableTime <= kLifetimeSlack) {
            engine::Destroy(&gameObject());
        }
    }
}

void EffectComponent::LateUpdate() {
    if (engine::GameObject* followed = target.Get()) {
        transform().SetPosition(followed->transform().position() + adjustPosition);
    }
}

} // namespace game
