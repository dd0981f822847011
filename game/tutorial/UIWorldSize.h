#pragma once
// UIWorldSize — keeps an interface element (a ring of the guided merge) as wide as a length in
// the pen, measured where its follower's target stands on screen: the ring stays round its pet
// whether the pen is drawn large (a wide window) or small (a small phone). Square elements only.
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Vector3.h"
#include "engine/render/Camera.h"
#include "game/tutorial/UIFollowObject.h"

namespace game {

class UIWorldSize : public engine::Component {
public:
    // The follower on the same element, whose target and camera give the place and the scale.
    engine::Ref<UIFollowObject> follow;
    // Pen units across.
    float worldSize = 4.5f;
    // Interface units, so a ring stays visible on a tiny pen and never swallows a huge one.
    float minSize = 90.0f;
    float maxSize = 420.0f;

    void LateUpdate() override;

    // Screen pixels across that `length` pen units at `at` span through `camera`.
    static float PixelsAcross(const engine::Camera& camera, engine::Vector3 at, float length);
};

} // namespace game
