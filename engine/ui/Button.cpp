#include "engine/ui/Button.h"

#include "engine/core/Transform.h"

namespace engine {

bool Button::Press() {
    if (!IsInteractable()) {
        return false;
    }
    onClick.Raise();
    return true;
}

void Button::OnPointerDown(const PointerEventData& /*e*/) {
    if (!IsInteractable() || m_pressed) {
        return;
    }
    m_pressed = true;
    if (m_pressedScale != 1.0f) {
        m_restScale = transform().localScale();
        transform().SetLocalScale(m_restScale * m_pressedScale);
    }
}

void Button::OnPointerUp(const PointerEventData& /*e*/) {
    EndPress();
}

void Button::OnPointerClick(const PointerEventData& /*e*/) {
    Press();
}

void Button::OnDisable() {
    EndPress();
}

void Button::EndPress() {
    if (!m_pressed) {
        return;
    }
    m_pressed = false;
    if (m_pressedScale != 1.0f) {
        transform().SetLocalScale(m_restScale);
    }
}

} // namespace engine
