/*
 * Turns the entries of a UITree walk into self-contained draw items, keeping their order and
 * dropping what would not be seen. Items handles both graphics and models, taking screen bounds,
 * clip and alpha from the entry and sorting fields from its canvas; a graphic then adds its own
 * content through Describe. Collect also merges in the afterimages, while CollectAsShown narrows a
 * whole-interface walk to one object. IsInterfaceModel answers separately, by looking up the
 * hierarchy, whether a model belongs to the interface.
 */
#include "engine/ui/UIDrawList.h"

#include <algorithm>
#include <cmath>
#include <optional>

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/render/MeshRenderer.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UIAfterimage.h"
#include "engine/ui/UITree.h"

namespace engine {
namespace {

void Sort(UIDrawItem& item, const UITree::Entry& e) {
    item.canvas = e.sortCanvas;
    item.overlay = e.sortCanvas->renderMode() == Canvas::RenderMode::ScreenSpaceOverlay;
    // Layer and order come from the canvas the item sorts with, but the camera is taken from its
    // root canvas.
    item.camera = e.sortCanvas->rootCanvas()->worldCamera();
    item.sortingLayer = e.sortCanvas->sortingLayerValue();
    item.sortingOrder = e.sortCanvas->sortingOrder();
}

std::optional<UIDrawItem> ModelItem(const UITree::Entry& e) {
    if (e.alpha <= 0.0f) {
        return std::nullopt;
    }
    UIDrawItem item;
    item.kind = UIDrawItem::Kind::Model;
    item.model = e.model;
    item.object = &e.model->gameObject();
    item.anchor = e.anchor;
    item.modelMatrix = e.matrix;
    item.color = Color(1.0f, 1.0f, 1.0f, e.alpha);
    // Screen bounds of the mesh's box, so a renderer can skip what a mask hides.
    Vector3 lo, hi;
    // Relies on the walk, which makes model entries only for renderers that have a mesh.
    e.model->mesh->Bounds(lo, hi);
    float x0 = 0, x1 = 0, y0 = 0, y1 = 0;
    for (int i = 0; i < 8; ++i) {
        // The three bits of i pick low or high on each axis, giving all eight corners: i = 5 takes
        // hi.x, lo.y, hi.z.
        const Vector3 p = e.matrix.MultiplyPoint3x4(
            {(i & 1) != 0 ? hi.x : lo.x, (i & 2) != 0 ? hi.y : lo.y, (i & 4) != 0 ? hi.z : lo.z});
        // The first corner seeds the bounds; starting from 0 would stretch them to the screen's
        // origin.
        x0 = i == 0 ? p.x : std::min(x0, p.x);
        x1 = i == 0 ? p.x : std::max(x1, p.x);
        y0 = i == 0 ? p.y : std::min(y0, p.y);
        y1 = i == 0 ? p.y : std::max(y1, p.y);
    }
    item.screenRect = Rect::MinMax(x0, y0, x1, y1);
    item.corners = {Vector2{x0, y0}, Vector2{x0, y1}, Vector2{x1, y1}, Vector2{x1, y0}};
    item.pixelScale = std::abs(e.model->transform().lossyScale().x);
    item.clipped = e.clipped;
    item.clipRect = e.clip;
    if (e.clipped) {
        const Rect overlap = Rect::Intersect(item.screenRect, e.clip);
        // Merely touching the clip's edge leaves an overlap of zero width or height and counts as
        // outside.
        if (overlap.width <= 0.0f || overlap.height <= 0.0f) {
            return std::nullopt;
        }
    }
    Sort(item, e);
    return item;
}

} // namespace

bool UIDrawList::IsInterfaceModel(const GameObject& object) {
    return IsInterfaceModel(object, World::Get().ObjectsHolding<Canvas>());
}

bool UIDrawList::IsInterfaceModel(const GameObject& object, const std::vector<GameObject*>& canvases) {
    // Most models are in the world: when no canvas is above, say so without asking each object
    // above for its components.
    bool canvasAbove = false;
    // Starts at the parent, so a canvas on the object itself does not count.
    for (const Transform* t = object.transform().parent(); t != nullptr && !canvasAbove; t = t->parent()) {
        canvasAbove = std::find(canvases.begin(), canvases.end(), &t->gameObject()) != canvases.end();
    }
    if (!canvasAbove) {
        return false;
    }
    bool rectAbove = false;
    for (const Transform* t = object.transform().parent(); t != nullptr; t = t->parent()) {
        const GameObject& o = t->gameObject();
        // Updated before the canvas test, so a RectTransform on the canvas's own object is enough.
        // A rectangle found only above the nearest canvas does not count for that canvas, though
        // it does for one higher up.
        rectAbove = rectAbove || o.GetComponent<RectTransform>() != nullptr;
        if (rectAbove && o.GetComponent<Canvas>() != nullptr) {
            return true;
        }
    }
    return false;
}

std::vector<UIDrawItem> UIDrawList::Collect() {
    std::vector<UIDrawItem> items = Items(UITree::Collect(true));
    // Needs the items already in draw order, because each afterimage is inserted by its sort key.
    UIAfterimage::AppendTo(items);
    return items;
}

std::vector<UIDrawItem> UIDrawList::CollectAsShown(const GameObject& root) {
    std::vector<UIDrawItem> items = Items(UITree::CollectAsShown(root, true));
    // The walk covers the whole interface so that root gets its usual layout, clipping and
    // inherited alpha; only then is everything outside root removed. Root itself counts as under
    // root.
    const auto under = [&root](const GameObject* o) {
        for (const Transform* t = o != nullptr ? &o->transform() : nullptr; t != nullptr; t = t->parent()) {
            if (&t->gameObject() == &root) {
                return true;
            }
        }
        return false;
    };
    items.erase(
        std::remove_if(items.begin(), items.end(), [&](const UIDrawItem& i) { return !under(i.object); }),
        items.end());
    return items;
}

std::vector<UIDrawItem> UIDrawList::Items(const std::vector<UITree::Entry>& entries) {
    std::vector<UIDrawItem> items;
    for (const UITree::Entry& e : entries) {
        if (e.model != nullptr) {
            if (auto item = ModelItem(e)) {
                items.push_back(std::move(*item));
            }
            // Model entries have no graphic, so they must not reach the code below.
            continue;
        }
        if (!e.drawn) {
            continue;
        }
        UIDrawItem item;
        item.color = e.graphic->color();
        item.color.a *= e.alpha;
        // Tests the product, so a graphic vanishes if either its own colour or the groups above it
        // are at 0.
        if (item.color.a <= 0.0f) {
            continue;
        }
        item.graphic = e.graphic;
        item.object = &e.graphic->gameObject();
        item.corners = e.corners;
        // The corners may be rotated, so corners 0 and 2 need not be the extremes and all four are
        // compared.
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
        Sort(item, e);
        // Comes last, so Describe sees the common fields filled in and the work is spent only on
        // items that are kept.
        e.graphic->Describe(item);
        items.push_back(std::move(item));
    }
    return items;
}

} // namespace engine
