/*
 * Measures the target's on-screen width through the follower's camera and resizes the element to
 * match, reading both from the follower every frame.
 */
#include "game/tutorial/UIWorldSize.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/ui/RectTransform.h"

namespace game {

// The measured segment runs along the camera's right axis, so it is not foreshortened by the
// viewing angle.
float UIWorldSize::PixelsAcross(const engine::Camera& camera, engine::Vector3 at, float length) {
    const engine::Vector3 a = camera.WorldToScreenPoint(at);
    const engine::Vector3 b = camera.WorldToScreenPoint(at + camera.transform().right() * length);
    return std::hypot(b.x - a.x, b.y - a.y);
}

void UIWorldSize::LateUpdate() {
    const UIFollowObject* follower = follow.Get();
    engine::GameObject* target = follower != nullptr ? follower->target() : nullptr;
    const engine::Camera* camera = follower != nullptr ? follower->targetCamera() : nullptr;
    auto* rect = GetComponent<engine::RectTransform>();
    if (target == nullptr || camera == nullptr || rect == nullptr) {
        return;
    }
    // The canvas's scale turns screen pixels into the element's own units.
    const float scale = rect->transform().lossyScale().x;
    if (scale <= 0.0f) {
        return;
    }
    const float pixels = PixelsAcross(*camera, target->transform().position(), worldSize);
    // With a canvas scale of 2, 300 pixels become 150 units, inside the default limits; 100 pixels
    // become 50 and are raised to 90.
    const float size = std::clamp(pixels / scale, minSize, maxSize);
    if (std::abs(rect->sizeDelta().x - size) > 0.25f) {
        rect->SetSizeDelta({size, size});
    }
}

} // namespace game
