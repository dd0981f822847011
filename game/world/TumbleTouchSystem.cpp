/*
 * Turns one press at a time into a tap or a drag on a pet. OnTouchDown keeps what GetObject picked
 * in oData, OnDragging moves that pet along the ground, and OnTouchUp chooses between a merge try
 * and a spin. Picking, carrying and aiming each cast their ray from CurrentCamera, so they agree
 * on the view. The kept pet is fetched through its reference again at each drag frame and at the
 * release, because it may be gone by then.
 */
#include "game/world/TumbleTouchSystem.h"

#include <optional>

#include "engine/input/Input.h"
#include "engine/physics/LayerMask.h"
#include "engine/physics/Physics.h"
#include "game/sound/AudioClipType.h"
#include "game/sound/SoundEffect.h"
#include "game/world/PenMainScreen.h"
#include "game/world/TumbleAnimalSystem.h"

namespace game {
namespace {

// The ground ray is bounded; the pick ray is not.
constexpr float kGroundRayLength = 1000.0f;
// A dragged pet hovers this high over the ground under the finger.
constexpr float kCarryHeight = 1.0f;
// Refill seconds a spinning tap gives the purchase button.
constexpr float kSpinPurchaseGauge = 1.0f;

// Gives nullptr when no pen exists, so each caller tests the result before using it.
TumbleAnimalSystem* Pen() {
    return TumbleAnimalSystem::HasInstance() ? TumbleAnimalSystem::Instance() : nullptr;
}

} // namespace

// The tutorial camera wins only while the tutorial runs and the camera is set; next comes cam,
// then the engine's main camera. The result can still be null, which the three ray methods check.
const engine::Camera* TumbleTouchSystem::CurrentCamera() const {
    const TumbleAnimalSystem* pen = Pen();
    if (pen != nullptr && pen->IsTutorial() && tutorialCam) {
        return tutorialCam.Get();
    }
    if (cam) {
        return cam.Get();
    }
    return engine::Camera::main();
}

// Only the single hit of the ray counts, so whatever lies in front hides the rest. An object with
// neither tag, or one tagged as a pet but without an AnimalComponent, leaves the type at Nothing.
TumbleTouchSystem::ObjectData TumbleTouchSystem::GetObject() const {
    ObjectData result;
    const engine::Camera* camera = CurrentCamera();
    if (camera == nullptr) {
        return result;
    }
    const engine::Ray ray = camera->ScreenPointToRay(engine::Input::mousePosition());
    const std::optional<engine::RaycastHit> hit = engine::Physics::Raycast(ray);
    if (!hit || hit->gameObject == nullptr) {
        return result;
    }
    engine::GameObject& object = *hit->gameObject;
    if (object.CompareTag(backgroundTag)) {
        result.type = ObjectType::Background;
        return result;
    }
    if (object.CompareTag(animalTag)) {
        AnimalComponent* pet = object.GetComponent<AnimalComponent>();
        if (pet == nullptr) {
            return result;
        }
        const TumbleAnimalSystem* pen = Pen();
        if (pen != nullptr && pen->IsBlockedByTutorial(pet->ID)) {
            // A pet outside the tutorial's pair acts like ground.
            result.type = ObjectType::Background;
            return result;
        }
        result.type = ObjectType::AnimalModel;
        result.go = &object;
        result.animalComponent = pet;
    }
    return result;
}

// The mask admits the background layer alone, so a carried pet on another layer does not stop the
// ray on its way to the ground.
engine::Vector3 TumbleTouchSystem::Get3DPosition() const {
    const engine::Camera* camera = CurrentCamera();
    if (camera == nullptr) {
        return engine::Vector3::Zero();
    }
    const engine::Ray ray = camera->ScreenPointToRay(engine::Input::mousePosition());
    const std::optional<engine::RaycastHit> hit =
        engine::Physics::Raycast(ray, kGroundRayLength, engine::LayerMask::GetMask({backgroundLayer}));
    return hit ? hit->point : engine::Vector3::Zero();
}

// Walks through all hits and keeps the smallest distance, so the order of the hits does not
// matter. The dropped pet is skipped because it lies under the pointer itself: with it at 9 and
// others at 12 and 10, the pet at 10 is returned.
const AnimalComponent* TumbleTouchSystem::AimedPet(const AnimalComponent& dropped) const {
    const engine::Camera* camera = CurrentCamera();
    if (camera == nullptr) {
        return nullptr;
    }
    const engine::Ray ray = camera->ScreenPointToRay(engine::Input::mousePosition());
    const AnimalComponent* aimed = nullptr;
    float nearest = 0.0f;
    for (const engine::RaycastHit& hit : engine::Physics::RaycastAll(ray)) {
        const AnimalComponent* pet =
            hit.gameObject != nullptr ? hit.gameObject->GetComponent<AnimalComponent>() : nullptr;
        if (pet != nullptr && pet != &dropped && (aimed == nullptr || hit.distance < nearest)) {
            aimed = pet;
            nearest = hit.distance;
        }
    }
    return aimed;
}

bool TumbleTouchSystem::CustomUseableTouch() {
    const TumbleAnimalSystem* pen = Pen();
    return pen != nullptr && pen->Is3DTutorial();
}

void TumbleTouchSystem::OnTouchDown(Data touch) {
    if (isTouchDown) {
        return;
    }
    ObjectData picked = GetObject();
    if (picked.type == ObjectType::AnimalModel && !picked.animalComponent->isControllable) {
        // Spinning, merging or stopped: the press is not taken, so its release is ignored too.
        return;
    }
    // State is written only once the press is accepted, so a refused press leaves isTouchDown
    // false.
    oData = picked;
    isTouchDown = true;
    beginningPoint = touch.beginningPoint;
    if (oData.type == ObjectType::AnimalModel) {
        oData.animalComponent->StopAll();
    }
}

void TumbleTouchSystem::OnDragging(Data /*touch*/) {
    if (oData.type == ObjectType::AnimalModel) {
        // The pet may have left the pen while the finger was down (pen emptied).
        if (AnimalComponent* pet = oData.animalComponent.Get()) {
            if (!isDragging) {
                pet->PickUp();
            }
            const engine::Vector3 p = Get3DPosition();
            // Only x and z follow the ground point: a hit at (3, 0.2, 5) puts the pet at (3, 1,
            // 5).
            pet->transform().SetPosition({p.x, kCarryHeight, p.z});
        }
    }
    isDragging = true;
}

void TumbleTouchSystem::OnTouchUp(Data touch) {
    if (!isTouchDown || !(touch.beginningPoint == beginningPoint)) {
        return;
    }
    if (oData.type == ObjectType::AnimalModel) {
        if (AnimalComponent* pet = oData.animalComponent.Get()) {
            if (isDragging) {
                const engine::Vector3 p = Get3DPosition();
                pet->transform().SetPosition({p.x, 0.0f, p.z});
                const AnimalComponent* aimed = AimedPet(*pet);
                // A pet of the same ID under the finger is the chosen partner. With none there, or
                // one of another ID, CheckMerge decides without a given partner.
                const bool merged = aimed != nullptr && aimed->ID == pet->ID ? pet->CheckMergeAimed(aimed)
                                                                             : pet->CheckMerge();
                if (merged) {
                    SoundEffect::Play(AudioClipType::touch);
                } else {
                    // The press halted the pet with StopAll, so a drop without a merge has to
                    // start its routine again.
                    pet->PlayAIRoutine(0.0f);
                    // Dropped where the interface covers the ground: back onto the free pen at once,
                    // so it neither hides under a button nor takes the button's presses.
                    if (TumbleAnimalSystem* pen = Pen()) {
                        pen->BringIntoFreeArea(*pet, pen->LayoutCount());
                    }
                }
            } else if (pet->Spin()) {
                if (TumbleAnimalSystem* pen = Pen()) {
                    if (PenMainScreen* screen = pen->MainScreen()) {
                        screen->AddPurchasePetGuage(kSpinPurchaseGauge);
                    }
                }
                SoundEffect::Play(AudioClipType::touchpet);
            }
        }
    }
    // Runs even when the pet is gone; a true isTouchDown left behind would make OnTouchDown refuse
    // every later press.
    oData = ObjectData{};
    isTouchDown = false;
    isDragging = false;
}

} // namespace game
