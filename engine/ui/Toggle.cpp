/*
 * Holds an on/off value and keeps the linked graphic's enabled state equal to it, whether the
 * value or the graphic is replaced.
 */
#include "engine/ui/Toggle.h"

#include "engine/ui/Graphic.h"

namespace engine {

void Toggle::SetIsOn(bool on) {
    if (on == m_isOn) {
        return;
    }
    // Value and graphic change before the event, so listeners already read the new state.
    SetIsOnWithoutNotify(on);
    onValueChanged.Raise(on);
}

void Toggle::SetIsOnWithoutNotify(bool on) {
    m_isOn = on;
    UpdateGraphic();
}

void Toggle::SetGraphic(Graphic* g) {
    m_graphic = g;
    UpdateGraphic();
}

void Toggle::UpdateGraphic() {
    if (Graphic* g = m_graphic.Get()) {
        g->SetEnabled(m_isOn);
    }
}

void Toggle::OnPointerClick(const PointerEventData& /*e*/) {
    if (IsInteractable()) {
        SetIsOn(!m_isOn);
    }
}

} // namespace engine
