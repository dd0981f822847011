/*
 * Walks the object hierarchy from the roots down, laying out rectangles and, when asked,
 * collecting graphics and models in draw order. A Context carries the parent's rectangle, matrix,
 * alpha, clip and canvas batch down each branch, so a parent is finished before its children are
 * placed. Entries gather in one batch per separately sorting canvas; Finish sorts the batches and
 * joins them into one list. Layout runs the same walk without collecting, and Hits tests a point
 * against a collected entry.
 */
#include "engine/ui/UITree.h"

#include <algorithm>
#include <tuple>
#include <unordered_set>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/render/MeshRenderer.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/GraphicRaycaster.h"
#include "engine/ui/Mask.h"
#include "engine/ui/RectMask2D.h"
#include "engine/ui/RectTransform.h"

namespace engine {
namespace {

// What one separately sorting canvas holds, in walk order. Only whole batches are sorted, so
// parents stay behind their children within one.
struct Batch {
    const Canvas* canvas;
    int overlay;
    int layer;
    int order;
    // The batch's own index, which settles ties: of two canvases with equal overlay, layer and
    // order, the one walked later is in front.
    int sequence;
    std::vector<UITree::Entry> entries;
};

// State inherited from above. Walk takes it by value, so what an object changes reaches its
// descendants but not its siblings.
struct Context {
    // Index into m_batches rather than a pointer, since the vector reallocates as it grows; -1
    // means no canvas above yet.
    int batch = -1;
    const GraphicRaycaster* raycaster = nullptr;
    float alpha = 1.0f;
    bool blocks = true;
    bool clipped = false;
    Rect clip;
    bool hasParentRect = false; // the parent object carries a RectTransform
    Rect parentRect;
    Matrix4x4 parentMatrix = Matrix4x4::Identity();
    const GameObject* anchor = nullptr; // nearest object above with a RectTransform, under a canvas
    bool asShown = false;               // under the object walked as if it were shown
};

// Order is bottom-left, top-left, top-right, bottom-right in the rectangle's own space, the order
// UIDrawItem::corners expects.
std::array<Vector3, 4> Corners(const Matrix4x4& m, const Rect& r) {
    return {m.MultiplyPoint3x4({r.xMin(), r.yMin(), 0}), m.MultiplyPoint3x4({r.xMin(), r.yMax(), 0}),
            m.MultiplyPoint3x4({r.xMax(), r.yMax(), 0}), m.MultiplyPoint3x4({r.xMax(), r.yMin(), 0})};
}

Rect Bounds(const std::array<Vector3, 4>& c) {
    float x0 = c[0].x, x1 = c[0].x, y0 = c[0].y, y1 = c[0].y;
    for (const Vector3& p : c) {
        x0 = std::min(x0, p.x);
        x1 = std::max(x1, p.x);
        y0 = std::min(y0, p.y);
        y1 = std::max(y1, p.y);
    }
    return Rect::MinMax(x0, y0, x1, y1);
}

// Objects that hold a canvas or a rect, and everything above them. Outside a canvas the walk does
// nothing anywhere else, and skipping those branches spares it the pets' thousands of parts.
std::unordered_set<const GameObject*> InterfaceBranches() {
    std::unordered_set<const GameObject*> out;
    const auto add = [&out](const std::vector<GameObject*>& holders) {
        for (const GameObject* o : holders) {
            for (const Transform* t = &o->transform(); t != nullptr; t = t->parent()) {
                if (!out.insert(&t->gameObject()).second) {
                    break; // the rest of the way up is in already
                }
            }
        }
    };
    add(World::Get().ObjectsHolding<Canvas>());
    add(World::Get().ObjectsHolding<RectTransform>());
    return out;
}

// Positive when p lies left of the line from a to b, negative when right, 0 when on it. The size
// is twice the area of the triangle a, b, p.
float Cross(Vector2 a, Vector2 b, Vector2 p) {
    return (b.x - a.x) * (p.y - a.y) - (b.y - a.y) * (p.x - a.x);
}

} // namespace

class UITree::Walker {
public:
    // The branch set is built once here, so a walker serves a single walk; canvases or rectangles
    // added later would be missed.
    explicit Walker(bool collect, bool models = false, const GameObject* asShown = nullptr)
        : m_collect(collect), m_models(models), m_asShown(asShown), m_branches(InterfaceBranches()) {}

    void Walk(GameObject& o, Context ctx) {
        if (ctx.batch < 0 && !m_branches.contains(&o)) {
            return; // no canvas or rect at or below: nothing here to lay out or collect
        }
        bool active = o.activeInHierarchy();
        // The object to be shown is itself inactive, so its parent is asked instead. Everything
        // below it is then inactive in the hierarchy as well, and only each object's own switch
        // tells whether it would be seen.
        if (!active && &o == m_asShown) {
            const Transform* parent = o.transform().parent();
            active = parent == nullptr || parent->gameObject().activeInHierarchy();
        } else if (!active && ctx.asShown) {
            active = o.activeSelf();
        }
        if (!active || o.IsDestroying()) {
            return;
        }
        // Set after the activity test, which must still see whether an ancestor, not this object,
        // was the one being shown.
        ctx.asShown = ctx.asShown || &o == m_asShown;
        RectTransform* rt = o.GetComponent<RectTransform>();
        Canvas* canvas = o.GetComponent<Canvas>();
        if (canvas != nullptr && !canvas->enabled()) {
            return; // a disabled canvas hides everything it holds
        }
        // Top-down layout: the parent's rectangle and matrix come down the walk.
        const bool rootCanvas = canvas != nullptr && ctx.batch < 0;
        Rect own;
        if (rt != nullptr) {
            if (rootCanvas) {
                // Runs before the size and the local transform are read, so both reflect the
                // root's current placement.
                canvas->ApplyRootTransform();
                const Vector2 size = canvas->canvasSize();
                // The rectangle is relative to the pivot: size 800 by 600 with pivot (0.5, 0.5)
                // gives x -400, y -300, width 800, height 600.
                own = {-rt->pivot().x * size.x, -rt->pivot().y * size.y, size.x, size.y};
            } else {
                const Rect* parent = ctx.hasParentRect ? &ctx.parentRect : nullptr;
                rt->AdoptExternalMove(parent);
                // The local position has to be written before the matrix below reads it; otherwise
                // this object and all its children would be placed by the old layout.
                rt->WriteLocalPosition(parent != nullptr ? rt->AnchorReferenceIn(*parent) : Vector2{});
                own = rt->RectIn(parent);
            }
        }
        const Transform& t = o.transform();
        // Built from the matrix handed down the walk, so it contains the positions just written
        // above.
        const Matrix4x4 world =
            ctx.parentMatrix * Matrix4x4::TRS(t.localPosition(), t.localRotation(), t.localScale());
        if (canvas != nullptr) {
            // A nested canvas without overrideSorting opens no batch: its graphics join the batch
            // of the canvas above and sort with that one.
            if (ctx.batch < 0 || canvas->overrideSorting()) {
                ctx.batch = static_cast<int>(m_batches.size());
                m_batches.push_back({canvas,
                                     canvas->renderMode() == Canvas::RenderMode::ScreenSpaceOverlay ? 1 : 0,
                                     canvas->sortingLayerValue(),
                                     canvas->sortingOrder(),
                                     ctx.batch,
                                     {}});
            }
            // Without an enabled raycaster of its own, a nested canvas keeps the one inherited
            // from above.
            if (auto* r = o.GetComponent<GraphicRaycaster>(); r != nullptr && r->enabled()) {
                ctx.raycaster = r;
            }
        }
        if (m_collect) {
            // Groups count even above the canvas, as CanvasGroup::Combined does for controls.
            for (CanvasGroup* g : o.GetComponents<CanvasGroup>()) {
                if (!g->enabled()) {
                    continue;
                }
                // With 0.5 inherited, a group of alpha 0.4 gives 0.2, or 0.4 if it ignores its
                // parents. Once an outer group stops blocking raycasts, only a group that ignores
                // its parents can turn blocking on again.
                if (g->ignoreParentGroups()) {
                    ctx.alpha = g->alpha();
                    ctx.blocks = g->blocksRaycasts();
                } else {
                    ctx.alpha *= g->alpha();
                    ctx.blocks = ctx.blocks && g->blocksRaycasts();
                }
            }
            if (rt != nullptr && ctx.batch >= 0) {
                auto* mask2d = o.GetComponent<RectMask2D>();
                auto* mask = o.GetComponent<Mask>();
                const bool masking =
                    (mask2d != nullptr && mask2d->enabled()) || (mask != nullptr && mask->enabled());
                // A hidden mask graphic is still collected, with drawn false: UIDrawList skips it,
                // but the entry and its area remain for other users of the list.
                const bool drawn = mask == nullptr || !mask->enabled() || mask->showMaskGraphic();
                if (masking) {
                    // The clip is the upright box around the mask, so a rotated mask clips to its
                    // bounds and not to its slanted edges.
                    const Rect r = Bounds(Corners(world, own));
                    ctx.clip = ctx.clipped ? Rect::Intersect(ctx.clip, r) : r;
                    // Set before the entries are made, so a masking object's own graphics are
                    // clipped too. Nested masks only ever narrow the clip.
                    ctx.clipped = true;
                }
                const auto c = Corners(world, own);
                for (Graphic* g : o.GetComponents<Graphic>()) {
                    if (!g->enabled()) {
                        continue;
                    }
                    UITree::Entry e;
                    e.graphic = g;
                    e.sortCanvas = m_batches[static_cast<std::size_t>(ctx.batch)].canvas;
                    e.raycaster = ctx.raycaster;
                    for (std::size_t i = 0; i < 4; ++i) {
                        e.corners[i] = {c[i].x, c[i].y};
                    }
                    e.alpha = ctx.alpha;
                    e.blocksRaycasts = ctx.blocks;
                    e.drawn = drawn;
                    e.clipped = ctx.clipped;
                    e.clip = ctx.clip;
                    m_batches[static_cast<std::size_t>(ctx.batch)].entries.push_back(e);
                }
            }
            // The anchor here is still the one from above, as this object's own rectangle takes
            // over only after its models are collected. A renderer with no rectangle between it
            // and the canvas is therefore left out.
            if (m_models && ctx.anchor != nullptr && ctx.batch >= 0) {
                for (MeshRenderer* m : o.GetComponents<MeshRenderer>()) {
                    if (!m->enabled() || !m->mesh) {
                        continue;
                    }
                    UITree::Entry e;
                    e.model = m;
                    e.matrix = world;
                    e.anchor = ctx.anchor;
                    e.sortCanvas = m_batches[static_cast<std::size_t>(ctx.batch)].canvas;
                    e.alpha = ctx.alpha;
                    // Models are there to be seen only and never stop a raycast.
                    e.blocksRaycasts = false;
                    e.clipped = ctx.clipped;
                    e.clip = ctx.clip;
                    m_batches[static_cast<std::size_t>(ctx.batch)].entries.push_back(e);
                }
            }
        }
        if (rt != nullptr && ctx.batch >= 0) {
            ctx.anchor = &o;
        }
        // Overwritten at every level: a plain object in between breaks the chain, and a
        // RectTransform below it is laid out with no parent rectangle. The matrix still carries on
        // through it.
        ctx.hasParentRect = rt != nullptr;
        ctx.parentRect = own;
        ctx.parentMatrix = world;
        // Copy: layout never reparents, but a defensive copy keeps iteration safe.
        const auto children = o.transform().children();
        for (Transform* child : children) {
            Walk(child->gameObject(), ctx);
        }
    }

    std::vector<UITree::Entry> Finish() {
        // Overlay is 1 and camera canvases are 0, so overlays end up last, which is in front; then
        // layer, order and walk order decide.
        std::stable_sort(m_batches.begin(), m_batches.end(), [](const Batch& a, const Batch& b) {
            return std::tie(a.overlay, a.layer, a.order, a.sequence) <
                   std::tie(b.overlay, b.layer, b.order, b.sequence);
        });
        std::vector<UITree::Entry> out;
        for (Batch& b : m_batches) {
            for (UITree::Entry& e : b.entries) {
                // Depth is the entry's index in the finished list, so a larger depth is nearer the
                // viewer.
                e.depth = static_cast<int>(out.size());
                out.push_back(e);
            }
        }
        return out;
    }

private:
    bool m_collect;
    bool m_models;
    const GameObject* m_asShown;
    std::unordered_set<const GameObject*> m_branches;
    std::vector<Batch> m_batches;
};

std::vector<UITree::Entry> UITree::Collect(bool models) {
    Walker walker(true, models);
    // Each root starts with a fresh Context: no batch, no clip, full alpha and the identity
    // matrix.
    for (GameObject* root : World::Get().RootObjects()) {
        walker.Walk(*root, {});
    }
    return walker.Finish();
}

std::vector<UITree::Entry> UITree::CollectAsShown(const GameObject& shown, bool models) {
    // Inactive objects outside `shown` are still skipped, and the active interface around it is
    // collected too; UIDrawList filters that out.
    Walker walker(true, models, &shown);
    for (GameObject* root : World::Get().RootObjects()) {
        walker.Walk(*root, {});
    }
    return walker.Finish();
}

void UITree::Layout() {
    // Nothing is collected, yet batches are still opened, because the walk uses them to tell a
    // root canvas from a nested one.
    Walker walker(false);
    for (GameObject* root : World::Get().RootObjects()) {
        walker.Walk(*root, {});
    }
}

bool UITree::Hits(const Entry& e, Vector2 p) {
    // Tested first, so the part of a graphic cut off by a mask cannot be hit.
    if (e.clipped && !e.clip.Contains(p)) {
        return false;
    }
    // Inside the convex quad when p is on the same side of all four edges (either winding).
    bool anyPositive = false;
    bool anyNegative = false;
    for (std::size_t i = 0; i < 4; ++i) {
        const float c = Cross(e.corners[i], e.corners[(i + 1) % 4], p);
        // A cross of 0 sets neither flag, so a point exactly on an edge counts as inside.
        anyPositive = anyPositive || c > 0.0f;
        anyNegative = anyNegative || c < 0.0f;
    }
    if (anyPositive && anyNegative) {
        return false;
    }
    // A quad collapsed to a line or a point (scale 0) covers nothing.
    const Vector2 a = e.corners[0], b = e.corners[1], c = e.corners[2];
    // For a quad shrunk to a point every cross above is 0, so the sign test alone would accept any
    // p. A 10 by 20 rectangle gives 200 here.
    const float area = std::abs(Cross(a, b, c));
    return area > 1e-6f;
}

} // namespace engine
