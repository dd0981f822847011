/*
 * Fills one cell of the collection row from a kind number and a model template. SetCell places the
 * model and hands over to UpdateCell, which compares the kind with the player's MaxPetID to choose
 * the locked or the unlocked look.
 */
#include "game/ui/popups/UICollectionCell.h"

#include "game/data/LogicDataManager.h"
#include "game/profile/UserManager.h"
#include "game/ui/popups/PopupPetModel.h"

namespace game {

void UICollectionCell::SetCell(int kind, const engine::Prefab* model) {
    number = kind;
    petTemplate = model;
    // A model already placed is kept, so a cell should stay with one kind: another template would
    // change the name but not the pet.
    if (!m_model) {
        m_model = PopupPetModel::Place(model, *parent);
        animalComponent = m_model ? m_model->GetComponent<AnimalComponent>() : nullptr;
    }
    if (AnimalComponent* pet = animalComponent.Get()) {
        pet->SetUIMode();
    }
    UpdateCell();
    gameObject().SetActive(true);
}

void UICollectionCell::UpdateCell() {
    AnimalComponent* pet = animalComponent.Get();
    // The highest kind itself counts as unlocked: with MaxPetID 3, cell 3 shows its name and cell
    // 4 shows "?".
    if (UserManager::Instance()->MaxPetID() < number) {
        if (pet != nullptr) {
            pet->SetAnimator(false);
            if (pet->renderer && materialGrayscale) {
                pet->renderer->SetSharedMaterial(materialGrayscale);
            }
        }
        textNumber->SetText("?");
        return;
    }
    if (pet != nullptr) {
        pet->SetAnimator(true);
        pet->SetDefaultTexture();
        // The animator has no state of its own until one is played.
        if (pet->animator && pet->animator->HasState(AnimalComponent::kIdleA)) {
            pet->animator->Play(AnimalComponent::kIdleA, -1);
        }
    }
    textNumber->SetText(LogicDataManager::Instance()->StringBag().GetString(
        PopupPetModel::NameKey(petTemplate != nullptr ? petTemplate->name() : std::string())));
}

} // namespace game
