#pragma once
// UITree — one walk over every canvas: lays out the rectangles top-down and lists the visible
// graphics in draw order (back to front) with their combined group state, clip and sorting.
// Shared by the raycasters, the event system and the draw list.
#include <array>
#include <vector>

#include "engine/core/Vector2.h"
#include "engine/core/Vector3.h"
#include "engine/ui/Rect.h"

namespace engine {

class Canvas;
class Graphic;
class GraphicRaycaster;

class UITree {
public:
    struct Entry {
        Graphic* graphic = nullptr;
        const Canvas* sortCanvas = nullptr;
        const GraphicRaycaster* raycaster = nullptr; // nearest on its canvas chain, or none
        std::array<Vector2, 4> corners{};            // screen pixels
        float alpha = 1.0f;                          // product of CanvasGroup alphas
        bool blocksRaycasts = true;
        bool drawn = true; // false for the graphic of a Mask that hides it
        bool clipped = false;
        Rect clip;
        int depth = 0;
    };

    // Every graphic on an active object under an enabled canvas, back to front.
    static std::vector<Entry> Collect();
    // Whether a screen point lies on an entry (inside its quad and its clip).
    static bool Hits(const Entry& entry, Vector2 screenPoint);
    // Lays out every canvas (root transforms and rectangles); Collect does this too.
    static void Layout();

private:
    class Walker;
};

} // namespace engine
