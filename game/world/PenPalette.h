#pragma once
// PenPalette — how the screen's background colour sets the pen's mood. The background colours are
// pale, so a plain multiply would barely show; the tint keeps the colour's hue at full brightness
// (its luminance brought to 1), so the lawn turns minty under blue, warm under pink, golden under
// yellow. Props take a gentler share of it.
#include "engine/core/Color.h"

namespace game {

class PenPalette {
public:
    PenPalette() = delete;

    // How far the ground leans into the background's hue (0: not at all).
    static constexpr float kGroundStrength = 2.2f;
    static constexpr float kPropsStrength = 0.9f;

    // The material colour of the ground under `background`.
    static engine::Color GroundTint(engine::Color background);
    // The material colour of the fence and props.
    static engine::Color PropsTint(engine::Color background);
    // The tint at a given strength: the background's distance from white, stretched by strength
    // and brought back to the brightness of white. Opaque.
    static engine::Color Tint(engine::Color background, float strength);
};

} // namespace game
