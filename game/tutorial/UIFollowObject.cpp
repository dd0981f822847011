/*
 * Projects the target's world position, plus the offset, through the camera found for the target's
 * layer and places the element at that screen point. SetTarget picks the cameras, and LateUpdate
 * runs Follow only while playing. Initialization is lazy because SetTarget may be called before
 * Awake.
 */
#include "game/tutorial/UIFollowObject.h"

#include "engine/ui/RectTransformUtility.h"
#include "game/core/CommonLogic.h"

namespace game {

void UIFollowObject::Awake() {
    if (!m_initialized) {
        Initialize();
    }
}

void UIFollowObject::Initialize() {
    m_rectTransform = GetComponent<engine::RectTransform>();
    // No real screen point equals this value, so the first Follow places the element.
    m_targetPreviousScreenPoint = {std::numeric_limits<float>::max(), std::numeric_limits<float>::max()};
    m_initialized = true;
}

void UIFollowObject::SetTarget(engine::GameObject* target, engine::Vector3 adjustPos, bool autoPlay) {
    if (!m_initialized) {
        Initialize();
    }
    m_target = target;
    m_adjustPos = adjustPos;
    if (target != nullptr) {
        m_targetCam = CommonLogic::FindCameraForLayer(target->layer());
    }
    if (!m_thisCam) {
        m_thisCam = CommonLogic::FindCameraForLayer(gameObject().layer());
    }
    m_isPlaying = autoPlay;
}

void UIFollowObject::LateUpdate() {
    if (!m_isPlaying) {
        return;
    }
    if (!m_target) {
        m_isPlaying = false;
        return;
    }
    Follow();
}

void UIFollowObject::Follow() {
    // Without a camera there is nothing to project with: this frame only looks one up, and placing
    // waits for a later frame.
    if (!m_targetCam) {
        m_targetCam = CommonLogic::FindCameraForLayer(m_target->layer());
        return;
    }
    const engine::Vector3 s = m_targetCam->WorldToScreenPoint(m_target->transform().position() + m_adjustPos);
    const engine::Vector2 screenPoint{s.x, s.y};
    if (screenPoint == m_targetPreviousScreenPoint) {
        return;
    }
    engine::RectTransform* rect = m_rectTransform.Get();
    engine::Vector3 world;
    if (rect != nullptr &&
        engine::RectTransformUtility::ScreenPointToWorldPointInRectangle(*rect, screenPoint, world)) {
        rect->transform().SetPosition(world);
    }
    m_targetPreviousScreenPoint = screenPoint;
}

} // namespace game
