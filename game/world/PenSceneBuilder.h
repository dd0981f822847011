#pragma once
// PenSceneBuilder — builds the pen's part of the "Game" scene: the pen camera (orthographic,
// looking down on the pen at an angle, with its CameraSizeController), the tutorial camera slot, a
// sun, the ground the touch ray lands on, the parent of the pets on the "Animal" layer, and the
// registry with its six effect templates (particle bursts that remove themselves).
#include "engine/core/Prefab.h"
#include "game/world/PenScene.h"

namespace game {

class PenSceneBuilder {
public:
    PenSceneBuilder() = delete;

    // Orthographic size the scene is laid out with, for the reference screen of 750 × 1334.
    static constexpr float kCameraSize = 20.0f;
    // Tilt of the pen camera below the horizon, degrees.
    static constexpr float kCameraPitch = 42.0f;
    // Half extents of the ground, world units: room for the widest zoomed-out pen.
    static constexpr float kGroundHalfWidth = 40.0f;
    static constexpr float kGroundHalfDepth = 90.0f;

    // Builds the pieces; the caller opens a build scope around the whole scene if it sets fields.
    static PenScene Build();

    // The effect templates: a burst of particles and an EffectComponent with its lifetime.
    static engine::Prefab SpinEffect();
    static engine::Prefab MergeAnimalEffect();
    static engine::Prefab MergeEffect();
    static engine::Prefab SummonEffect();
    static engine::Prefab SpecialSummonEffect();
    static engine::Prefab ResetRewardEffect();
};

} // namespace game
