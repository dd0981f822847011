/*
 * Shrinks one rectangle step by step: boxes are handled widest first, and each one still
 * overlapping what is left replaces it with its largest remaining side strip. The result depends
 * on that order, since every cut works on the rectangle left by the cut before.
 */
#include "game/world/PenFreeArea.h"

#include <algorithm>

namespace game {

engine::Rect PenFreeArea::Carve(engine::Rect screen, std::vector<engine::Rect> boxes) {
    // Stable, so boxes of equal width are cut in the order the caller gave them.
    std::stable_sort(boxes.begin(), boxes.end(),
                     [](const engine::Rect& a, const engine::Rect& b) { return a.width > b.width; });
    engine::Rect free = screen;
    for (const engine::Rect& box : boxes) {
        // Strict comparisons: a box that only touches an edge cuts nothing.
        const bool meets = box.xMin() < free.xMax() && box.xMax() > free.xMin() && box.yMin() < free.yMax() &&
                           box.yMax() > free.yMin();
        if (!meets || box.width <= 0.0f || box.height <= 0.0f) {
            continue;
        }
        const engine::Rect options[] = {
            engine::Rect::MinMax(free.xMin(), box.yMax(), free.xMax(), free.yMax()), // what is above it
            engine::Rect::MinMax(free.xMin(), free.yMin(), free.xMax(), box.yMin()), // below it
            engine::Rect::MinMax(free.xMin(), free.yMin(), box.xMin(), free.yMax()), // left of it
            engine::Rect::MinMax(box.xMax(), free.yMin(), free.xMax(), free.yMax()), // right of it
        };
        const engine::Rect* best = nullptr;
        for (const engine::Rect& option : options) {
            // Both extents are tested because two negative ones would multiply to a positive area.
            // On a tie the earlier option stays. A bar over y 180..200 of a 100 x 200 screen
            // leaves only the strip below, 100 x 180.
            if (option.width > 0.0f && option.height > 0.0f &&
                (best == nullptr || option.width * option.height > best->width * best->height)) {
                best = &option;
            }
        }
        // The box covers all that was left, so the result is empty but keeps a position.
        if (best == nullptr) {
            return {free.x, free.y, 0.0f, 0.0f};
        }
        free = *best;
    }
    return free;
}

} // namespace game
