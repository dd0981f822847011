/*
 * Gathers the effect of the groups above an object in one upward walk: alphas multiply, so 0.5
 * under 0.5 gives 0.25, and a flag stays true only if every enabled group allows it.
 */
#include "engine/ui/CanvasGroup.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"

namespace engine {

void CanvasGroup::SetAlpha(float a) {
    m_alpha = std::clamp(a, 0.0f, 1.0f);
}

CanvasGroup::State CanvasGroup::Combined(const GameObject& object) {
    State s;
    for (const Transform* t = &object.transform(); t != nullptr; t = t->parent()) {
        bool stop = false;
        for (CanvasGroup* g : t->gameObject().GetComponents<CanvasGroup>()) {
            if (!g->enabled()) {
                continue;
            }
            s.alpha *= g->m_alpha;
            s.interactable = s.interactable && g->m_interactable;
            s.blocksRaycasts = s.blocksRaycasts && g->m_blocksRaycasts;
            // Only noted here, so the remaining groups on this same object still count before the
            // walk ends.
            stop = stop || g->m_ignoreParentGroups;
        }
        if (stop) {
            break;
        }
    }
    return s;
}

} // namespace engine
