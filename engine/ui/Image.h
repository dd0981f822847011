#pragma once
// Image — a sprite (by resource name) tinted by the colour; Filled images show only fillAmount of
// the sprite, cut horizontally, vertically or radially.
#include <string>

#include "engine/ui/Graphic.h"

namespace engine {

class Image : public Graphic {
public:
    enum class Type { Simple, Sliced, Tiled, Filled };
    enum class FillMethod { Horizontal, Vertical, Radial90, Radial180, Radial360 };

    // Sprite resource name; empty draws a plain coloured rectangle.
    const std::string& sprite() const { return m_sprite; }
    void SetSprite(std::string name) { m_sprite = std::move(name); }
    Type type() const { return m_type; }
    void SetType(Type type) { m_type = type; }
    // 0..1, clamped; only drawn for Filled images.
    float fillAmount() const { return m_fillAmount; }
    void SetFillAmount(float amount);
    FillMethod fillMethod() const { return m_fillMethod; }
    void SetFillMethod(FillMethod method) { m_fillMethod = method; }
    // Edge or corner the fill starts from (0 = left/bottom/bottom-left), as the renderer reads it.
    int fillOrigin() const { return m_fillOrigin; }
    void SetFillOrigin(int origin) { m_fillOrigin = origin; }
    bool fillClockwise() const { return m_fillClockwise; }
    void SetFillClockwise(bool on) { m_fillClockwise = on; }
    // Fit the sprite inside the rectangle keeping its aspect.
    bool preserveAspect() const { return m_preserveAspect; }
    void SetPreserveAspect(bool on) { m_preserveAspect = on; }

    void Describe(UIDrawItem& item) const override;

private:
    std::string m_sprite;
    Type m_type = Type::Simple;
    FillMethod m_fillMethod = FillMethod::Radial360;
    float m_fillAmount = 1.0f;
    int m_fillOrigin = 0;
    bool m_fillClockwise = true;
    bool m_preserveAspect = false;
};

} // namespace engine
