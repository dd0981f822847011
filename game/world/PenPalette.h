#pragma once
// PenPalette — how the screen's background colour sets the pen's mood. The background colours are
// pale, so a plain multiply would barely show; the tint stretches the colour's distance from white
// and then brings its brightest channel back to full, so the lawn turns cool under blue, olive
// under pink, golden under yellow, sage under lilac. Props take a gentler share of it, and the
// path's earth only a breath, so it stays sand-coloured under every mood.
#include "engine/core/Color.h"

namespace game {

class PenPalette {
public:
    PenPalette() = delete;

    // How far the ground leans into the background's hue (0: not at all).
    static constexpr float kGroundStrength = 1.5f;
    static constexpr float kPropsStrength = 0.8f;
    static constexpr float kPathStrength = 0.2f;
    // Brightest channel of a tint.
    static constexpr float kLift = 1.06f;

    // The material colour of the ground under `background`.
    static engine::Color GroundTint(engine::Color background);
    // The material colour of the fence and props.
    static engine::Color PropsTint(engine::Color background);
    // What the path's earth is multiplied by under `background`.
    static engine::Color PathTint(engine::Color background);
    // The tint at a given strength: the background's distance from white, stretched by strength,
    // its brightest channel at kLift. Opaque.
    static engine::Color Tint(engine::Color background, float strength);
};

} // namespace game
