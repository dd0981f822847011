#pragma once
// Slider — a value between minValue and maxValue shown by a fill rectangle (and an optional
// handle) and set by pressing or dragging along the track (the fill's parent rectangle, or the
// slider's own). wholeNumbers rounds every value to an integer.
#include "engine/core/Event.h"
#include "engine/core/Ref.h"
#include "engine/ui/Selectable.h"

namespace engine {

class RectTransform;

class Slider : public Selectable {
public:
    enum class Direction { LeftToRight, RightToLeft, BottomToTop, TopToBottom };

    Event<float> onValueChanged;

    float minValue() const { return m_min; }
    float maxValue() const { return m_max; }
    // Changing a bound re-clamps the value (and notifies when that changes it).
    void SetMinValue(float v);
    void SetMaxValue(float v);
    bool wholeNumbers() const { return m_wholeNumbers; }
    void SetWholeNumbers(bool on);
    float value() const { return m_value; }
    // Clamped (and rounded with wholeNumbers); raises onValueChanged when the value changes.
    void SetValue(float v);
    void SetValueWithoutNotify(float v);
    // 0..1 position of the value between the bounds (0 when the bounds are equal).
    float normalizedValue() const;
    void SetNormalizedValue(float t);
    Direction direction() const { return m_direction; }
    void SetDirection(Direction d);

    RectTransform* fillRect() const { return m_fill.Get(); }
    void SetFillRect(RectTransform* r);
    RectTransform* handleRect() const { return m_handle.Get(); }
    void SetHandleRect(RectTransform* r);

    std::uint32_t handledEvents() const override { return Down | Drag; }
    void OnPointerDown(const PointerEventData& e) override;
    void OnDrag(const PointerEventData& e) override;

private:
    float Clamp(float v) const;
    void Set(float v, bool notify);
    void UpdateVisuals();
    void SetFromPointer(Vector2 screenPoint);
    bool Vertical() const {
        return m_direction == Direction::BottomToTop || m_direction == Direction::TopToBottom;
    }
    bool Reversed() const {
        return m_direction == Direction::RightToLeft || m_direction == Direction::TopToBottom;
    }

    Ref<RectTransform> m_fill;
    Ref<RectTransform> m_handle;
    Direction m_direction = Direction::LeftToRight;
    float m_min = 0.0f;
    float m_max = 1.0f;
    float m_value = 0.0f;
    bool m_wholeNumbers = false;
};

} // namespace engine
