/*
 * Passes the header's layer numbers and names to the engine, pair by pair.
 */
#include "game/core/GameLayers.h"

#include "engine/physics/Layers.h"

namespace game {

void GameLayers::Define() {
    engine::Layers::Define(kBackground, kBackgroundName);
    engine::Layers::Define(kAnimal, kAnimalName);
    engine::Layers::Define(kUI3D, kUI3DName);
}

} // namespace game
