/*
 * Turns a background colour into an opaque material multiplier; the three named tints differ only
 * in the strength they pass to the shared formula.
 */
#include "game/world/PenPalette.h"

#include <algorithm>

namespace game {

engine::Color PenPalette::GroundTint(engine::Color background) {
    return Tint(background, kGroundStrength);
}

engine::Color PenPalette::PropsTint(engine::Color background) {
    return Tint(background, kPropsStrength);
}

engine::Color PenPalette::PathTint(engine::Color background) {
    return Tint(background, kPathStrength);
}

engine::Color PenPalette::Tint(engine::Color background, float strength) {
    // At strength 1.5 a channel of 0.8 becomes 1 - 0.2 * 1.5 = 0.7. The floor of 0.05 stops strong
    // colours going negative and keeps the division below away from zero.
    auto lean = [strength](float c) {
        return std::max(0.05f, 1.0f - (1.0f - std::clamp(c, 0.0f, 1.0f)) * strength);
    };
    const engine::Color t{lean(background.r), lean(background.g), lean(background.b), 1.0f};
    // Brightest channel at a touch over 1: the hue shifts, the lawn stays sunny.
    const float k = kLift / std::max({t.r, t.g, t.b});
    return {t.r * k, t.g * k, t.b * k, 1.0f};
}

} // namespace game
