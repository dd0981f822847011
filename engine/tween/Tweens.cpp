/*
 * Builds each tween from two closures and hands them to TweenManager::Create with a target. The
 * start closure stores the beginning value in shared state; the apply closure blends from there by
 * eased progress and writes the result, or the exact end on the final call. Transform tweens
 * capture a plain Transform pointer and rely on the manager, which checks that the game object
 * still exists before it advances or completes a tween.
 */
#include "engine/tween/Tweens.h"

#include <cmath>
#include <memory>
#include <utility>

#include "engine/core/GameObject.h"
#include "engine/core/Mathf.h"
#include "engine/core/Quaternion.h"
#include "engine/tween/TweenManager.h"

namespace engine {
namespace {

// Halves round away from zero: 2.5 becomes 3 and -2.5 becomes -3.
float Snap(float v) {
    return std::round(v);
}
Vector2 Snap(Vector2 v) {
    return {std::round(v.x), std::round(v.y)};
}
Vector3 Snap(Vector3 v) {
    return {std::round(v.x), std::round(v.y), std::round(v.z)};
}
// The overload is still needed, because ValueTween calls Snap for whatever type it is given.
Color Snap(Color c) {
    return c;
} // colours are never snapped

// Not clamped, so Back curves can pass the end: from 10 to 20, e = 1.1 gives 21.
float Mix(float a, float b, float e) {
    return a + (b - a) * e;
}
Vector2 Mix(Vector2 a, Vector2 b, float e) {
    return a + (b - a) * e;
}
Vector3 Mix(Vector3 a, Vector3 b, float e) {
    return a + (b - a) * e;
}
Color Mix(Color a, Color b, float e) {
    return Color::Lerp(a, b, e);
}

// A getter/setter tween from the value at its start to `end`.
template <typename T>
Tween ValueTween(Ref<Object> owner, std::function<T()> getter, std::function<void(T)> setter, T end,
                 float duration) {
    // Shared by both closures: start writes it and apply reads it. A plain captured value would
    // give each closure its own copy.
    auto from = std::make_shared<T>();
    auto start = [from, getter = std::move(getter)] { *from = getter(); };
    auto apply = [from, setter = std::move(setter), end](float e, bool done, bool snapping) {
        // The final call skips both easing and snapping, so a fractional end value is reached as
        // given even with snapping on.
        if (done) {
            setter(end);
            return;
        }
        T v = Mix(*from, end, e);
        setter(snapping ? Snap(v) : v);
    };
    return TweenManager::Get().Create(owner, duration, std::move(start), std::move(apply));
}

// A rotation tween; `endOf` computes the end rotation once the tween starts.
Tween RotationTween(Transform& t, bool local, std::function<Quaternion(Transform&)> endOf, float duration) {
    struct State {
        Quaternion from;
        Quaternion to;
    };
    // Both ends are filled in by the start closure, so a delayed tween sees the transform as it is
    // after the delay, and endOf may depend on it.
    auto state = std::make_shared<State>();
    Transform* tr = &t;
    auto start = [state, tr, local, endOf = std::move(endOf)] {
        state->from = local ? tr->localRotation() : tr->rotation();
        state->to = endOf(*tr);
    };
    auto apply = [state, tr, local](float e, bool done, bool) {
        // Unclamped, so that Back curves can swing past the end rotation and return.
        const Quaternion q = done ? state->to : Quaternion::SlerpUnclamped(state->from, state->to, e);
        if (local) {
            tr->SetLocalRotation(q);
        } else {
            tr->SetRotation(q);
        }
    };
    return TweenManager::Get().Create(Ref<Object>(&t.gameObject()), duration, std::move(start),
                                      std::move(apply));
}

} // namespace

Tween Tweens::DoMove(Transform& t, Vector3 end, float duration) {
    Transform* tr = &t;
    // Writes the whole vector on each advance, so when two tweens move the same transform, the one
    // in the later slot wins.
    return ValueTween<Vector3>(
        &t.gameObject(), [tr] { return tr->position(); }, [tr](Vector3 p) { tr->SetPosition(p); }, end,
        duration);
}

Tween Tweens::DoLocalMove(Transform& t, Vector3 end, float duration) {
    Transform* tr = &t;
    return ValueTween<Vector3>(
        &t.gameObject(), [tr] { return tr->localPosition(); }, [tr](Vector3 p) { tr->SetLocalPosition(p); },
        end, duration);
}

Tween Tweens::DoLocalJump(Transform& t, Vector3 endLocal, float jumpPower, int numJumps, float duration) {
    Transform* tr = &t;
    // Zero or negative counts become a single hop.
    const float jumps = static_cast<float>(numJumps < 1 ? 1 : numJumps);
    auto from = std::make_shared<Vector3>();
    auto start = [from, tr] { *from = tr->localPosition(); };
    auto apply = [from, tr, endLocal, jumpPower, jumps](float e, bool done, bool snapping) {
        if (done) {
            tr->SetLocalPosition(endLocal);
            return;
        }
        // The ease drives the hops as well as the travel. With 2 jumps of power 3, e = 0.25 is 3
        // units above the line, e = 0.5 is a landing and e = 0.75 is the second top.
        Vector3 p = Mix(*from, endLocal, e);
        // One arch per jump: |sin| is 0 at every landing and 1 at the top of each hop.
        p.y += jumpPower * std::fabs(std::sin(Mathf::PI * jumps * e));
        tr->SetLocalPosition(snapping ? Snap(p) : p);
    };
    return TweenManager::Get().Create(Ref<Object>(&t.gameObject()), duration, std::move(start),
                                      std::move(apply));
}

Tween Tweens::DoRotate(Transform& t, Vector3 eulerEnd, float duration) {
    // The end is an orientation, not an amount of turning: Euler angles of 360 about one axis end
    // where 0 does, so full spins cannot be asked for this way.
    return RotationTween(
        t, false, [eulerEnd](Transform&) { return Quaternion::Euler(eulerEnd); }, duration);
}

Tween Tweens::DoLocalRotate(Transform& t, Vector3 eulerEnd, float duration) {
    return RotationTween(
        t, true, [eulerEnd](Transform&) { return Quaternion::Euler(eulerEnd); }, duration);
}

Tween Tweens::DoLookAt(Transform& t, Vector3 worldTarget, float duration) {
    return RotationTween(
        t, false,
        [worldTarget](Transform& tr) {
            const Vector3 dir = worldTarget - tr.position();
            // Closer than 1e-6 units there is no usable direction, so the tween keeps the current
            // rotation as its end.
            return dir.SqrMagnitude() < 1e-12f ? tr.rotation() : Quaternion::LookRotation(dir);
        },
        duration);
}

Tween Tweens::DoScale(Transform& t, Vector3 end, float duration) {
    Transform* tr = &t;
    return ValueTween<Vector3>(
        &t.gameObject(), [tr] { return tr->localScale(); }, [tr](Vector3 s) { tr->SetLocalScale(s); }, end,
        duration);
}

Tween Tweens::DoFloat(Ref<Object> owner, std::function<float()> getter, std::function<void(float)> setter,
                      float end, float duration) {
    // The manager watches only the owner. Whatever else the getter and setter capture must outlive
    // the tween, and without an owner that means everything they refer to.
    return ValueTween<float>(owner, std::move(getter), std::move(setter), end, duration);
}

Tween Tweens::DoVector2(Ref<Object> owner, std::function<Vector2()> getter,
                        std::function<void(Vector2)> setter, Vector2 end, float duration) {
    return ValueTween<Vector2>(owner, std::move(getter), std::move(setter), end, duration);
}

Tween Tweens::DoVector3(Ref<Object> owner, std::function<Vector3()> getter,
                        std::function<void(Vector3)> setter, Vector3 end, float duration) {
    return ValueTween<Vector3>(owner, std::move(getter), std::move(setter), end, duration);
}

Tween Tweens::DoColor(Ref<Object> owner, std::function<Color()> getter, std::function<void(Color)> setter,
                      Color end, float duration) {
    return ValueTween<Color>(owner, std::move(getter), std::move(setter), end, duration);
}

int Tweens::KillTweensOf(const Object* target) {
    return TweenManager::Get().KillTweensOf(target);
}

int Tweens::KillTweensOf(const Transform& t) {
    // Transform tweens are registered under the game object, so this ends moves, turns and
    // scalings together, along with generic tweens owned by that object.
    return KillTweensOf(&t.gameObject());
}

} // namespace engine
