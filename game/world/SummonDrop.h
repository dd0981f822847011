#pragma once
// SummonDrop — how a bought pet arrives: it falls from above its spot, lands with a squash and a
// puff, hops once more and settles, and only then starts its behaviour (so a tap or a drag never
// catches it in the air). Moves only the pet's height and scale; where it lands is the caller's.
// Runs on scaled time, so a paused game holds it.
#include <functional>

#include "engine/core/Component.h"
#include "engine/core/Vector3.h"

namespace game {

class SummonDrop : public engine::Component {
public:
    // Height the fall starts from, in world units over the landing spot.
    static constexpr float kDropHeight = 9.0f;
    static constexpr float kFallSeconds = 0.42f;
    // The hop after the landing: its height and length.
    static constexpr float kHopHeight = 1.1f;
    static constexpr float kHopSeconds = 0.26f;
    // Squash on each touch-down, and how long the body takes to spring back.
    static constexpr float kSquash = 0.3f;
    static constexpr float kSquashSeconds = 0.16f;
    static constexpr float kTotalSeconds = kFallSeconds + kHopSeconds + kSquashSeconds;

    // Called once at the first touch-down (the puff); once the pet is still, `landed`.
    std::function<void()> touchedDown;
    std::function<void()> landed;

    void Start() override;
    void Update() override;
    void OnDestroy() override;

    // Seconds since the fall started, and whether the pet has landed for good.
    float elapsed() const { return m_time; }
    bool done() const { return m_done; }

    // Height over the spot and (x/z, y) squash factors at t seconds into the drop.
    static float HeightAt(float t);
    static engine::Vector3 ScaleAt(float t);

private:
    void Apply();
    void Finish();

    engine::Vector3 m_ground;
    engine::Vector3 m_scale = engine::Vector3::One();
    float m_time = 0.0f;
    bool m_started = false;
    bool m_touchedDown = false;
    bool m_done = false;
};

} // namespace game
