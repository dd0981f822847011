/*
 * Keeps a value within two bounds and mirrors it in the anchors of the fill and handle. Value and
 * bound changes pass through Set, which clamps, stores, redraws and only then notifies, so
 * listeners see a finished state. Pointer input becomes a fraction of the track and takes the same
 * path.
 */
#include "engine/ui/Slider.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/ui/RectTransform.h"

namespace engine {

float Slider::Clamp(float v) const {
    if (std::isnan(v)) {
        v = m_min;
    }
    // The bounds may be given in either order, but std::clamp needs them sorted.
    const float lo = std::min(m_min, m_max);
    const float hi = std::max(m_min, m_max);
    v = std::clamp(v, lo, hi);
    // With bounds 0.2 and 2.7, a value of 2.7 rounds to 3 and is brought back to 2. The std::max
    // keeps the limits ordered when no whole number lies between the bounds.
    if (m_wholeNumbers) {
        v = std::round(v);
        // Rounding may step over a fractional bound.
        v = std::clamp(v, std::ceil(lo), std::max(std::ceil(lo), std::floor(hi)));
    }
    return v;
}

void Slider::Set(float v, bool notify) {
    const float next = Clamp(v);
    const bool changed = next != m_value;
    m_value = next;
    // Redrawn even when the value is unchanged, because a moved bound shifts its fraction.
    UpdateVisuals();
    if (changed && notify) {
        onValueChanged.Raise(m_value);
    }
}

void Slider::SetValue(float v) {
    Set(v, true);
}
void Slider::SetValueWithoutNotify(float v) {
    Set(v, false);
}

void Slider::SetMinValue(float v) {
    m_min = v;
    Set(m_value, true);
}

void Slider::SetMaxValue(float v) {
    m_max = v;
    Set(m_value, true);
}

void Slider::SetWholeNumbers(bool on) {
    m_wholeNumbers = on;
    Set(m_value, true);
}

float Slider::normalizedValue() const {
    if (m_max == m_min) {
        return 0.0f;
    }
    // Also holds for swapped bounds: 7 between 10 and 0 gives -3 / -10 = 0.3.
    return std::clamp((m_value - m_min) / (m_max - m_min), 0.0f, 1.0f);
}

void Slider::SetNormalizedValue(float t) {
    SetValue(m_min + (m_max - m_min) * std::clamp(t, 0.0f, 1.0f));
}

void Slider::SetDirection(Direction d) {
    m_direction = d;
    UpdateVisuals();
}

void Slider::SetFillRect(RectTransform* r) {
    m_fill = r;
    UpdateVisuals();
}

void Slider::SetHandleRect(RectTransform* r) {
    m_handle = r;
    UpdateVisuals();
}

void Slider::UpdateVisuals() {
    const float t = normalizedValue();
    const int axis = Vertical() ? 1 : 0;
    auto set = [axis](Vector2 v, float value) {
        (axis == 0 ? v.x : v.y) = value;
        return v;
    };
    if (RectTransform* fill = m_fill.Get()) {
        Vector2 mn = fill->anchorMin();
        Vector2 mx = fill->anchorMax();
        // At t = 0.3 a reversed fill spans 0.7..1, otherwise 0..0.3. Only the slider's axis
        // changes; the cross-axis anchors keep their values.
        if (Reversed()) {
            fill->SetAnchors(set(mn, 1.0f - t), set(mx, 1.0f));
        } else {
            fill->SetAnchors(set(mn, 0.0f), set(mx, t));
        }
    }
    if (RectTransform* handle = m_handle.Get()) {
        const float p = Reversed() ? 1.0f - t : t;
        handle->SetAnchors(set(handle->anchorMin(), p), set(handle->anchorMax(), p));
    }
}

void Slider::SetFromPointer(Vector2 screenPoint) {
    RectTransform* track = nullptr;
    if (RectTransform* fill = m_fill.Get()) {
        // The fill's parent is the track because the fill itself resizes with the value.
        track = fill->parentRect();
    }
    if (track == nullptr) {
        track = GetComponent<RectTransform>();
    }
    if (track == nullptr) {
        return;
    }
    const Rect r = track->ScreenRect();
    const float extent = Vertical() ? r.height : r.width;
    if (extent <= 0.0f) {
        return;
    }
    // On a track starting at x = 100 and 200 wide, a press at 150 gives 0.25, or 0.75 when
    // reversed. Presses beyond the ends clamp to them.
    float t = Vertical() ? (screenPoint.y - r.y) / r.height : (screenPoint.x - r.x) / r.width;
    t = std::clamp(t, 0.0f, 1.0f);
    SetNormalizedValue(Reversed() ? 1.0f - t : t);
}

void Slider::OnPointerDown(const PointerEventData& e) {
    if (IsInteractable()) {
        SetFromPointer(e.position);
    }
}

void Slider::OnDrag(const PointerEventData& e) {
    if (IsInteractable()) {
        SetFromPointer(e.position);
    }
}

} // namespace engine
