/*
 * Picks from the shared interface tree the graphics that belong to this raycaster and lie under a
 * point, using the same tests as EventSystem::RaycastAll. It appends without clearing, so one
 * vector can gather hits from several raycasters.
 */
#include "engine/ui/GraphicRaycaster.h"

#include "engine/core/GameObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/UITree.h"

namespace engine {

void GraphicRaycaster::Raycast(Vector2 screenPoint, std::vector<RaycastResult>& results) const {
    if (!isActiveAndEnabled()) {
        return;
    }
    const auto entries = UITree::Collect();
    // Reversed because the entries run from back to front.
    for (auto it = entries.rbegin(); it != entries.rend(); ++it) {
        const UITree::Entry& e = *it;
        if (e.raycaster != this || !e.graphic->raycastTarget() || !e.blocksRaycasts ||
            !UITree::Hits(e, screenPoint)) {
            continue;
        }
        results.push_back({&e.graphic->gameObject(), e.graphic, e.sortCanvas, e.raycaster, screenPoint,
                           e.sortCanvas->sortingLayerValue(), e.sortCanvas->sortingOrder(), e.depth});
    }
}

} // namespace engine
