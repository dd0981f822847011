#pragma once
// StarFlight — the star a merge earns flies from where the pets met into the interface's star
// counter (a rectangle of the canvas, whose position is in screen pixels), shrinking on the way,
// and the counter gives a little punch when it lands. The star counts at once; the flight only
// shows where it went. Without a counter or a camera the star stays where it popped.
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"

namespace game {

class StarFlight : public engine::Component {
public:
    // The interface element the star flies to.
    engine::Ref<engine::GameObject> counter;
    // Seconds before it takes off (the pop plays first), and of the flight.
    float delay = 0.4f;
    float seconds = 0.5f;
    // Distance in front of the camera at which the star arrives.
    float arriveDepth = 5.0f;

    void Start() override;

    // The counter's punch: its scale at the top of it.
    static constexpr float kPunchScale = 1.35f;
};

} // namespace game
