#pragma once
// Button — raises onClick when pressed and released over the same button while interactable.
// Press() raises it directly (tutorials, bots) under the same conditions. With a pressed scale
// below 1 a press squashes the button (shorter by that factor, a little wider) and the release
// springs it back past its size to rest, on unscaled tweens (a paused game still answers).
#include "engine/core/Event.h"
#include "engine/core/Vector3.h"
#include "engine/tween/Tween.h"
#include "engine/ui/Selectable.h"

namespace engine {

class Button : public Selectable {
public:
    Event<> onClick;

    // Raises onClick if the button is interactable; returns whether it did.
    bool Press();
    // True between an accepted press and its release.
    bool isPressed() const { return m_pressed; }
    // Seconds of the squash and of the spring back.
    static constexpr float kSquashSeconds = 0.06f;
    static constexpr float kSpringSeconds = 0.22f;

    // Height of the button while pressed, as a share of its rest height (1 = no effect; 0.9 is
    // a typical squeeze); the width grows by half as much.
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
    Tween m_squash;
    bool m_pressed = false;
};

} // namespace engine
