#include "engine/ui/UIDrawList.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/UITree.h"

namespace engine {

std::vector<UIDrawItem> UIDrawList::Collect() {
    std::vector<UIDrawItem> items;
    for (const UITree::Entry& e : UITree::Collect()) {
        if (!e.drawn) {
            continue;
        }
        UIDrawItem item;
        item.color = e.graphic->color();
        item.color.a *= e.alpha;
        if (item.color.a <= 0.0f) {
            continue;
        }
        item.graphic = e.graphic;
        item.object = &e.graphic->gameObject();
        item.corners = e.corners;
        float x0 = e.corners[0].x, x1 = x0, y0 = e.corners[0].y, y1 = y0;
        for (const Vector2& p : e.corners) {
            x0 = std::min(x0, p.x);
            x1 = std::max(x1, p.x);
            y0 = std::min(y0, p.y);
            y1 = std::max(y1, p.y);
        }
        item.screenRect = Rect::MinMax(x0, y0, x1, y1);
        item.pixelScale = std::abs(e.graphic->transform().lossyScale().x);
        item.clipped = e.clipped;
        item.clipRect = e.clip;
        if (e.clipped) {
            const Rect overlap = Rect::Intersect(item.screenRect, e.clip);
            if (overlap.width <= 0.0f || overlap.height <= 0.0f) {
                continue;
            }
        }
        item.canvas = e.sortCanvas;
        item.overlay = e.sortCanvas->renderMode() == Canvas::RenderMode::ScreenSpaceOverlay;
        item.camera = e.sortCanvas->rootCanvas()->worldCamera();
        item.sortingLayer = e.sortCanvas->sortingLayerValue();
        item.sortingOrder = e.sortCanvas->sortingOrder();
        e.graphic->Describe(item);
        items.push_back(std::move(item));
    }
    return items;
}

} // namespace engine
