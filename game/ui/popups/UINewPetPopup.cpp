/*
 * Presents one pet kind with its picture, name and a message that depends on how the kind was
 * gained. ShowNewAnimal stores the kind, swaps the old model copy for a new one and activates the
 * popup. Closing destroys that copy, hides the popup and, for one configured kind, goes on to the
 * rating popup. The enable and disable hooks add the sounds and have the main screen refresh its
 * background colour.
 */
#include "game/ui/popups/UINewPetPopup.h"

#include "engine/anim/Animator.h"
#include "engine/render/MeshRenderer.h"
#include "game/data/ConstValueObject.h"
#include "game/data/LogicDataManager.h"
#include "game/profile/UserManager.h"
#include "game/sound/AudioClipType.h"
#include "game/sound/SoundEffect.h"
#include "game/ui/main/UIMain.h"
#include "game/ui/popups/PopupPetModel.h"
#include "game/world/AnimalComponent.h"

namespace game {

// A purchase is a kind that is already the current pet and not above the highest one reached. With
// MaxPetID 5 and current pet 3, id 3 counts as a purchase while id 6 does not. Without a profile
// the answer is false, so the new friend message shows.
bool UINewPetPopup::IsNewPurchaseKind(int id) {
    const UserManager* profile = UserManager::HasInstance() ? UserManager::Instance() : nullptr;
    return profile != nullptr && profile->CurrentPetId() == id && id <= profile->MaxPetID();
}

void UINewPetPopup::ShowNewAnimal(int id) {
    currentId = id;
    const bool purchase = IsNewPurchaseKind(id);
    if (messageNewFriend) {
        messageNewFriend->SetActive(!purchase);
    }
    if (messageNewPurchase) {
        messageNewPurchase->SetActive(purchase);
    }
    // The previous copy goes first, so showing a second kind while the popup is open does not
    // leave two models on the anchor.
    DestroyBeforeObject();
    const engine::Prefab* model = PopupPetModel::InterfaceTemplate(id);
    engine::GameObject* copy = PopupPetModel::Place(model, *parent);
    beforeAnimalObject = copy;
    gameObject().SetActive(true);
    if (copy != nullptr) {
        // Shown as its template has it (animated), only without the ground shadow a pen model
        // carries: there is no ground under an interface picture.
        if (auto* renderer = copy->GetComponent<engine::MeshRenderer>()) {
            renderer->castsShadow = false;
        }
        // The idle is played only if the animator has that state; other models are left as they
        // are.
        if (auto* animator = copy->GetComponent<engine::Animator>();
            animator != nullptr && animator->HasState(AnimalComponent::kIdleA)) {
            animator->Play(AnimalComponent::kIdleA, -1, 0.0f);
        }
    }
    textName->SetText(LogicDataManager::Instance()->Sheet().Localize(
        PopupPetModel::NameKey(model != nullptr ? model->name() : std::string())));
}

void UINewPetPopup::OnClickCloseButton() {
    SoundEffect::Play(AudioClipType::touch);
    DestroyBeforeObject();
    gameObject().SetActive(false);
    // currentId outlives the close, so it can still be compared here, after the popup is hidden.
    if (currentId == ConstValueObject::Instance().ratingPopupEnabledPetID) {
        if (UIMain* screen = uiMain.Get()) {
            screen->ShowRatingPopup();
        }
    }
}

void UINewPetPopup::DestroyBeforeObject() {
    if (engine::GameObject* copy = beforeAnimalObject.Get()) {
        engine::Destroy(copy);
    }
    // Cleared at once, so a repeated call finds nothing to destroy.
    beforeAnimalObject = nullptr;
}

void UINewPetPopup::OnEnable() {
    SoundEffect::Play(AudioClipType::newpet);
}

void UINewPetPopup::OnDisable() {
    // Not when the scene goes away: the screen it would recolour is going too.
    if (gameObject().IsDestroying()) {
        return;
    }
    SoundEffect::Play(AudioClipType::open);
    if (UIMain* screen = uiMain.Get()) {
        screen->RefreshBackgroundColor(true);
    }
}

bool UINewPetPopup::IsOpen() const {
    return gameObject().activeSelf();
}

} // namespace game
