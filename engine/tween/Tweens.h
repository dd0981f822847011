#pragma once
// Tweens — starts tweens. Every tween runs on scaled time unless SetUpdate(true), uses
// kDefaultEase unless SetEase, reads its start value when it starts (after any delay) and ends
// exactly on its end value. A tween dies silently (no OnComplete) when its target is destroyed.
//
// Index: transform tweens (DoMove, DoLocalMove, DoLocalJump, DoRotate, DoLocalRotate, DoLookAt,
// DoScale) — their target is the transform's game object; generic tweens (DoFloat, DoVector2,
// DoVector3, DoColor) — their target is `owner`; KillTweensOf.
#include <functional>

#include "engine/core/Color.h"
#include "engine/core/Object.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"
#include "engine/core/Vector2.h"
#include "engine/core/Vector3.h"
#include "engine/tween/Tween.h"

namespace engine {

class Tweens {
public:
    // World position to `end` over `duration` seconds.
    static Tween DoMove(Transform& t, Vector3 end, float duration);
    static Tween DoLocalMove(Transform& t, Vector3 end, float duration);
    // Local position to `endLocal` in `numJumps` hops of height `jumpPower` (units above the
    // straight line); the ease shapes the whole path.
    static Tween DoLocalJump(Transform& t, Vector3 endLocal, float jumpPower, int numJumps, float duration);
    // World rotation to the Euler angles `eulerEnd` (degrees), the shortest way round.
    static Tween DoRotate(Transform& t, Vector3 eulerEnd, float duration);
    static Tween DoLocalRotate(Transform& t, Vector3 eulerEnd, float duration);
    // Turns until forward points at `worldTarget` (direction taken when the tween starts).
    static Tween DoLookAt(Transform& t, Vector3 worldTarget, float duration);
    // Local scale.
    static Tween DoScale(Transform& t, Vector3 end, float duration);

    // Any value reached through a getter and a setter; the tween dies with `owner` (if any).
    static Tween DoFloat(Ref<Object> owner, std::function<float()> getter, std::function<void(float)> setter,
                         float end, float duration);
    static Tween DoVector2(Ref<Object> owner, std::function<Vector2()> getter,
                           std::function<void(Vector2)> setter, Vector2 end, float duration);
    static Tween DoVector3(Ref<Object> owner, std::function<Vector3()> getter,
                           std::function<void(Vector3)> setter, Vector3 end, float duration);
    static Tween DoColor(Ref<Object> owner, std::function<Color()> getter, std::function<void(Color)> setter,
                         Color end, float duration);

    // Kills, without completing, every tween whose target is `target`; returns how many.
    static int KillTweensOf(const Object* target);
    // Same for the transform's game object.
    static int KillTweensOf(const Transform& t);
};

} // namespace engine
