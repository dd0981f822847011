/*
 * Keeps copies of a window's draw items and replays them into later frames' draw lists, fading all
 * of them and scaling some toward a point. Start strips the copies of pointers into the live
 * interface and stores them with a start time; AppendTo works out each one's look for the current
 * moment and inserts it into the caller's list by canvas order. Both go through one shared list
 * and drop finished entries from it as they run. Progress alone decides whether an entry is
 * finished, so drawing, counting and dropping agree.
 */
#include "engine/ui/UIAfterimage.h"

#include <algorithm>
#include <tuple>
#include <utility>

#include "engine/core/GameObject.h"
#include "engine/core/Quaternion.h"
#include "engine/core/Ref.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/render/MeshRenderer.h"

namespace engine {
namespace {

// The four vectors run in parallel: index i means the same item in each, so Start must push to all
// of them for every item.
struct Afterimage {
    std::vector<UIDrawItem> items;
    std::vector<bool> shrinks;
    // A model item's renderer and anchor, looked up again each frame (either may be destroyed).
    std::vector<Ref<MeshRenderer>> models;
    std::vector<Ref<GameObject>> anchors;
    Vector2 centre;
    double start = 0.0;
    float seconds = 0.0f;
    float endScale = 1.0f;
};

std::vector<Afterimage>& Showing() {
    static std::vector<Afterimage> showing;
    return showing;
}

// The root counts as being under itself; a null object is under nothing.
bool Under(const GameObject* object, const GameObject* root) {
    for (const Transform* t = object != nullptr ? &object->transform() : nullptr; t != nullptr;
         t = t->parent()) {
        if (&t->gameObject() == root) {
            return true;
        }
    }
    return false;
}

// Where an afterimage's share of `t` (0..1) has got to; past the end or before the start (the clock
// was reset) it is done.
bool Progress(const Afterimage& a, double now, float& t) {
    const double elapsed = now - a.start;
    // The test on seconds also keeps the division below from dividing by zero. On false, t is left
    // as it was.
    if (a.seconds <= 0.0f || elapsed < 0.0 || elapsed >= static_cast<double>(a.seconds)) {
        return false;
    }
    t = static_cast<float>(elapsed / static_cast<double>(a.seconds));
    return true;
}

Vector2 Toward(Vector2 p, Vector2 centre, float scale) {
    return centre + (p - centre) * scale;
}

// Drops the afterimages that are done, whether or not they were ever drawn.
void DropFinished(std::vector<Afterimage>& showing, double now) {
    float t = 0.0f;
    showing.erase(std::remove_if(showing.begin(), showing.end(),
                                 [&](const Afterimage& a) { return !Progress(a, now, t); }),
                  showing.end());
}

// Tuples compare left to right: camera-drawn items come before overlay ones, then layer decides,
// then order.
auto SortKey(const UIDrawItem& item) {
    return std::make_tuple(item.overlay ? 1 : 0, item.sortingLayer, item.sortingOrder);
}

} // namespace

void UIAfterimage::Start(std::vector<UIDrawItem> items, const GameObject* shrinking, Vector2 centre,
                         float seconds, float endScale) {
    Afterimage a;
    for (UIDrawItem& item : items) {
        // Must be worked out before item.object is cleared below.
        a.shrinks.push_back(shrinking != nullptr && Under(item.object, shrinking));
        const bool model = item.kind == UIDrawItem::Kind::Model && item.model != nullptr;
        // Items that are not models get null refs, which keeps the indices aligned.
        a.models.emplace_back(model ? const_cast<MeshRenderer*>(item.model) : nullptr);
        a.anchors.emplace_back(model ? const_cast<GameObject*>(item.anchor) : nullptr);
        // Nothing of the live interface is kept: these pointers go stale once the frame ends.
        item.model = nullptr;
        item.anchor = nullptr;
        item.graphic = nullptr;
        item.object = nullptr;
        // Sorting still works without the canvas, since SortKey reads only values held in the
        // item.
        item.canvas = nullptr;
        a.items.push_back(std::move(item));
    }
    if (a.items.empty() || seconds <= 0.0f) {
        return;
    }
    a.centre = centre;
    a.start = Time::unscaledTime();
    a.seconds = seconds;
    a.endScale = endScale;
    // Without a window nothing draws them: starting one is also where the old ones end.
    DropFinished(Showing(), a.start);
    Showing().push_back(std::move(a));
}

void UIAfterimage::AppendTo(std::vector<UIDrawItem>& items) {
    std::vector<Afterimage>& showing = Showing();
    const double now = Time::unscaledTime();
    float t = 0.0f;
    DropFinished(showing, now);
    for (const Afterimage& a : showing) {
        // The result can be ignored: DropFinished has just removed all finished entries for this
        // same now, so t is set on every pass.
        Progress(a, now, t);
        // Shrinks quickly at first and fades evenly.
        const float out = 1.0f - (1.0f - t) * (1.0f - t);
        // Halfway through (t = 0.5) with endScale 0.5, out is 0.75, scale 0.625 and alpha 0.5.
        const float scale = 1.0f + (a.endScale - 1.0f) * out;
        const float alpha = 1.0f - t;
        std::vector<UIDrawItem> look;
        look.reserve(a.items.size());
        for (std::size_t i = 0; i < a.items.size(); ++i) {
            // Works on a copy, so each frame starts from the stored look and neither fade nor
            // scale builds up from frame to frame.
            UIDrawItem item = a.items[i];
            if (item.kind == UIDrawItem::Kind::Model) {
                item.model = a.models[i].Get();
                item.anchor = a.anchors[i].Get();
                if (item.model == nullptr || item.anchor == nullptr) {
                    continue;
                }
            }
            item.color.a *= alpha;
            if (a.shrinks[i]) {
                for (Vector2& corner : item.corners) {
                    corner = Toward(corner, a.centre, scale);
                }
                const Vector2 lo = Toward({item.screenRect.xMin(), item.screenRect.yMin()}, a.centre, scale);
                const Vector2 hi = Toward({item.screenRect.xMax(), item.screenRect.yMax()}, a.centre, scale);
                item.screenRect = Rect::MinMax(lo.x, lo.y, hi.x, hi.y);
                // The clip shrinks about the same point, so the mask keeps cutting the item at the
                // same place in its picture.
                if (item.clipped) {
                    const Vector2 clo = Toward({item.clipRect.xMin(), item.clipRect.yMin()}, a.centre, scale);
                    const Vector2 chi = Toward({item.clipRect.xMax(), item.clipRect.yMax()}, a.centre, scale);
                    item.clipRect = Rect::MinMax(clo.x, clo.y, chi.x, chi.y);
                }
                item.pixelScale *= scale;
                // The matrix form of Toward: with centre x 100 and scale 0.5 the translation is
                // 50, so x 200 lands on 150. Depth scales about zero.
                item.modelMatrix =
                    Matrix4x4::TRS({a.centre.x * (1.0f - scale), a.centre.y * (1.0f - scale), 0.0f},
                                   Quaternion::Identity(), {scale, scale, scale}) *
                    item.modelMatrix;
            }
            look.push_back(std::move(item));
        }
        if (look.empty()) {
            continue;
        }
        // Over everything of its own canvas order, under what sorts above it.
        const auto key = SortKey(look.front());
        // Relies on items being in ascending key order. For orders 0, 0, 1 and a key of order 0 in
        // the same layer, the block lands before the 1; a later afterimage with an equal key lands
        // over an earlier one.
        const auto at = std::find_if(items.begin(), items.end(),
                                     [&key](const UIDrawItem& item) { return SortKey(item) > key; });
        items.insert(at, std::make_move_iterator(look.begin()), std::make_move_iterator(look.end()));
    }
}

std::size_t UIAfterimage::Count() {
    const double now = Time::unscaledTime();
    float t = 0.0f;
    // Only counts: finished entries stay in the list, so Held can be larger.
    return static_cast<std::size_t>(std::count_if(Showing().begin(), Showing().end(),
                                                  [&](const Afterimage& a) { return Progress(a, now, t); }));
}

std::size_t UIAfterimage::Held() {
    return Showing().size();
}

void UIAfterimage::Clear() {
    Showing().clear();
}

} // namespace engine
