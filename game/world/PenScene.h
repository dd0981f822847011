#pragma once
// PenScene — the scene objects of the pen that other screens reach: the cameras, the ground, the
// parent of the pets and the registry. Made by PenSceneBuilder.
#include "engine/core/GameObject.h"
#include "engine/render/Camera.h"

namespace game {

class TumbleAnimalSystem;

struct PenScene {
    engine::Camera* camera = nullptr;         // the pen camera, sized by CameraSizeController
    engine::Camera* tutorialCamera = nullptr; // draws the pets above the tutorial overlay; off until used
    engine::GameObject* ground = nullptr;     // tag and layer "Background"
    engine::GameObject* animalParent = nullptr;
    TumbleAnimalSystem* registry = nullptr;
};

} // namespace game
