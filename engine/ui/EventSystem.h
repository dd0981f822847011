#pragma once
// EventSystem — the interface's pointer dispatch, run by the world right after input each frame
// (FramePhase::AfterInput, before any Update). It lays out the canvases, hit-tests the primary
// pointer (Input::mousePosition) and sends press, release, click and drag events to the pointer
// handlers (see PointerHandler). Created and registered on first use; every Canvas uses it.
#include <vector>

#include "engine/core/FrameSystem.h"
#include "engine/core/Ref.h"
#include "engine/core/Vector2.h"
#include "engine/ui/PointerEventData.h"
#include "engine/ui/RaycastResult.h"

namespace engine {

class Component;
class GameObject;

class EventSystem : public FrameSystem {
public:
    static EventSystem& Get();

    // Every hittable graphic under a screen point (pixels, origin bottom-left), front to back.
    std::vector<RaycastResult> RaycastAll(Vector2 screenPoint) const;
    // True when this frame's pointer position is over a hittable graphic.
    bool IsPointerOverGameObject() const { return m_pointerOver; }
    // The front-most object under the pointer this frame, or nullptr.
    GameObject* pointerEnter() const;
    // True between a drag's begin and its end.
    bool isDragging() const { return m_event.dragging; }

    bool enabled() const { return m_enabled; }
    // Off: no events are sent and the pointer counts as over nothing.
    void SetEnabled(bool on);
    // Pixels the pointer must move from the press before a drag starts.
    float pixelDragThreshold() const { return m_dragThreshold; }
    void SetPixelDragThreshold(float pixels) { m_dragThreshold = pixels < 0.0f ? 0.0f : pixels; }

    void OnFrame(FramePhase phase) override;
    void OnWorldReset() override;

private:
    EventSystem();
    ~EventSystem() override;
    void ProcessPointer();
    void Press(Vector2 position, const std::vector<RaycastResult>& hits);
    void Move(Vector2 position);
    void Release(Vector2 position, const std::vector<RaycastResult>& hits);
    void ClearPress();
    // A click handler that is usable and front-most at its own centre.
    bool StillInFront(Component* target) const;

    PointerEventData m_event;
    Ref<Component> m_pressTarget;
    Ref<Component> m_dragTarget;
    Ref<GameObject> m_pressRaycast;
    Ref<GameObject> m_enter;
    bool m_pressed = false;
    bool m_wandered = false; // the pointer went a drag threshold or more from where it pressed
    bool m_pointerOver = false;
    bool m_enabled = true;
    float m_dragThreshold = 10.0f;
};

} // namespace engine
