#pragma once
// Selectable — base of the controls (Button, Toggle, Slider): an interactable switch that the
// enclosing CanvasGroups can veto, and an optional target graphic that shows the control.
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/PointerHandler.h"

namespace engine {

class Selectable : public Component, public PointerHandler {
public:
    bool interactable() const { return m_interactable; }
    void SetInteractable(bool on) { m_interactable = on; }
    // Enabled, on an active object, interactable itself and under no non-interactable group.
    bool IsInteractable() const;

    Graphic* targetGraphic() const { return m_targetGraphic.Get(); }
    void SetTargetGraphic(Graphic* g) { m_targetGraphic = g; }

private:
    bool m_interactable = true;
    Ref<Graphic> m_targetGraphic;
};

} // namespace engine
