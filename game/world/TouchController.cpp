/*
 * Polls the pointer each frame and passes the touch record to the hooks of the derived class.
 * Within a frame the press is handled first, then either the release or the drag, and OnUpdate
 * comes last.
 */
#include "game/world/TouchController.h"

#include <cmath>

#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/input/Screen.h"
#include "engine/ui/EventSystem.h"

namespace game {
namespace {

constexpr float kCentimetresPerInch = 2.54f;

engine::Vector3 PointerPosition() {
    const engine::Vector2 p = engine::Input::mousePosition();
    return {p.x, p.y, 0.0f};
}

} // namespace

float TouchController::DragThresholdPixels(float centimetres, float dpi) {
    // A screen that reports no density would make every jitter a drag, so no tap could spin a pet.
    const float density = std::isfinite(dpi) && dpi > 0.0f ? dpi : kFallbackDpi;
    // At 160 dots per inch, 1 cm gives 1 * 160 / 2.54, about 63 pixels.
    return centimetres * (density / kCentimetresPerInch);
}

void TouchController::Awake() {
    // Computed before OnAwake, so a derived class can read or replace it there.
    dragThreshold = DragThresholdPixels(dragThreshold_cm, engine::Screen::dpi());
    OnAwake();
    engine::Input::SetMultiTouchEnabled(false);
}

bool TouchController::CheckUsableTouch() {
    if (!TouchEnabled) {
        return false;
    }
    if (UseUITouch) {
        return true;
    }
    const engine::EventSystem& events = engine::EventSystem::Get();
    if (!events.IsPointerOverGameObject() && events.RaycastAll(engine::Input::mousePosition()).empty()) {
        return true;
    }
    return CustomUseableTouch();
}

void TouchController::Update() {
    if (engine::Input::GetMouseButtonDown() && CheckUsableTouch()) {
        data.beginningPoint = data.currentPoint = PointerPosition();
        data.deltaTime = 0.0f;
        data.isDrag = false;
        isDown = true;
        OnTouchDown(data);
    }
    if (engine::Input::GetMouseButtonUp()) {
        // Reported whether or not the press was accepted; the handler tells them apart.
        data.currentPoint = PointerPosition();
        // isDown is cleared only after this hook, so the handler can still see whether the press
        // was accepted.
        OnTouchUp(data);
        isDown = false;
        isDrag = false;
    } else if (isDown) {
        data.currentPoint = PointerPosition();
        // Once a press is a drag it stays one, even if the finger comes back to where it began.
        if (data.isDrag ||
            engine::Vector3::Distance(data.beginningPoint, data.currentPoint) > dragThreshold) {
            isDrag = true;
            data.isDrag = true;
            OnDragging(data);
        }
        data.deltaPoint = data.currentPoint;
        data.deltaTime += engine::Time::deltaTime();
    }
    OnUpdate();
}

} // namespace game
