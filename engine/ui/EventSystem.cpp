/*
 * Turns the mouse state of each frame into pointer callbacks on interface components. After input,
 * one raycast finds what lies under the pointer, and its frontmost hit decides which components
 * receive a press, found by climbing from the hit object through its ancestors. Press remembers
 * those components, Move turns enough travel into a drag, and Release delivers up, click and end
 * of drag. The remembered targets are held as Refs and checked again before they are called,
 * because a callback may disable or destroy them. The end of the frame runs the interface layout.
 */
#include "engine/ui/EventSystem.h"

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/PointerHandler.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UITree.h"

namespace engine {
namespace {

// First enabled component, from `start` up through its ancestors, that takes `kind`.
Component* FindHandler(GameObject* start, std::uint32_t kind) {
    // The nearest object wins: a click on a label inside a button climbs to the button, and a null
    // start finds nothing.
    for (Transform* t = start != nullptr ? &start->transform() : nullptr; t != nullptr; t = t->parent()) {
        for (Component* c : t->gameObject().GetComponents<Component>()) {
            if (!c->isActiveAndEnabled()) {
                continue;
            }
            if (auto* h = dynamic_cast<PointerHandler*>(c);
                h != nullptr && (h->handledEvents() & kind) != 0) {
                return c;
            }
        }
    }
    return nullptr;
}

// Resolves a remembered target just before a call; null means it is gone, disabled, being
// destroyed or no PointerHandler.
PointerHandler* Usable(const Ref<Component>& ref) {
    Component* c = ref.Get();
    if (c == nullptr || !c->isActiveAndEnabled() || c->gameObject().IsDestroying()) {
        return nullptr;
    }
    return dynamic_cast<PointerHandler*>(c);
}

} // namespace

// Lets Release click a pressed target that slid from under the finger. The target must still be
// the click handler found from its own object, and a raycast at its present centre, not at the
// finger, must lead back to it.
bool EventSystem::StillInFront(Component* target) const {
    if (target == nullptr || Usable(Ref<Component>(target)) == nullptr ||
        FindHandler(&target->gameObject(), PointerHandler::Click) != target) {
        return false;
    }
    // Where it is now, nothing has come over it (a panel opened while the finger was down).
    const auto* rect = target->GetComponent<RectTransform>();
    if (rect == nullptr) {
        return false;
    }
    const auto hits = RaycastAll(rect->ScreenRect().center());
    return !hits.empty() && FindHandler(hits.front().gameObject, PointerHandler::Click) == target;
}

EventSystem& EventSystem::Get() {
    static EventSystem instance;
    return instance;
}

EventSystem::EventSystem() {
    World::Get().AddSystem(this);
}

EventSystem::~EventSystem() {
    World::Get().RemoveSystem(this);
}

std::vector<RaycastResult> EventSystem::RaycastAll(Vector2 screenPoint) const {
    std::vector<RaycastResult> out;
    const auto entries = UITree::Collect();
    // Walks the entries backwards so that the last one collected comes first; callers take
    // hits.front() as the topmost hit.
    for (auto it = entries.rbegin(); it != entries.rend(); ++it) {
        const UITree::Entry& e = *it;
        if (e.raycaster == nullptr || !e.graphic->raycastTarget() || !e.blocksRaycasts ||
            !UITree::Hits(e, screenPoint)) {
            continue;
        }
        out.push_back({&e.graphic->gameObject(), e.graphic, e.sortCanvas, e.raycaster, screenPoint,
                       e.sortCanvas->sortingLayerValue(), e.sortCanvas->sortingOrder(), e.depth});
    }
    return out;
}

GameObject* EventSystem::pointerEnter() const {
    return m_enter.Get();
}

void EventSystem::SetEnabled(bool on) {
    m_enabled = on;
    // Forgets the press without calling its handlers, so a release that arrives later finds
    // m_pressed false and does nothing.
    if (!on) {
        ClearPress();
        m_pointerOver = false;
        m_enter = nullptr;
    }
}

void EventSystem::OnFrame(FramePhase phase) {
    if (phase == FramePhase::AfterInput) {
        if (m_enabled) {
            ProcessPointer();
        }
    } else if (phase == FramePhase::EndOfFrame) {
        UITree::Layout(); // so models under interface anchors are drawn where the layout puts them
    }
}

void EventSystem::OnWorldReset() {
    ClearPress();
    m_event = {};
    m_pointerOver = false;
    m_enter = nullptr;
    m_enabled = true;
    m_dragThreshold = 10.0f;
}

void EventSystem::ProcessPointer() {
    const Vector2 position = Input::mousePosition();
    const auto hits = RaycastAll(position);
    m_pointerOver = !hits.empty();
    m_enter = hits.empty() ? nullptr : hits.front().gameObject;
    // Input holds a release back a frame when it came with its press, so a release seen together
    // with a press belongs to the previous press.
    if (Input::GetMouseButtonUp() && m_pressed) {
        // Applies the last stretch of movement first, so a pointer that crosses the threshold in
        // its release frame still starts a drag instead of counting as a tap.
        Move(position);
        Release(position, hits);
    }
    if (Input::GetMouseButtonDown()) {
        Press(position, hits);
    } else if (m_pressed && Input::GetMouseButton()) {
        Move(position);
    }
}

// Resets only the press state; the position fields of m_event stay, and Release copies the event
// and targets before calling this.
void EventSystem::ClearPress() {
    m_pressed = false;
    m_wandered = false;
    m_pressTarget = nullptr;
    m_dragTarget = nullptr;
    m_pressRaycast = nullptr;
    m_event.dragging = false;
}

void EventSystem::Press(Vector2 position, const std::vector<RaycastResult>& hits) {
    ClearPress();
    // Set even when nothing was hit, so the press is tracked until its release; both targets then
    // stay null.
    m_pressed = true;
    m_event = {};
    m_event.position = position;
    m_event.pressPosition = position;
    GameObject* hit = hits.empty() ? nullptr : hits.front().gameObject;
    m_event.pressRaycast = hit;
    m_pressRaycast = hit;
    if (hit == nullptr) {
        return;
    }
    Component* down = FindHandler(hit, PointerHandler::Down);
    Component* drag = FindHandler(hit, PointerHandler::Drag);
    m_dragTarget = drag;
    if (down != nullptr) {
        m_pressTarget = down;
        if (PointerHandler* h = Usable(m_pressTarget)) {
            h->OnPointerDown(m_event);
        }
    } else {
        // With no Down handler on the way up, the click handler becomes the press target, so
        // Release can still compare it with what lies under the pointer.
        m_pressTarget = FindHandler(hit, PointerHandler::Click);
    }
    // Looked up again because OnPointerDown may have disabled or destroyed the drag target.
    if (PointerHandler* h = Usable(m_dragTarget)) {
        h->OnInitializePotentialDrag(m_event);
    }
}

void EventSystem::Move(Vector2 position) {
    // Must come before the position is overwritten, since the delta is measured from the previous
    // one.
    m_event.delta = position - m_event.position;
    m_event.position = position;
    // Stays true once set: a pointer that goes 12 pixels out and returns has wandered at the
    // default threshold of 10. Squared lengths avoid a root; an offset of (6, 8) gives 100, which
    // just reaches it.
    m_wandered =
        m_wandered || (position - m_event.pressPosition).SqrMagnitude() >= m_dragThreshold * m_dragThreshold;
    PointerHandler* drag = Usable(m_dragTarget);
    if (drag == nullptr) {
        return;
    }
    if (!m_event.dragging &&
        (position - m_event.pressPosition).SqrMagnitude() >= m_dragThreshold * m_dragThreshold) {
        m_event.dragging = true;
        drag->OnBeginDrag(m_event);
        // A drag takes the pointer away from a press target that does not drag: no click.
        if (m_pressTarget.Get() != nullptr && m_pressTarget.Get() != m_dragTarget.Get()) {
            if (PointerHandler* press = Usable(m_pressTarget)) {
                press->OnPointerUp(m_event);
            }
            m_pressTarget = nullptr;
        }
        // OnBeginDrag or OnPointerUp may have removed the drag target or cleared the press, so the
        // earlier pointer can't be reused.
        drag = Usable(m_dragTarget);
        if (drag == nullptr) {
            return;
        }
    }
    // A pointer held still sends no OnDrag; the frame that begins a drag can also send its first
    // one.
    if (m_event.dragging && (m_event.delta.x != 0.0f || m_event.delta.y != 0.0f)) {
        drag->OnDrag(m_event);
    }
}

void EventSystem::Release(Vector2 position, const std::vector<RaycastResult>& hits) {
    m_event.position = position;
    const Ref<Component> press = m_pressTarget;
    const Ref<Component> dragTarget = m_dragTarget;
    const bool dragging = m_event.dragging;
    // A finger that stayed where it pressed taps what it pressed, even when that moved away under
    // it meanwhile (a popup's card still growing): only the finger's own way off cancels.
    const bool stayed = !m_wandered && !dragging &&
                        (position - m_event.pressPosition).SqrMagnitude() < m_dragThreshold * m_dragThreshold;
    // The copy keeps the dragging flag, which ClearPress resets, so the handlers below see the
    // state as it was at release.
    const PointerEventData event = m_event;
    ClearPress(); // handlers below may start a new press state (e.g. open a popup)
    if (PointerHandler* h = Usable(press)) {
        h->OnPointerUp(event);
    }
    GameObject* hit = hits.empty() ? nullptr : hits.front().gameObject;
    Component* clickTarget = hit != nullptr ? FindHandler(hit, PointerHandler::Click) : nullptr;
    if (stayed && clickTarget != press.Get() && StillInFront(press.Get())) {
        clickTarget = press.Get();
    }
    // The null test matters: after a drag took the press away both sides can be null, and they
    // would compare equal.
    if (clickTarget != nullptr && press.Get() == clickTarget) {
        if (PointerHandler* h = Usable(press)) {
            h->OnPointerClick(event);
        }
    }
    // Comes after up and click, and looks the target up again because either may have removed it.
    if (dragging) {
        if (PointerHandler* h = Usable(dragTarget)) {
            h->OnEndDrag(event);
        }
    }
}

} // namespace engine
