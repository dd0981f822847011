#pragma once
// ScrollRect — a content rectangle moved inside a viewport by dragging. Clamped movement keeps the
// content covering the viewport; with inertia the content glides on after a release and slows by
// decelerationRate per second (unscaled time). The content must be a child of the viewport (or
// share its scale). normalizedPosition: 0 shows the content's left/bottom edge, 1 its right/top.
// With a snap step the content comes to rest only at whole steps from its left (or top) edge, or at
// its far end: once a release's glide is slow, it eases there (unscaled time), so a row of cells
// spaced one step apart never rests with a cell cut by the viewport's edge.
#include <algorithm>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Ref.h"
#include "engine/core/Vector2.h"
#include "engine/ui/PointerHandler.h"
#include "engine/ui/Rect.h"
#include "engine/ui/RectTransform.h"

namespace engine {

class ScrollRect : public Component, public PointerHandler {
public:
    enum class MovementType { Unrestricted, Clamped };

    Event<Vector2> onValueChanged; // normalizedPosition after every move

    RectTransform* content() const { return m_content.Get(); }
    void SetContent(RectTransform* r) { m_content = r; }
    // Defaults to the scroll rect's own rectangle.
    RectTransform* viewport() const;
    void SetViewport(RectTransform* r) { m_viewport = r; }
    bool horizontal() const { return m_horizontal; }
    void SetHorizontal(bool on) { m_horizontal = on; }
    bool vertical() const { return m_vertical; }
    void SetVertical(bool on) { m_vertical = on; }
    MovementType movementType() const { return m_movement; }
    void SetMovementType(MovementType t) { m_movement = t; }
    bool inertia() const { return m_inertia; }
    void SetInertia(bool on) { m_inertia = on; }
    float decelerationRate() const { return m_deceleration; }
    void SetDecelerationRate(float r) { m_deceleration = r < 0.0f ? 0.0f : (r > 1.0f ? 1.0f : r); }

    // Step per axis in the viewport's units; 0 (the default) leaves that axis where it stops.
    Vector2 snapStep() const { return m_snap; }
    void SetSnapStep(Vector2 step) { m_snap = {std::max(0.0f, step.x), std::max(0.0f, step.y)}; }
    // Where the content would rest from here: the scroll distance along an axis (from the left
    // edge, or from the top) rounded to the nearest stop, or the stop StepBy aimed at.
    float SnapTarget(int axis) const;
    // Eases the content `steps` whole snap steps on (negative: back) from where it rests or is
    // heading, kept inside the scroll range (the far end counts as a stop); a tapped arrow. Axes
    // without a snap step do not move. A drag or a set position drops the aim.
    void StepBy(Vector2 steps);

    Vector2 normalizedPosition() const;
    void SetNormalizedPosition(Vector2 p);
    float horizontalNormalizedPosition() const { return normalizedPosition().x; }
    void SetHorizontalNormalizedPosition(float v);
    float verticalNormalizedPosition() const { return normalizedPosition().y; }
    void SetVerticalNormalizedPosition(float v);
    Vector2 velocity() const { return m_velocity; }
    // Stops a glide.
    void StopMovement() { m_velocity = {}; }

    std::uint32_t handledEvents() const override { return Drag; }
    void OnInitializePotentialDrag(const PointerEventData& e) override;
    void OnBeginDrag(const PointerEventData& e) override;
    void OnDrag(const PointerEventData& e) override;
    void OnEndDrag(const PointerEventData& e) override;
    void LateUpdate() override;

private:
    struct Bounds {
        Rect view;
        Rect content;
    };
    bool ComputeBounds(Bounds& out) const;
    Vector2 ClampOffset(Vector2 delta) const;
    Vector2 ScreenToViewport(Vector2 screenPoint) const;
    void MoveContentTo(Vector2 anchoredPosition);
    void SetNormalizedAxis(int axis, float value);
    // Scroll distance along an axis (0: left edge shown, or top edge) and how far it can go.
    bool ScrollDistance(int axis, float& distance, float& hidden) const;
    void EaseToSnap(float dt);

    Ref<RectTransform> m_content;
    Ref<RectTransform> m_viewport;
    Vector2 m_velocity;
    Vector2 m_pointerStart;
    Vector2 m_contentStart;
    Vector2 m_previousPosition;
    Vector2 m_snap;
    // The stop StepBy aimed at, per axis, while the content eases there.
    float m_aim[2] = {0.0f, 0.0f};
    bool m_aiming[2] = {false, false};
    MovementType m_movement = MovementType::Clamped;
    float m_deceleration = 0.135f;
    bool m_horizontal = true;
    bool m_vertical = true;
    bool m_inertia = true;
    bool m_dragging = false;
};

} // namespace engine
