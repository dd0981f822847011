#pragma once
// RectTransform — the rectangle of an interface element, laid out inside its parent's rectangle.
//   anchorMin/anchorMax: corners of the anchor box as fractions of the parent rectangle (0..1);
//   pivot: the point of the own rectangle (fractions) that sits at anchoredPosition and that
//          rotation and scale turn around;
//   anchoredPosition: pivot position relative to the anchor reference point (the point between
//          the anchors, interpolated by the pivot), in the parent's units;
//   sizeDelta: own size minus the anchor box size (the size itself when both anchors coincide).
// Scale and rotation are those of the object's Transform. The Transform's local position is kept
// equal to the laid-out pivot position, so Transform::position() of an element is its pivot in
// screen pixels (canvas world space is the screen). Moving the Transform directly (a tween on the
// position, or a re-parent that keeps the world position) is taken over as a new anchoredPosition.
#include <array>

#include "engine/core/Component.h"
#include "engine/core/Vector2.h"
#include "engine/core/Vector3.h"
#include "engine/ui/Rect.h"

namespace engine {

class Canvas;

class RectTransform : public Component {
public:
    enum class Axis { Horizontal, Vertical };

    void Awake() override;

    Vector2 anchorMin() const { return m_anchorMin; }
    Vector2 anchorMax() const { return m_anchorMax; }
    Vector2 pivot() const { return m_pivot; }
    Vector2 anchoredPosition() const;
    Vector2 sizeDelta() const { return m_sizeDelta; }
    void SetAnchorMin(Vector2 v);
    void SetAnchorMax(Vector2 v);
    void SetAnchors(Vector2 min, Vector2 max);
    void SetPivot(Vector2 v);
    void SetAnchoredPosition(Vector2 v);
    void SetSizeDelta(Vector2 v);
    // Lower-left and upper-right corner offsets from the anchors.
    Vector2 offsetMin() const;
    Vector2 offsetMax() const;
    void SetOffsetMin(Vector2 v);
    void SetOffsetMax(Vector2 v);
    // Sets the size along one axis, keeping the anchors.
    void SetSizeWithCurrentAnchors(Axis axis, float size);
    // Stretches over the whole parent (anchors 0..1, zero offsets).
    void StretchToParent();

    // Own rectangle in local units, relative to the pivot.
    Rect rect() const;
    // World (= screen pixel) corners: bottom-left, top-left, top-right, bottom-right.
    std::array<Vector3, 4> GetWorldCorners() const;
    // Axis-aligned bounds of the world corners, in screen pixels (origin bottom-left).
    Rect ScreenRect() const;

    // Rectangle of the parent element, or a zero rectangle when the parent is not one.
    RectTransform* parentRect() const;
    // Re-applies the layout of this element and everything below it (after the parent resized).
    void RefreshLayout();

private:
    friend class Canvas;
    friend class UITree;
    Vector2 AnchorReference() const;
    Vector2 AnchorReferenceIn(const Rect& parent) const;
    Rect RectIn(const Rect* parent) const;
    void AdoptExternalMove() const;
    // Fast paths for the top-down layout walk, which knows the parent rectangle.
    void AdoptExternalMove(const Rect* parent) const;
    void WriteLocalPosition();
    void WriteLocalPosition(Vector2 reference);
    void ApplyLayoutRecursive();
    void RefreshAncestors() const;
    std::array<Vector3, 4> CornersNoRefresh() const;
    Canvas* DrivingCanvas() const;

    Vector2 m_anchorMin{0.5f, 0.5f};
    Vector2 m_anchorMax{0.5f, 0.5f};
    Vector2 m_pivot{0.5f, 0.5f};
    Vector2 m_sizeDelta{100.0f, 100.0f};
    // Mutable: reading anchoredPosition takes over a move made through the Transform.
    mutable Vector2 m_anchoredPosition;
    mutable Vector2 m_writtenLocal;
    mutable Vector2 m_writtenReference;
    mutable const Transform* m_writtenParent = nullptr; // compared only, never followed
    mutable bool m_written = false;
};

} // namespace engine
