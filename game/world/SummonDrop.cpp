/*
 * Drops an object from above onto the height it had in Start, with one small hop and a squash at
 * each landing. Update advances a clock, and Apply works out height and scale from that clock
 * alone, so uneven frames add no drift. Finish restores the exact ground height and scale, then
 * removes the component.
 */
#include "game/world/SummonDrop.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"

namespace game {

float SummonDrop::HeightAt(float t) {
    if (t < kFallSeconds) {
        // Falling under gravity: slow at the top, fastest at the ground.
        const float x = std::max(t, 0.0f) / kFallSeconds;
        // Halfway through the fall the object has lost only a quarter of the height.
        return kDropHeight * (1.0f - x * x);
    }
    const float hop = t - kFallSeconds;
    if (hop < kHopSeconds) {
        const float x = hop / kHopSeconds;
        // A parabola that is 0 at both ends and reaches kHopHeight at x = 0.5.
        return kHopHeight * 4.0f * x * (1.0f - x);
    }
    return 0.0f;
}

engine::Vector3 SummonDrop::ScaleAt(float t) {
    // Stretched a little while falling fast, flattened at each touch-down, springing back.
    if (t < kFallSeconds) {
        const float x = std::max(t, 0.0f) / kFallSeconds;
        const float stretch = 0.12f * x * x;
        // At the ground this gives 1.12 in height and 0.94 in width.
        return {1.0f - stretch * 0.5f, 1.0f + stretch, 1.0f - stretch * 0.5f};
    }
    const auto squash = [](float since, float amount) {
        if (since < 0.0f || since >= kSquashSeconds) {
            return 0.0f;
        }
        // At two thirds of the time the cosine is -1, so the squash has turned into a stretch of a
        // third of the amount.
        const float x = since / kSquashSeconds;
        // Down at once, back with a small overshoot that dies out.
        return amount * std::cos(x * 3.14159265f * 1.5f) * (1.0f - x);
    };
    const float first = squash(t - kFallSeconds, kSquash);
    const float second = squash(t - kFallSeconds - kHopSeconds, kSquash * 0.5f);
    const float s = first + second;
    return {1.0f + s * 0.6f, 1.0f - s, 1.0f + s * 0.6f};
}

void SummonDrop::Start() {
    m_ground = transform().position();
    m_scale = transform().localScale();
    m_started = true;
    Apply();
}

void SummonDrop::Update() {
    if (!m_started || m_done) {
        return;
    }
    m_time += engine::Time::deltaTime();
    if (!m_touchedDown && m_time >= kFallSeconds) {
        // Set before the call, so the callback runs once.
        m_touchedDown = true;
        if (touchedDown) {
            touchedDown();
        }
    }
    if (m_time >= kTotalSeconds) {
        Finish();
        return;
    }
    Apply();
}

void SummonDrop::OnDestroy() {
    // Removed early (the pen emptied, a stage started): the pet, if it stays, stands on its spot.
    if (m_started && !m_done && !gameObject().IsDestroying()) {
        transform().SetPosition({transform().position().x, m_ground.y, transform().position().z});
        transform().SetLocalScale(m_scale);
    }
}

void SummonDrop::Apply() {
    engine::Transform& t = transform();
    const engine::Vector3 at = t.position();
    // Only y is driven; x and z are read back each time, so sideways moves made elsewhere are
    // kept.
    t.SetPosition({at.x, m_ground.y + HeightAt(m_time), at.z});
    const engine::Vector3 s = ScaleAt(m_time);
    t.SetLocalScale({m_scale.x * s.x, m_scale.y * s.y, m_scale.z * s.z});
}

void SummonDrop::Finish() {
    m_done = true;
    engine::Transform& t = transform();
    const engine::Vector3 at = t.position();
    t.SetPosition({at.x, m_ground.y, at.z});
    t.SetLocalScale(m_scale);
    // Taken out of the component first, so the callback can run after the removal has been
    // requested.
    std::function<void()> then = std::move(landed);
    engine::Destroy(this);
    if (then) {
        then();
    }
}

} // namespace game
