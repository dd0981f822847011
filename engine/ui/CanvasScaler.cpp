/*
 * Computes a scale factor from the screen and reference sizes without storing it, while the
 * setters keep the inputs in range.
 */
#include "engine/ui/CanvasScaler.h"

#include <algorithm>
#include <cmath>

namespace engine {

void CanvasScaler::SetReferenceResolution(Vector2 r) {
    // A zero reference would divide by zero; keep the old one.
    if (r.x > 0.0f && r.y > 0.0f) {
        m_reference = r;
    }
}

void CanvasScaler::SetMatchWidthOrHeight(float match) {
    m_matchWidthOrHeight = std::clamp(match, 0.0f, 1.0f);
}

float CanvasScaler::ComputeScaleFactor(int width, int height) const {
    if (m_mode == ScaleMode::ConstantPixelSize) {
        return m_constantScale;
    }
    // A zero size would give a factor of 0, by which Canvas::canvasSize() divides.
    if (width <= 0 || height <= 0) {
        return 1.0f;
    }
    const float rx = static_cast<float>(width) / m_reference.x;
    const float ry = static_cast<float>(height) / m_reference.y;
    switch (m_match) {
    case ScreenMatchMode::Expand:
        return std::min(rx, ry);
    case ScreenMatchMode::Shrink:
        return std::max(rx, ry);
    case ScreenMatchMode::MatchWidthOrHeight:
        break;
    }
    const float logW = std::log2(rx);
    const float logH = std::log2(ry);
    // A 1500 × 1334 screen against 750 × 1334 has logs 1 and 0; match 0.5 gives 2^0.5, about 1.41.
    return std::exp2(logW + (logH - logW) * m_matchWidthOrHeight);
}

} // namespace engine
