#pragma once
// CameraSizeController — on the pen camera: fixes its base orthographic size at creation so the
// pen shows the reference layout's width on screens narrower than it (a taller screen sees more
// depth) and its height on wider ones (pets keep their phone size in a landscape window).
// CameraSize is the base from which the pen's zoom-out is computed.
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Vector2.h"
#include "engine/render/Camera.h"

namespace game {

class CameraSizeController : public engine::Component {
public:
    // Reference screen width and height in pixels the scene was laid out for.
    engine::Vector2 defaultScreenSize{750.0f, 1334.0f};
    // The camera on the same object.
    engine::Ref<engine::Camera> cam;

    // The camera's orthographic size as set in the scene.
    static inline float defaultOrthographicSize = 0.0f;
    // The base orthographic size after the aspect correction; 0 until a controller was created.
    static inline float CameraSize = 0.0f;

    void Awake() override;
    // size = defaultOrthographicSize × reference aspect ÷ screen aspect.
    void SetSize();
};

} // namespace game
