/*
 * Answers whether a control may react, evaluated afresh each call; groups are consulted last, only
 * if needed.
 */
#include "engine/ui/Selectable.h"

#include "engine/core/GameObject.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Graphic.h"

namespace engine {

bool Selectable::IsInteractable() const {
    return m_interactable && isActiveAndEnabled() && CanvasGroup::Combined(gameObject()).interactable;
}

} // namespace engine
