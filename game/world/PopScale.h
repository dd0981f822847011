#pragma once
// PopScale — a squash-and-stretch pop on tweens: the object shoots up tall and thin, lands wide
// and flat, springs back to its size, holds, and shrinks away. Runs on scaled time, so a paused
// stage freezes it with everything else.
#include "engine/core/Component.h"
#include "engine/core/Vector3.h"

namespace game {

class PopScale : public engine::Component {
public:
    // Resting scale of the object.
    engine::Vector3 size = engine::Vector3::One();
    // Seconds at rest before shrinking away; negative: stays.
    float holdSeconds = 0.25f;

    void Start() override;

    // Seconds from the start until the object rests at `size`.
    static constexpr float kSettleSeconds = 0.34f;
    static constexpr float kShrinkSeconds = 0.15f;
};

} // namespace game
