/*
 * Works out which part of the screen is left for the pen. The boxes of the visible graphics in the
 * three UI groups are collected recursively, the safe area is narrowed to the controls' column,
 * and PenFreeArea carves the boxes out of what remains.
 */
#include <algorithm>
#include <vector>

#include "engine/input/Screen.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "game/ui/main/UIMain.h"
#include "game/world/PenFreeArea.h"

namespace game {
namespace {

// Boxes of every visible graphic at or below object.
void CollectBoxes(const engine::GameObject& object, std::vector<engine::Rect>& boxes) {
    // Returning here skips the whole subtree, not just this object.
    if (!object.activeInHierarchy() || object.IsDestroying()) {
        return;
    }
    for (const engine::Graphic* graphic : object.GetComponents<engine::Graphic>()) {
        const auto* rect = object.GetComponent<engine::RectTransform>();
        // A nearly transparent graphic (alpha 0.05 or less) blocks nothing, but its children are
        // still visited.
        if (graphic->enabled() && graphic->color().a > 0.05f && rect != nullptr) {
            boxes.push_back(rect->ScreenRect());
        }
    }
    for (const engine::Transform* child : object.transform().children()) {
        CollectBoxes(child->gameObject(), boxes);
    }
}

} // namespace

// Use area only when this returns true: it stays untouched without a safe area, and otherwise may
// hold a rectangle of no size.
bool UIMain::GetPenFreeArea(engine::Rect& area) const {
    const engine::ScreenRect safe = engine::Screen::safeArea();
    if (safe.width <= 0.0f || safe.height <= 0.0f) {
        return false;
    }
    std::vector<engine::Rect> boxes;
    for (const auto* group : {&MainUI, &GameUI, &SharedUI}) {
        for (const auto& root : *group) {
            if (root) {
                CollectBoxes(*root, boxes);
            }
        }
    }
    engine::Rect bounds{safe.x, safe.y, safe.width, safe.height};
    if (const engine::RectTransform* column = penColumn.Get()) {
        // On a screen wider than the controls' column, the pen is what lies within it.
        const engine::Rect c = column->ScreenRect();
        const float x0 = std::max(bounds.x, c.x);
        const float x1 = std::min(bounds.x + bounds.width, c.x + c.width);
        // A safe area from 0 to 1600 and a column from 500 to 1100 give x 500, width 600. A column
        // that does not overlap is ignored.
        if (x1 > x0) {
            bounds = {x0, bounds.y, x1 - x0, bounds.height};
        }
    }
    area = PenFreeArea::Carve(bounds, std::move(boxes));
    return area.width > 0.0f && area.height > 0.0f;
}

} // namespace game
