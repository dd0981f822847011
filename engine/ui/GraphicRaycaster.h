#pragma once
// GraphicRaycaster — makes the graphics of its canvas (and of nested canvases without a raycaster
// of their own) hittable by the pointer. Canvases without one are seen but never hit.
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Vector2.h"
#include "engine/ui/RaycastResult.h"

namespace engine {

class GraphicRaycaster : public Component {
public:
    // Appends, front to back, this raycaster's graphics under a screen point (pixels, origin bottom-left).
    void Raycast(Vector2 screenPoint, std::vector<RaycastResult>& results) const;
};

} // namespace engine
