/*
 * Converts anchors, pivot, size and anchored position into the transform's local position, and
 * reads moves made directly on the transform back into the anchored position. Each write records
 * the position, reference point and parent it used; AdoptExternalMove compares the transform with
 * that record, so a layout pass adopts before it writes. Sizes are computed through the parents on
 * demand, and layout runs from parent to child because each reference point depends on the
 * parent's rectangle. A root canvas is placed by Canvas instead.
 */
#include "engine/ui/RectTransform.h"

#include <algorithm>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/ui/Canvas.h"

namespace engine {

void RectTransform::Awake() {
    // The first write replaces the transform's local x and y. If a setter has already placed it,
    // writing again could overwrite a move made since.
    if (!m_written) {
        WriteLocalPosition();
    }
}

Canvas* RectTransform::DrivingCanvas() const {
    Canvas* canvas = GetComponent<Canvas>();
    return canvas != nullptr && canvas->isRootCanvas() ? canvas : nullptr;
}

RectTransform* RectTransform::parentRect() const {
    Transform* parent = transform().parent();
    return parent != nullptr ? parent->gameObject().GetComponent<RectTransform>() : nullptr;
}

Rect RectTransform::RectIn(const Rect* parent) const {
    Vector2 size = m_sizeDelta;
    if (parent != nullptr) {
        // Anchors that coincide add nothing, so sizeDelta is the size itself. With anchors 0 to 1
        // in a parent 200 wide, sizeDelta -20 gives 180, and pivot 0.5 puts the left edge at -90.
        size = size + Vector2::Scale(parent->size(), m_anchorMax - m_anchorMin);
    }
    return {-m_pivot.x * size.x, -m_pivot.y * size.y, size.x, size.y};
}

Rect RectTransform::rect() const {
    if (Canvas* canvas = DrivingCanvas()) {
        const Vector2 size = canvas->canvasSize();
        return {-m_pivot.x * size.x, -m_pivot.y * size.y, size.x, size.y};
    }
    // Recursion ends at a root canvas or at an object whose direct parent has no RectTransform.
    if (RectTransform* parent = parentRect()) {
        const Rect pr = parent->rect();
        return RectIn(&pr);
    }
    return RectIn(nullptr);
}

Vector2 RectTransform::AnchorReferenceIn(const Rect& pr) const {
    const Vector2 a = m_anchorMin + Vector2::Scale(m_anchorMax - m_anchorMin, m_pivot);
    // The parent's rectangle is relative to its own pivot: with x -100 and width 200, an anchor at
    // 1 lies at 100.
    return {pr.x + pr.width * a.x, pr.y + pr.height * a.y};
}

Vector2 RectTransform::AnchorReference() const {
    RectTransform* parent = parentRect();
    return parent != nullptr ? AnchorReferenceIn(parent->rect()) : Vector2{};
}

void RectTransform::AdoptExternalMove() const {
    if (!m_written || DrivingCanvas() != nullptr) {
        return;
    }
    RectTransform* parent = parentRect();
    const Rect pr = parent != nullptr ? parent->rect() : Rect{};
    AdoptExternalMove(parent != nullptr ? &pr : nullptr);
}

void RectTransform::AdoptExternalMove(const Rect* parent) const {
    if (!m_written) {
        return;
    }
    const Vector3 lp = transform().localPosition();
    if (transform().parent() != m_writtenParent) {
        // Re-parented: the local position is now relative to the new parent's rectangle.
        m_writtenReference = parent != nullptr ? AnchorReferenceIn(*parent) : Vector2{};
        m_writtenParent = transform().parent();
        m_anchoredPosition = Vector2(lp.x, lp.y) - m_writtenReference;
        m_writtenLocal = {lp.x, lp.y};
    } else if (lp.x != m_writtenLocal.x || lp.y != m_writtenLocal.y) {
        // Measured from the reference of the last write, because the parent may have been resized
        // since. Written at 120 from reference 100, then moved to 150, it becomes 50.
        m_anchoredPosition = Vector2(lp.x, lp.y) - m_writtenReference;
        m_writtenLocal = {lp.x, lp.y};
    }
}

void RectTransform::WriteLocalPosition() {
    if (Canvas* canvas = DrivingCanvas()) {
        canvas->ApplyRootTransform();
        // The canvas owns this position. Clearing the flag keeps it from being adopted as an
        // outside move if the canvas is later nested.
        m_written = false;
        return;
    }
    WriteLocalPosition(AnchorReference());
}

void RectTransform::WriteLocalPosition(Vector2 reference) {
    const Vector2 local = reference + m_anchoredPosition;
    const Vector3 lp = transform().localPosition();
    // Layout sets only x and y; z stays as the caller left it.
    transform().SetLocalPosition({local.x, local.y, lp.z});
    m_writtenLocal = local;
    m_writtenReference = reference;
    m_writtenParent = transform().parent();
    m_written = true;
}

void RectTransform::ApplyLayoutRecursive() {
    AdoptExternalMove();
    WriteLocalPosition();
    // The walk stops at a child without a RectTransform, so rectangles below such a child are not
    // reached from here.
    for (Transform* child : transform().children()) {
        if (auto* rt = child->gameObject().GetComponent<RectTransform>()) {
            rt->ApplyLayoutRecursive();
        }
    }
}

void RectTransform::RefreshLayout() {
    ApplyLayoutRecursive();
}

void RectTransform::RefreshAncestors() const {
    std::vector<RectTransform*> chain;
    for (Transform* t = &transform(); t != nullptr; t = t->parent()) {
        if (auto* rt = t->gameObject().GetComponent<RectTransform>()) {
            chain.push_back(rt);
        }
    }
    // Goes from the top down, since each reference point needs the rectangles above it; siblings
    // are left alone.
    for (auto it = chain.rbegin(); it != chain.rend(); ++it) {
        (*it)->AdoptExternalMove();
        (*it)->WriteLocalPosition();
    }
}

Vector2 RectTransform::anchoredPosition() const {
    AdoptExternalMove();
    return m_anchoredPosition;
}

void RectTransform::SetAnchorMin(Vector2 v) {
    // Adopts while the old anchors still stand: after a re-parenting, the reference is worked out
    // from them.
    AdoptExternalMove();
    m_anchorMin = v;
    ApplyLayoutRecursive();
}

void RectTransform::SetAnchorMax(Vector2 v) {
    AdoptExternalMove();
    m_anchorMax = v;
    ApplyLayoutRecursive();
}

void RectTransform::SetAnchors(Vector2 min, Vector2 max) {
    AdoptExternalMove();
    m_anchorMin = min;
    m_anchorMax = max;
    ApplyLayoutRecursive();
}

void RectTransform::SetPivot(Vector2 v) {
    AdoptExternalMove();
    // The anchored position is kept, so the rectangle itself shifts: at width 100 with coinciding
    // anchors, pivot 0 to 1 moves it 100 to the left.
    m_pivot = v;
    ApplyLayoutRecursive();
}

void RectTransform::SetAnchoredPosition(Vector2 v) {
    // Needs no adoption, as the new value replaces any outside move. Children keep their local
    // positions because the size is unchanged.
    m_anchoredPosition = v;
    WriteLocalPosition();
}

void RectTransform::SetSizeDelta(Vector2 v) {
    AdoptExternalMove();
    m_sizeDelta = v;
    ApplyLayoutRecursive();
}

Vector2 RectTransform::offsetMin() const {
    return anchoredPosition() - Vector2::Scale(m_sizeDelta, m_pivot);
}

Vector2 RectTransform::offsetMax() const {
    return anchoredPosition() + Vector2::Scale(m_sizeDelta, Vector2::One() - m_pivot);
}

void RectTransform::SetOffsetMin(Vector2 v) {
    // Keeps the opposite corner fixed, and offsetMin() adopts outside moves first. Size 100, pivot
    // 0.5, position 0 runs from -50 to 50; setting -30 gives size 80 and position 10, still ending
    // at 50.
    const Vector2 offset = v - offsetMin();
    m_sizeDelta -= offset;
    m_anchoredPosition += Vector2::Scale(offset, Vector2::One() - m_pivot);
    ApplyLayoutRecursive();
}

void RectTransform::SetOffsetMax(Vector2 v) {
    const Vector2 offset = v - offsetMax();
    m_sizeDelta += offset;
    // The mirror case: growth is shared out by the pivot so that offsetMin stays put.
    m_anchoredPosition += Vector2::Scale(offset, m_pivot);
    ApplyLayoutRecursive();
}

void RectTransform::SetSizeWithCurrentAnchors(Axis axis, float size) {
    AdoptExternalMove();
    const RectTransform* parent = parentRect();
    const Vector2 ps = parent != nullptr ? parent->rect().size() : Vector2{};
    if (axis == Axis::Horizontal) {
        // Takes off what the anchors already contribute: 150 in a parent 200 wide with anchors 0
        // to 0.5 leaves 50.
        m_sizeDelta.x = size - ps.x * (m_anchorMax.x - m_anchorMin.x);
    } else {
        m_sizeDelta.y = size - ps.y * (m_anchorMax.y - m_anchorMin.y);
    }
    ApplyLayoutRecursive();
}

void RectTransform::StretchToParent() {
    m_anchorMin = {0, 0};
    m_anchorMax = {1, 1};
    m_sizeDelta = {0, 0};
    m_anchoredPosition = {0, 0};
    ApplyLayoutRecursive();
}

std::array<Vector3, 4> RectTransform::CornersNoRefresh() const {
    const Rect r = rect();
    const Matrix4x4 m = transform().localToWorldMatrix();
    // Corner order is bottom left, top left, top right, bottom right, before any rotation.
    return {m.MultiplyPoint3x4({r.xMin(), r.yMin(), 0}), m.MultiplyPoint3x4({r.xMin(), r.yMax(), 0}),
            m.MultiplyPoint3x4({r.xMax(), r.yMax(), 0}), m.MultiplyPoint3x4({r.xMax(), r.yMin(), 0})};
}

std::array<Vector3, 4> RectTransform::GetWorldCorners() const {
    // Writes pending moves and a changed screen size down the chain, or the matrix could be out of
    // date.
    RefreshAncestors();
    return CornersNoRefresh();
}

Rect RectTransform::ScreenRect() const {
    const auto c = GetWorldCorners();
    // Any corner can be the extreme one after rotation, so all four are compared. A square of 100
    // turned by 45 degrees gives a box about 141 wide.
    float x0 = c[0].x, x1 = c[0].x, y0 = c[0].y, y1 = c[0].y;
    for (const Vector3& p : c) {
        x0 = std::min(x0, p.x);
        x1 = std::max(x1, p.x);
        y0 = std::min(y0, p.y);
        y1 = std::max(y1, p.y);
    }
    return Rect::MinMax(x0, y0, x1, y1);
}

} // namespace engine
