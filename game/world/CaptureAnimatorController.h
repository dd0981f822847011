#pragma once
// CaptureAnimatorController — holds a model still in one frame of an animation state (the pet
// pictures of the interface).
#include <string>

#include "engine/anim/Animator.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace game {

class CaptureAnimatorController : public engine::Component {
public:
    engine::Ref<engine::Animator> animator;
    bool isPlaying = false;
    std::string stateName;
    float time = 0.0f; // normalized time 0..1 of the held frame

    // While playing: plays stateName on layer 0 at `time` every frame.
    void Update() override;
};

} // namespace game
