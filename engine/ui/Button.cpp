/*
 * Raises onClick for an interactable button and animates its local scale while it is held. Pointer
 * down starts a squash tween, and EndPress springs back to m_restScale, the scale found by the
 * first press. The m_pressed flag pairs the two, so an up without a down changes nothing.
 */
#include "engine/ui/Button.h"

#include "engine/core/Transform.h"
#include "engine/tween/Tweens.h"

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
        // A press during the spring back keeps the rest scale the first press found.
        if (m_squash.IsActive()) {
            m_squash.Kill();
        } else {
            m_restScale = transform().localScale();
        }
        // The width grows by half of what the height loses: a pressed scale of 0.9 gives 1.05
        // times the width and 0.9 times the height.
        const float wider = 1.0f + (1.0f - m_pressedScale) * 0.5f;
        const Vector3 squashed{m_restScale.x * wider, m_restScale.y * m_pressedScale, m_restScale.z};
        m_squash =
            Tweens::DoScale(transform(), squashed, kSquashSeconds).SetEase(Ease::OutQuad).SetUpdate(true);
    }
}

void Button::OnPointerUp(const PointerEventData& /*e*/) {
    EndPress();
}

void Button::OnPointerClick(const PointerEventData& /*e*/) {
    Press();
}

void Button::OnDisable() {
    if (m_squash.IsActive()) {
        m_squash.Kill();
        transform().SetLocalScale(m_restScale);
    }
    // Covers a button still held after its squash has finished, when no tween is active but the
    // scale is still the squashed one.
    if (m_pressed) {
        m_pressed = false;
        if (m_pressedScale != 1.0f) {
            transform().SetLocalScale(m_restScale);
        }
    }
}

void Button::EndPress() {
    if (!m_pressed) {
        return;
    }
    m_pressed = false;
    if (m_pressedScale != 1.0f) {
        // Replaces a squash still under way, so that two tweens never write the scale at once; on
        // a finished one it does nothing.
        m_squash.Kill();
        m_squash = Tweens::DoScale(transform(), m_restScale, kSpringSeconds)
                       .SetEase(Ease::OutBack, 3.0f)
                       .SetUpdate(true);
    }
}

} // namespace engine
