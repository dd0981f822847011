/*
 * Measures a text by giving the plugged-in measurer a draw item filled by Text::Describe and
 * placed in a box at the origin, then turning the pixel answer back into the text's units.
 */
#include "engine/ui/TextMeasure.h"

#include <cmath>

#include "engine/core/Transform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UIDrawItem.h"

namespace engine {
namespace {

TextMeasure::Measurer& Current() {
    static TextMeasure::Measurer measurer;
    return measurer;
}

} // namespace

void TextMeasure::SetMeasurer(Measurer measurer) {
    Current() = std::move(measurer);
}

bool TextMeasure::HasMeasurer() {
    return static_cast<bool>(Current());
}

std::optional<Vector2> TextMeasure::Measure(const Text& text, Vector2 box) {
    const Measurer& measurer = Current();
    if (!measurer || box.x <= 0.0f || box.y <= 0.0f) {
        return std::nullopt;
    }
    // Laid out at the pixel size it is drawn at, so rounding and best fit match the drawing.
    float scale = std::abs(text.transform().lossyScale().x);
    // Written as a negated test so that NaN is caught too; zero or infinity would spoil the
    // divisions at the end.
    if (!(scale > 0.0f) || !std::isfinite(scale)) {
        scale = 1.0f;
    }
    UIDrawItem item;
    text.Describe(item);
    const float w = box.x * scale;
    const float h = box.y * scale;
    item.corners = {Vector2{0.0f, 0.0f}, Vector2{0.0f, h}, Vector2{w, h}, Vector2{w, 0.0f}};
    item.screenRect = {0.0f, 0.0f, w, h};
    item.pixelScale = scale;
    const std::optional<Vector2> pixels = measurer(item);
    if (!pixels) {
        return std::nullopt;
    }
    // At scale 2 a box of 100 by 30 is laid out as 200 by 60 pixels, and an answer of 150 by 40
    // returns as 75 by 20.
    return Vector2{pixels->x / scale, pixels->y / scale};
}

} // namespace engine
