#pragma once
// Graphic — base of everything drawn on a canvas (Image, Text): a colour and whether the pointer
// can hit it. A graphic needs a RectTransform on its object (added on Awake when missing).
#include "engine/core/Color.h"
#include "engine/core/Component.h"

namespace engine {

class Canvas;
class RectTransform;
struct UIDrawItem;

class Graphic : public Component {
public:
    void Awake() override;

    Color color() const { return m_color; }
    void SetColor(Color c) { m_color = c; }
    // Keeps the colour, changes only its alpha.
    void SetAlpha(float a) { m_color.a = a; }
    // Whether the pointer hits this graphic (and so blocks what lies behind it).
    bool raycastTarget() const { return m_raycastTarget; }
    void SetRaycastTarget(bool on) { m_raycastTarget = on; }

    RectTransform* rectTransform() const;
    // Nearest enabled canvas on this object or above.
    Canvas* canvas() const;

    // Fills the kind-specific part of a draw item (sprite, text, fill).
    virtual void Describe(UIDrawItem& item) const = 0;

private:
    Color m_color = Color::White();
    bool m_raycastTarget = true;
};

} // namespace engine
