#pragma once
// Button — raises onClick when pressed and released over the same button while interactable.
// Press() raises it directly (tutorials, bots) under the same conditions.
#include "engine/core/Event.h"
#include "engine/core/Vector3.h"
#include "engine/ui/Selectable.h"

namespace engine {

class Button : public Selectable {
public:
    Event<> onClick;

    // Raises onClick if the button is interactable; returns whether it did.
    bool Press();
    // True between an accepted press and its release.
    bool isPressed() const { return m_pressed; }
    // Scale applied to the transform while pressed (1 = no effect; 0.9 is a typical squeeze).
    float pressedScale() const { return m_pressedScale; }
    void SetPressedScale(float s) { m_pressedScale = s; }

    std::uint32_t handledEvents() const override { return Down | Up | Click; }
    void OnPointerDown(const PointerEventData& e) override;
    void OnPointerUp(const PointerEventData& e) override;
    void OnPointerClick(const PointerEventData& e) override;
    void OnDisable() override;

private:
    void EndPress();

    float m_pressedScale = 1.0f;
    Vector3 m_restScale = Vector3::One();
    bool m_pressed = false;
};

} // namespace engine
