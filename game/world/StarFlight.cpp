/*
 * Starts two tweens on the star, a move and a shrink, and punches the counter from the move's
 * completion callback. A missing, destroyed or inactive counter ends the work before either
 * begins.
 */
#include "game/world/StarFlight.h"

#include "engine/core/GameObject.h"
#include "engine/render/Camera.h"
#include "engine/tween/Tweens.h"

namespace game {

void StarFlight::Start() {
    engine::GameObject* target = counter.Get();
    engine::Camera* camera = engine::Camera::main();
    if (target == nullptr || camera == nullptr || !target->activeInHierarchy()) {
        return;
    }
    const engine::Vector3 screen = target->transform().position();
    // Worked out once, so a camera that moves during the flight does not shift the landing point.
    const engine::Vector3 end = camera->ScreenToWorldPoint({screen.x, screen.y, arriveDepth});
    engine::Ref<engine::GameObject> punch(target);
    engine::Transform& t = transform();
    engine::Tweens::DoMove(t, end, seconds)
        .SetDelay(delay)
        .SetEase(engine::Ease::InCubic)
        .OnComplete([punch] {
            if (!punch) {
                return;
            }
            engine::Transform* c = &punch->transform();
            // The interface keeps going while a stage is paused: unscaled.
            engine::Tweens::KillTweensOf(*c);
            c->SetLocalScale(engine::Vector3::One() * kPunchScale);
            engine::Tweens::DoScale(*c, engine::Vector3::One(), 0.3f)
                .SetEase(engine::Ease::OutBack, 3.0f)
                .SetUpdate(true);
        });
    // With the defaults the move runs from 0.4 to 0.9 s and the shrink from 0.45 to 0.95 s.
    engine::Tweens::DoScale(t, t.localScale() * 0.45f, seconds)
        .SetDelay(delay + 0.05f)
        .SetEase(engine::Ease::InQuad);
}

} // namespace game
