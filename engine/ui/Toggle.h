#pragma once
// Toggle — an on/off control flipped by a click; its checkmark graphic is enabled while on.
#include "engine/core/Event.h"
#include "engine/core/Ref.h"
#include "engine/ui/Selectable.h"

namespace engine {

class Toggle : public Selectable {
public:
    Event<bool> onValueChanged;

    bool isOn() const { return m_isOn; }
    // Raises onValueChanged when the value changes.
    void SetIsOn(bool on);
    void SetIsOnWithoutNotify(bool on);
    Graphic* graphic() const { return m_graphic.Get(); }
    void SetGraphic(Graphic* g);

    std::uint32_t handledEvents() const override { return Click; }
    void OnPointerClick(const PointerEventData& e) override;

private:
    void UpdateGraphic();

    Ref<Graphic> m_graphic;
    bool m_isOn = true;
};

} // namespace engine
