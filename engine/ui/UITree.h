#pragma once
// UITree — one walk over every canvas: lays out the rectangles top-down and lists the visible
// graphics in draw order (back to front) with their combined group state, clip and sorting.
// Shared by the raycasters, the event system and the draw list. Only the draw list asks for the
// interface models too.
#include <array>
#include <vector>

#include "engine/core/Matrix4x4.h"
#include "engine/core/Vector2.h"
#include "engine/core/Vector3.h"
#include "engine/ui/Rect.h"

namespace engine {

class Canvas;
class GameObject;
class Graphic;
class GraphicRaycaster;
class MeshRenderer;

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
        // A model entry: graphic is null, model its renderer, matrix its object's world matrix
        // (screen pixels) and anchor the nearest object above with a RectTransform.
        const MeshRenderer* model = nullptr;
        Matrix4x4 matrix;
        const GameObject* anchor = nullptr;
    };

    // Every graphic on an active object under an enabled canvas, back to front.
    // With `models`, the enabled MeshRenderers below a rectangle come in between, in hierarchy
    // order.
    static std::vector<Entry> Collect(bool models = false);
    // The same, with `shown` (whose parent is active) and what is active under it walked as if
    // `shown` itself were active: what a window just closed would still draw.
    static std::vector<Entry> CollectAsShown(const GameObject& shown, bool models = false);
    // Whether a screen point lies on an entry (inside its quad and its clip).
    static bool Hits(const Entry& entry, Vector2 screenPoint);
    // Lays out every canvas (root transforms and rectangles); Collect does this too.
    static void Layout();

private:
    class Walker;
};

} // namespace engine
