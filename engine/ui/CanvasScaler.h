#pragma once
// CanvasScaler — picks the scale factor of its root canvas from the screen size.
// ScaleWithScreenSize blends the width and height ratios to the reference resolution in log space:
//   scale = 2^lerp(log2(W / refW), log2(H / refH), match)
// (match 0 = fit width, 1 = fit height); Expand takes the smaller ratio, Shrink the larger.
#include "engine/core/Component.h"
#include "engine/core/Vector2.h"

namespace engine {

class CanvasScaler : public Component {
public:
    enum class ScaleMode { ConstantPixelSize, ScaleWithScreenSize };
    enum class ScreenMatchMode { MatchWidthOrHeight, Expand, Shrink };

    ScaleMode uiScaleMode() const { return m_mode; }
    void SetUiScaleMode(ScaleMode mode) { m_mode = mode; }
    // Design resolution in canvas units; default 750 × 1334 (portrait phone).
    Vector2 referenceResolution() const { return m_reference; }
    void SetReferenceResolution(Vector2 r);
    ScreenMatchMode screenMatchMode() const { return m_match; }
    void SetScreenMatchMode(ScreenMatchMode mode) { m_match = mode; }
    // 0 = width, 1 = height; clamped to 0..1.
    float matchWidthOrHeight() const { return m_matchWidthOrHeight; }
    void SetMatchWidthOrHeight(float match);
    // Factor of ConstantPixelSize mode.
    float scaleFactor() const { return m_constantScale; }
    void SetScaleFactor(float s) { m_constantScale = s > 0.0f ? s : 1.0f; }

    // Screen pixels per canvas unit for a screen of width × height pixels.
    float ComputeScaleFactor(int width, int height) const;

private:
    ScaleMode m_mode = ScaleMode::ScaleWithScreenSize;
    ScreenMatchMode m_match = ScreenMatchMode::MatchWidthOrHeight;
    Vector2 m_reference{750.0f, 1334.0f};
    float m_matchWidthOrHeight = 0.0f;
    float m_constantScale = 1.0f;
};

} // namespace engine
