/*
 * Moves a pointer back and forth between two game objects that another camera may be drawing.
 * Show() sets the targets and starts the motion; LateUpdate() then works out the goal afresh each
 * frame, so the pointer follows targets that move.
 */
#include "game/tutorial/Tutorial3DPointer.h"

#include <algorithm>

#include "engine/core/Time.h"
#include "engine/ui/RectTransformUtility.h"
#include "game/core/CommonLogic.h"

namespace game {

// Cameras found once are kept, so later targets must be visible to the camera of the first.
void Tutorial3DPointer::FindCameras(const engine::GameObject* target) {
    if (!m_targetCam && target != nullptr) {
        m_targetCam = CommonLogic::FindCameraForLayer(target->layer());
    }
    if (!m_thisCam) {
        m_thisCam = CommonLogic::FindCameraForLayer(gameObject().layer());
    }
}

// Goes from the target's world position to the screen and from there onto the plane of rect. If a
// step is impossible, the bare offset is returned as the position.
engine::Vector3 Tutorial3DPointer::GetPosition(const engine::GameObject* target, engine::Vector3 offset) {
    FindCameras(target);
    if (target == nullptr || !m_targetCam || !rect) {
        return offset;
    }
    const engine::Vector3 s = m_targetCam->WorldToScreenPoint(target->transform().position());
    engine::Vector3 world;
    if (!engine::RectTransformUtility::ScreenPointToWorldPointInRectangle(*rect, {s.x, s.y}, world)) {
        return offset;
    }
    return world + offset;
}

void Tutorial3DPointer::Show(engine::GameObject* first, engine::GameObject* second, Direction direction) {
    target1 = first;
    target2 = second;
    SelectArrow(direction);
    transform().SetPosition(GetPosition(first, kTargetOffset));
    isMoving = true;
    isTarget2 = true;
    gameObject().SetActive(true);
}

void Tutorial3DPointer::Hide() {
    gameObject().SetActive(false);
}

// Runs on any deactivation, so Hide() need not clear the flag; only Show() sets it again.
void Tutorial3DPointer::OnDisable() {
    isMoving = false;
}

void Tutorial3DPointer::LateUpdate() {
    if (!isMoving) {
        return;
    }
    const engine::GameObject* goal = isTarget2 ? target2.Get() : target1.Get();
    const engine::Vector3 to = GetPosition(goal, kTargetOffset);
    const engine::Vector3 from = transform().position();
    const float d = engine::Vector3::Distance(from, to);
    const float speed = isTarget2 ? speed1 : speed2;
    // Speed in units per second; on the goal already, the step just lands there.
    const float factor = d > 0.0f ? std::min(engine::Time::deltaTime() / d * speed, 1.0f) : 1.0f;
    transform().SetPosition(engine::Vector3::Lerp(from, to, factor));
    // d was measured before this step, so the turn comes on the frame that began within reach.
    if (d < kArriveDistance) {
        isTarget2 = !isTarget2;
    }
}

} // namespace game
