#pragma once
// UIFollowObject — keeps an interface element over the screen position of an object in the pen
// (the markers of the guided merge, a following pointer). It moves the element only when the
// target's screen point changed, after every frame's updates, and stops on its own once the
// target is destroyed, leaving the element where it was.
#include <limits>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/core/Vector2.h"
#include "engine/core/Vector3.h"
#include "engine/render/Camera.h"
#include "engine/ui/RectTransform.h"

namespace game {

class UIFollowObject : public engine::Component {
public:
    void Awake() override;
    void LateUpdate() override;

    // Follows target (may be null) with offset added to its world position; autoPlay starts now.
    void SetTarget(engine::GameObject* target, engine::Vector3 adjustPos, bool autoPlay);
    void SetAdjustPos(engine::Vector3 adjustPos) { m_adjustPos = adjustPos; }
    void Play() { m_isPlaying = true; }
    void Stop() { m_isPlaying = false; }

    bool isPlaying() const { return m_isPlaying; }
    engine::GameObject* target() const { return m_target.Get(); }
    // The camera that draws the target, once found.
    engine::Camera* targetCamera() const { return m_targetCam.Get(); }

private:
    void Initialize();
    void Follow();

    engine::Ref<engine::RectTransform> m_rectTransform;
    engine::Ref<engine::GameObject> m_target;
    engine::Ref<engine::Camera> m_targetCam;
    // Interface canvases are laid out in screen pixels, so the element needs no camera of its own
    // to place itself; it is looked up for renderers that draw the overlay through one.
    engine::Ref<engine::Camera> m_thisCam;
    bool m_initialized = false;
    bool m_isPlaying = false;
    engine::Vector3 m_adjustPos;
    engine::Vector2 m_targetPreviousScreenPoint{std::numeric_limits<float>::max(),
                                                std::numeric_limits<float>::max()};
};

} // namespace game
