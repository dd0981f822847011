#pragma once
// PetPressPoint — where on screen a press picks a given pet, as the touch system would: a point a
// little above the pet's feet (low first, scaled with the pet) that is on screen, not over the
// interface (except in the tutorial's merge step, whose overlay lets presses through to the pen)
// and whose pick ray hits that pet. Shared by the play bot and the browser probe.
#include <optional>

#include "engine/core/Vector2.h"
#include "engine/render/Camera.h"
#include "game/world/AnimalComponent.h"

namespace app {

class PetPressPoint {
public:
    PetPressPoint() = delete;

    // Pixels kept clear of the screen's edges.
    static constexpr float kEdge = 8.0f;

    // True when p (pixels, origin bottom-left) is on screen, kEdge clear of its edges.
    static bool OnScreen(engine::Vector2 p);
    // A screen point where a press picks the pet, or none. tutorialMergeStep: the tutorial's merge
    // step runs (its overlay covers the screen, yet the pen takes the presses).
    static std::optional<engine::Vector2> Find(game::AnimalComponent& pet, const engine::Camera& camera,
                                               bool tutorialMergeStep);
};

} // namespace app
