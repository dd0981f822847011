#pragma once
// PenScene — the scene objects of the pen that other screens reach: the cameras, the ground, the
// parent of the pets, the registry, the decor and the pets' contact shadows. Made by PenSceneBuilder.
#include "engine/core/GameObject.h"
#include "engine/render/Camera.h"

namespace game {

class ContactShadows;
class PenDecor;
class PenLife;
class TumbleAnimalSystem;

struct PenScene {
    engine::Camera* camera = nullptr;         // the pen camera, sized by CameraSizeController
    engine::Camera* tutorialCamera = nullptr; // draws the pets above the tutorial overlay; off until used
    engine::GameObject* ground = nullptr;     // tag and layer "Background"
    engine::GameObject* animalParent = nullptr;
    TumbleAnimalSystem* registry = nullptr;
    PenDecor* decor = nullptr;                // ground look, fence and props, tinted by the camera's colour
    ContactShadows* contactShadows = nullptr; // soft patches under the pets
    PenLife* life = nullptr;                  // butterflies, swaying grass, rings on the ponds
};

} // namespace game
