/*
 * Copies the ground height into a renderer on the same object once, at start; without a renderer
 * nothing happens.
 */
#include "game/world/PlanarShadow.h"

#include "engine/core/GameObject.h"
#include "engine/render/MeshRenderer.h"

namespace game {

void PlanarShadow::Start() {
    if (auto* renderer = GetComponent<engine::MeshRenderer>()) {
        renderer->material().SetFloat("planeHeight", planeHeight);
    }
}

} // namespace game
