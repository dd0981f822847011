/*
 * Moves a content rectangle within a viewport in response to drags, positions set by callers, and
 * per-frame gliding and snapping. The scroll arithmetic starts from ComputeBounds, which expresses
 * both rectangles in the viewport's local units. Drags, glides and snaps go through MoveContentTo,
 * which clamps the move and raises onValueChanged, while SetNormalizedAxis places the content
 * itself. A drag leaves a velocity that LateUpdate spends after the release; once an axis has no
 * speed left, EaseToSnap brings it to the stop given by SnapTarget. StepBy only records a stop for
 * that same easing to reach.
 */
#include "engine/ui/ScrollRect.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/ui/RectTransform.h"

namespace engine {

RectTransform* ScrollRect::viewport() const {
    RectTransform* v = m_viewport.Get();
    return v != nullptr ? v : GetComponent<RectTransform>();
}

bool ScrollRect::ComputeBounds(Bounds& out) const {
    RectTransform* view = viewport();
    RectTransform* content = m_content.Get();
    if (view == nullptr || content == nullptr) {
        return false;
    }
    out.view = view->rect();
    const auto corners = content->GetWorldCorners();
    float x0 = 0, x1 = 0, y0 = 0, y1 = 0;
    for (std::size_t i = 0; i < 4; ++i) {
        // Passing through world corners brings the content's own scale and rotation into the
        // viewport's units; the box around the four points is what scrolls.
        const Vector3 p = view->transform().InverseTransformPoint(corners[i]);
        x0 = i == 0 ? p.x : std::min(x0, p.x);
        x1 = i == 0 ? p.x : std::max(x1, p.x);
        y0 = i == 0 ? p.y : std::min(y0, p.y);
        y1 = i == 0 ? p.y : std::max(y1, p.y);
    }
    // Content smaller than the view behaves as if grown around its pivot to the view's size.
    const Vector2 pivot = content->pivot();
    // With a view 300 wide, content 100 wide and pivot.x 0, ex is 200 and only the right edge
    // moves out, so the content stays pinned left.
    const float ex = out.view.width - (x1 - x0);
    if (ex > 0.0f) {
        x0 -= ex * pivot.x;
        x1 += ex * (1.0f - pivot.x);
    }
    const float ey = out.view.height - (y1 - y0);
    if (ey > 0.0f) {
        y0 -= ey * pivot.y;
        y1 += ey * (1.0f - pivot.y);
    }
    out.content = Rect::MinMax(x0, y0, x1, y1);
    return true;
}

Vector2 ScrollRect::ClampOffset(Vector2 delta) const {
    Bounds b;
    if (m_movement != MovementType::Clamped || !ComputeBounds(b)) {
        return {};
    }
    Vector2 offset;
    auto axis = [](float cmin, float cmax, float vmin, float vmax, float d) {
        cmin += d;
        cmax += d;
        const float minOffset = vmin - cmin;
        const float maxOffset = vmax - cmax;
        if (minOffset < -0.001f) {
            return minOffset;
        }
        if (maxOffset > 0.001f) {
            return maxOffset;
        }
        return 0.0f;
    };
    if (m_horizontal) {
        offset.x = axis(b.content.xMin(), b.content.xMax(), b.view.xMin(), b.view.xMax(), delta.x);
    }
    if (m_vertical) {
        offset.y = axis(b.content.yMin(), b.content.yMax(), b.view.yMin(), b.view.yMax(), delta.y);
    }
    return offset;
}

Vector2 ScrollRect::ScreenToViewport(Vector2 screenPoint) const {
    RectTransform* view = viewport();
    const float z = view->transform().position().z;
    const Vector3 p = view->transform().InverseTransformPoint({screenPoint.x, screenPoint.y, z});
    return {p.x, p.y};
}

// Needs a non-null content, which callers check first. A switched-off axis keeps its coordinate,
// and the event is raised only on a real change, so pushing against an edge raises nothing.
void ScrollRect::MoveContentTo(Vector2 target) {
    RectTransform* content = m_content.Get();
    const Vector2 current = content->anchoredPosition();
    if (!m_horizontal) {
        target.x = current.x;
    }
    if (!m_vertical) {
        target.y = current.y;
    }
    target += ClampOffset(target - current);
    if (target != current) {
        content->SetAnchoredPosition(target);
        onValueChanged.Raise(normalizedPosition());
    }
}

Vector2 ScrollRect::normalizedPosition() const {
    Bounds b;
    if (!ComputeBounds(b)) {
        return {};
    }
    auto axis = [](float cmin, float cmax, float vmin, float vmax) {
        const float hidden = (cmax - cmin) - (vmax - vmin);
        // A view 0..100 over content -50..250 hides 200 units and gives 50 / 200 = 0.25. With
        // nothing hidden, the division is skipped and the answer is just 0 or 1.
        if (hidden <= 0.001f) {
            return vmin > cmin + 0.001f ? 1.0f : 0.0f;
        }
        return (vmin - cmin) / hidden;
    };
    return {axis(b.content.xMin(), b.content.xMax(), b.view.xMin(), b.view.xMax()),
            axis(b.content.yMin(), b.content.yMax(), b.view.yMin(), b.view.yMax())};
}

void ScrollRect::SetNormalizedAxis(int axis, float value) {
    m_aiming[axis] = false;
    Bounds b;
    if (!ComputeBounds(b) || std::isnan(value)) {
        return;
    }
    const float cmin = axis == 0 ? b.content.xMin() : b.content.yMin();
    const float csize = axis == 0 ? b.content.width : b.content.height;
    const float vmin = axis == 0 ? b.view.xMin() : b.view.yMin();
    const float vsize = axis == 0 ? b.view.width : b.view.height;
    const float hidden = csize - vsize;
    // The inverse of normalizedPosition: 0.25 with 200 units hidden puts the content's minimum
    // edge 50 below the view's. The value is applied as given, without limiting it to 0..1.
    const float newMin = vmin - value * hidden;
    const float delta = newMin - cmin;
    if (std::fabs(delta) < 0.0001f) {
        return;
    }
    RectTransform* content = m_content.Get();
    Vector2 p = content->anchoredPosition();
    (axis == 0 ? p.x : p.y) += delta;
    content->SetAnchoredPosition(p);
    m_velocity = {};
    onValueChanged.Raise(normalizedPosition());
}

void ScrollRect::SetNormalizedPosition(Vector2 p) {
    SetNormalizedAxis(0, p.x);
    SetNormalizedAxis(1, p.y);
}

void ScrollRect::SetHorizontalNormalizedPosition(float v) {
    SetNormalizedAxis(0, v);
}
void ScrollRect::SetVerticalNormalizedPosition(float v) {
    SetNormalizedAxis(1, v);
}

void ScrollRect::OnInitializePotentialDrag(const PointerEventData& /*e*/) {
    // This arrives at the press, so touching gliding content halts it even if no drag follows.
    m_velocity = {};
    m_aiming[0] = m_aiming[1] = false;
}

void ScrollRect::OnBeginDrag(const PointerEventData& e) {
    if (m_content.Get() == nullptr || viewport() == nullptr) {
        return;
    }
    m_dragging = true;
    m_velocity = {};
    m_aiming[0] = m_aiming[1] = false;
    // From the press, not from where the drag threshold was crossed, so the content stays under the finger.
    m_pointerStart = ScreenToViewport(e.pressPosition);
    m_contentStart = m_content->anchoredPosition();
    m_previousPosition = m_contentStart;
}

void ScrollRect::OnDrag(const PointerEventData& e) {
    if (!m_dragging || m_content.Get() == nullptr) {
        return;
    }
    const Vector2 pointer = ScreenToViewport(e.position);
    // Measured from the drag's start each time, not summed per event, so clamping causes no drift
    // between pointer and content.
    MoveContentTo(m_contentStart + (pointer - m_pointerStart));
    const Vector2 now = m_content->anchoredPosition();
    const float dt = Time::unscaledDeltaTime();
    if (dt > 0.0f) {
        const Vector2 v = (now - m_previousPosition) / dt;
        // Smooths the speed over frames: at dt 0.02 the new sample weighs 0.2. It uses the clamped
        // position, so holding against an edge bleeds the speed away.
        m_velocity = Vector2::Lerp(m_velocity, v, std::min(1.0f, dt * 10.0f));
    }
    m_previousPosition = now;
}

void ScrollRect::OnEndDrag(const PointerEventData& /*e*/) {
    m_dragging = false;
}

namespace {
// Below this speed (viewport units per second) a glide hands over to the snap.
constexpr float kSnapSpeed = 240.0f;
// How fast the content eases to its stop: the gap shrinks by e^-rate a second.
constexpr float kSnapRate = 14.0f;
} // namespace

bool ScrollRect::ScrollDistance(int axis, float& distance, float& hidden) const {
    Bounds b;
    if (!ComputeBounds(b)) {
        return false;
    }
    if (axis == 0) {
        distance = b.view.xMin() - b.content.xMin();
        hidden = b.content.width - b.view.width;
    } else {
        // y grows upward, so vertical distance is taken between the top edges to make 0 mean the
        // top is shown.
        distance = b.content.yMax() - b.view.yMax();
        hidden = b.content.height - b.view.height;
    }
    return true;
}

float ScrollRect::SnapTarget(int axis) const {
    float distance = 0.0f;
    float hidden = 0.0f;
    if (!ScrollDistance(axis, distance, hidden)) {
        return 0.0f;
    }
    const float step = axis == 0 ? m_snap.x : m_snap.y;
    if (step <= 0.0f) {
        return distance;
    }
    if (hidden <= 0.001f) {
        return 0.0f;
    }
    if (m_aiming[axis]) {
        // Clamped again on each read because the scroll range may have shrunk since StepBy chose
        // the stop.
        return std::clamp(m_aim[axis], 0.0f, hidden);
    }
    // The whole steps inside the scroll range, and its far end (which need not be a whole step).
    const float last = std::floor(hidden / step + 1e-4f) * step;
    // With step 100 and hidden 250, last is 200. A distance of 230 rounds to 200 but lies closer
    // to the far end, so 250 wins; 220 stays with 200.
    const float nearest = std::clamp(std::round(distance / step) * step, 0.0f, last);
    return std::fabs(hidden - distance) < std::fabs(nearest - distance) ? hidden : nearest;
}

void ScrollRect::StepBy(Vector2 steps) {
    for (int axis = 0; axis < 2; ++axis) {
        const float step = axis == 0 ? m_snap.x : m_snap.y;
        const float count = axis == 0 ? steps.x : steps.y;
        const bool on = axis == 0 ? m_horizontal : m_vertical;
        float distance = 0.0f;
        float hidden = 0.0f;
        if (!on || step <= 0.0f || count == 0.0f || !ScrollDistance(axis, distance, hidden) ||
            hidden <= 0.001f) {
            continue;
        }
        // From the stop it is heading for, so quick taps add up.
        const float from = SnapTarget(axis);
        const float last = std::floor(hidden / step + 1e-4f) * step;
        // With step 100 and hidden 250, one step on from 200 gives 300, which is past last and
        // becomes 250.
        float to = std::round(from / step + count) * step;
        // Past the last whole step lies the far end; going back from the far end, the last step.
        to = to > last + 0.001f ? hidden : std::clamp(to, 0.0f, last);
        // The far end may lie off the step grid, so plain rounding could skip a stop: with hidden
        // 220, one step back from 220 rounds 1.2 to 100, while this gives 200.
        if (count < 0.0f && from >= hidden - 0.001f && last < hidden - 0.001f) {
            to = std::clamp(last + (count + 1.0f) * step, 0.0f, last);
        }
        // Nothing moves here; LateUpdate does the easing, and it needs this axis's velocity at
        // zero to begin.
        m_aim[axis] = to;
        m_aiming[axis] = true;
        (axis == 0 ? m_velocity.x : m_velocity.y) = 0.0f;
    }
}

void ScrollRect::EaseToSnap(float dt) {
    for (int axis = 0; axis < 2; ++axis) {
        const bool on = axis == 0 ? m_horizontal && m_snap.x > 0.0f : m_vertical && m_snap.y > 0.0f;
        const float speed = axis == 0 ? m_velocity.x : m_velocity.y;
        float distance = 0.0f;
        float hidden = 0.0f;
        // An axis that is still gliding is left alone, so glide and snap never pull on it
        // together.
        if (!on || speed != 0.0f || !ScrollDistance(axis, distance, hidden)) {
            continue;
        }
        const float gap = SnapTarget(axis) - distance;
        if (std::fabs(gap) < 0.001f) {
            m_aiming[axis] = false;
            continue;
        }
        // The exponential makes the easing independent of frame rate: a gap of 100 at dt 0.05
        // closes by about 50. Under half a unit it closes at once, since easing alone would only
        // approach the stop.
        const float move = std::fabs(gap) < 0.5f ? gap : gap * (1.0f - std::exp(-kSnapRate * dt));
        // Scrolling further moves the content left, or up.
        Vector2 target = m_content->anchoredPosition();
        (axis == 0 ? target.x : target.y) += axis == 0 ? -move : move;
        MoveContentTo(target);
    }
}

void ScrollRect::LateUpdate() {
    if (m_dragging || m_content.Get() == nullptr) {
        return;
    }
    const float dt = Time::unscaledDeltaTime();
    if (!m_inertia) {
        m_velocity = {};
    } else if (dt > 0.0f && (m_velocity.x != 0.0f || m_velocity.y != 0.0f)) {
        const Vector2 current = m_content->anchoredPosition();
        const Vector2 step = m_velocity * dt;
        // Taken before the move, because afterwards the content is already back in range and the
        // edge hit would not show.
        const Vector2 offset = ClampOffset(step);
        MoveContentTo(current + step);
        // Hitting an edge stops the glide along that axis.
        if (offset.x != 0.0f) {
            m_velocity.x = 0.0f;
        }
        if (offset.y != 0.0f) {
            m_velocity.y = 0.0f;
        }
        // The rate is the share of speed left after one second: at 0.135, a speed of 1000 falls to
        // 135, however many frames that takes.
        const float decay = std::pow(m_deceleration, dt);
        m_velocity = m_velocity * decay;
        // A snapping axis gives up its glide much earlier, so the easing takes over while the
        // content is still visibly moving.
        const float stopX = m_snap.x > 0.0f ? kSnapSpeed : 1.0f;
        const float stopY = m_snap.y > 0.0f ? kSnapSpeed : 1.0f;
        if (std::fabs(m_velocity.x) < stopX) {
            m_velocity.x = 0.0f;
        }
        if (std::fabs(m_velocity.y) < stopY) {
            m_velocity.y = 0.0f;
        }
    }
    if (dt > 0.0f) {
        // Runs after the glide so that an axis stopped above starts easing in the same frame.
        EaseToSnap(dt);
    }
}

} // namespace engine
