#pragma once
// TumbleTouchSystem — the pen's touch handler. It picks what lies under the finger with a physics
// ray, lifts a dragged pet and carries it over the ground, and on release either tries a merge
// (after a drag) or spins the pet (after a tap; the purchase button gets a second of refill).
//
// It does not look at the pen's STATE: pets can be tapped and dragged in the menu too, and
// whether a drop merges is the pet's own CheckMerge's decision.
//
// Placed in the "Game" scene: the scene builder sets cam and tutorialCam.
#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/core/Vector3.h"
#include "engine/render/Camera.h"
#include "game/world/AnimalComponent.h"
#include "game/world/TouchController.h"

namespace game {

class TumbleTouchSystem : public TouchController {
public:
    enum class ObjectType : int {
        Nothing = 0,
        Background = 1,
        AnimalModel = 2,
    };

    // What a press picked.
    struct ObjectData {
        ObjectType type = ObjectType::Nothing;
        engine::Ref<engine::GameObject> go;
        engine::Ref<AnimalComponent> animalComponent;
    };

    // The pen camera, and the one used while the tutorial runs (the pen camera when unset).
    engine::Ref<engine::Camera> cam;
    engine::Ref<engine::Camera> tutorialCam;
    // What the accepted press picked.
    ObjectData oData;
    // A press was accepted and waits for its release.
    bool isTouchDown = false;
    // At least one drag frame was handled for this press.
    bool isDragging = false;
    // The accepted press's beginningPoint; a release of another press is ignored.
    engine::Vector3 beginningPoint;
    std::string backgroundTag = "Background";
    std::string backgroundLayer = "Background";
    std::string animalTag = "Animal";

    // Nearest object under the pointer: ground, a pet that may be picked, or nothing.
    ObjectData GetObject() const;
    // Point of the ground under the pointer, (0, 0, 0) when the ray misses it.
    engine::Vector3 Get3DPosition() const;

protected:
    void OnTouchDown(Data data) override;
    void OnDragging(Data data) override;
    void OnTouchUp(Data data) override;
    // During the tutorial's 3D step presses over its overlay reach the pen.
    bool CustomUseableTouch() override;

private:
    const engine::Camera* CurrentCamera() const;
    // The nearest pet under the pointer other than the one dropped, or nullptr.
    const AnimalComponent* AimedPet(const AnimalComponent& dropped) const;
};

} // namespace game
