#pragma once
// EffectComponent — on every pen effect template: puts the effect on a pet, optionally follows
// it (in late update, after the pet has moved) and removes the effect after its lifetime.
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/core/Vector3.h"

namespace game {

class EffectComponent : public engine::Component {
public:
    // Lifetime in seconds; 0 or less: the effect never removes itself. Set in the template.
    float autoDisableTime = 0.0f;
    // The object followed, if any.
    engine::Ref<engine::GameObject> target;
    // Offset added to the target's position.
    engine::Vector3 adjustPosition;

    // follow: keep following target (from the next late update). Otherwise the effect is put
    // once at target's position + adjustPosition and nothing is stored.
    void SetTarget(engine::GameObject* newTarget, engine::Vector3 adjust, bool follow);

    void Update() override;
    void LateUpdate() override;
};

} // namespace game
