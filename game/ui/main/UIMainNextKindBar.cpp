#include "game/ui/main/UIMainNextKindBar.h"

#include <algorithm>

#include "engine/core/Prefab.h"
#include "game/data/AnimalListObject.h"
#include "game/profile/UserManager.h"
#include "game/ui/widgets/UIProgressFill.h"
#include "game/world/AnimalComponent.h"
#include "game/world/InstantiationHelper.h"
#include "game/world/TumbleAnimalSystem.h"

namespace game {
namespace {

// Leaves anchor's first child when it is a copy of kind's interface model, else replaces it by a
// new interface-mode copy; returns the new copy (nullptr when the old one stayed or none was made).
AnimalComponent* KeepOrReplace(engine::GameObject& anchor, int kind) {
    const AnimalObject* entry = AnimalListObject::Instance().Kind(kind);
    const engine::Prefab* model = entry != nullptr ? engine::Prefab::Find(entry->modelOnUI) : nullptr;
    if (model == nullptr) {
        return nullptr;
    }
    engine::Transform& parent = anchor.transform();
    if (parent.childCount() > 0) {
        engine::GameObject& first = parent.GetChild(0)->gameObject();
        if (first.name() == model->name()) {
            return nullptr;
        }
        engine::Destroy(&first);
    }
    engine::GameObject* copy = InstantiationHelper::Instantiate(model, &parent, true);
    AnimalComponent* pet = copy != nullptr ? copy->GetComponent<AnimalComponent>() : nullptr;
    if (pet != nullptr) {
        pet->SetUIMode();
    }
    return pet;
}

} // namespace

void UIMainNextKindBar::DisplaySlider(bool display) {
    slider->gameObject().SetActive(display && UserManager::Instance()->LastEnabledPetId() <
                                                  AnimalListObject::Instance().KindCount());
}

void UIMainNextKindBar::UpdateProgressPets() {
    const int last = UserManager::Instance()->LastEnabledPetId();
    if (last >= AnimalListObject::Instance().KindCount()) {
        return;
    }
    KeepOrReplace(*parentCurrentPet, last);
    if (AnimalComponent* next = KeepOrReplace(*parentNextPet, last + 1)) {
        if (next->renderer && materialGrayscale) {
            next->renderer->SetSharedMaterial(materialGrayscale);
        }
    }
}

void UIMainNextKindBar::UpdateProgressSlider() {
    const float p = std::clamp(TumbleAnimalSystem::Instance()->GetProgressForNextPet(), 0.0f, 1.0f);
    if (progressFill) {
        progressFill->SetTarget(p); // fills over a moment; the text counts up with it
        return;
    }
    slider->SetValue(p);
    textProgress->SetText(UIProgressFill::PercentText(p));
}

void UIMainNextKindBar::RefreshProgress() {
    UpdateProgressPets();
    UpdateProgressSlider();
}

} // namespace game
