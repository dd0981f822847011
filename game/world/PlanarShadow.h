#pragma once
// PlanarShadow — hands a ground height to the shadow shader of its object's renderer.
#include "engine/core/Component.h"

namespace game {

class PlanarShadow : public engine::Component {
public:
    // World height of the ground the shadow falls on. Set on the object.
    float planeHeight = 0.0f;

    // Sets "planeHeight" on the renderer's own material instance.
    void Start() override;
};

} // namespace game
