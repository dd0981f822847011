#pragma once
// CanvasGroup — fades and gates a whole subtree: alpha multiplies the colour alpha of every graphic
// below, interactable=false disables every control below, blocksRaycasts=false lets the pointer
// pass through. Groups multiply down the hierarchy unless one ignores its parents.
#include "engine/core/Component.h"

namespace engine {

class CanvasGroup : public Component {
public:
    float alpha() const { return m_alpha; }
    // Clamped to 0..1.
    void SetAlpha(float a);
    bool interactable() const { return m_interactable; }
    void SetInteractable(bool on) { m_interactable = on; }
    bool blocksRaycasts() const { return m_blocksRaycasts; }
    void SetBlocksRaycasts(bool on) { m_blocksRaycasts = on; }
    bool ignoreParentGroups() const { return m_ignoreParentGroups; }
    void SetIgnoreParentGroups(bool on) { m_ignoreParentGroups = on; }

    // Combined state of the enabled groups on `object` and its ancestors.
    struct State {
        float alpha = 1.0f;
        bool interactable = true;
        bool blocksRaycasts = true;
    };
    static State Combined(const GameObject& object);

private:
    float m_alpha = 1.0f;
    bool m_interactable = true;
    bool m_blocksRaycasts = true;
    bool m_ignoreParentGroups = false;
};

} // namespace engine
