/*
 * Plays the pop once, at start, as a chain of scale tweens linked by completion callbacks. The
 * fields are copied first, so changing them later does not alter a running pop. Each callback
 * tests its reference before touching the object, which may be gone by then.
 */
#include "game/world/PopScale.h"

#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/tween/Tweens.h"

namespace game {

void PopScale::Start() {
    engine::Transform& t = transform();
    const engine::Vector3 s = size;
    const float hold = holdSeconds;
    t.SetLocalScale(s * 0.2f);
    engine::Ref<engine::GameObject> self(&gameObject());
    // Stretch, squash, settle, then (maybe) shrink away: each step starts when the last ends.
    engine::Tweens::DoScale(t, {s.x * 0.75f, s.y * 1.4f, s.z * 0.75f}, 0.1f)
        .SetEase(engine::Ease::OutQuad)
        .OnComplete([self, s, hold] {
            if (!self) {
                return;
            }
            engine::Transform& tr = self->transform();
            engine::Tweens::DoScale(tr, {s.x * 1.35f, s.y * 0.7f, s.z * 1.35f}, 0.1f)
                .SetEase(engine::Ease::InOutSine)
                .OnComplete([self, s, hold] {
                    if (!self) {
                        return;
                    }
                    engine::Transform& tr2 = self->transform();
                    // The stretch and the squash take 0.1 s each, so 0.34 - 0.2 leaves 0.14 s for
                    // settling; a change to either must change the 0.2 too.
                    auto settle = engine::Tweens::DoScale(tr2, s, kSettleSeconds - 0.2f);
                    settle.SetEase(engine::Ease::OutBack, 2.5f);
                    // A hold of 0 still shrinks, right after settling.
                    if (hold >= 0.0f) {
                        settle.OnComplete([self, hold] {
                            if (self) {
                                engine::Tweens::DoScale(self->transform(), engine::Vector3::Zero(),
                                                        kShrinkSeconds)
                                    .SetDelay(hold)
                                    .SetEase(engine::Ease::InBack);
                            }
                        });
                    }
                });
        });
}

} // namespace game
