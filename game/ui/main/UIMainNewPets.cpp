// UIMain — new pet kinds and the progress bar: every summon is checked for a kind never owned
// before (popup, analytics, the closing message once every kind is found); the bar shows how close
// the pen is to the next kind. A change of the purchase kind tops up the lower kinds.
#include <algorithm>

#include "engine/core/Prefab.h"
#include "engine/tween/Tweens.h"
#include "game/data/AnimalListObject.h"
#include "game/data/LogicDataManager.h"
#include "game/profile/UserManager.h"
#include "game/services/AnalyticsController.h"
#include "game/ui/main/MainScreenNewPetPopup.h"
#include "game/ui/main/UIMain.h"
#include "game/ui/widgets/UIAlertPopup.h"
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

void UIMain::SummonPetEvent(int id) {
    UserManager* profile = UserManager::Instance();
    if (profile->LastEnabledPetId() < id) {
        profile->SetLastEnabledPetId(id);
        DisplaySlider(true);
        engine::Ref<UIMain> self(this);
        ShowPopup(
            [self, id] {
                if (UIMain* screen = self.Get()) {
                    screen->NewKindAction(id);
                }
            },
            -1);
        UpdateProgressPets();
        const std::string name =
            "Animal" + std::to_string(static_cast<long long>(profile->LastEnabledPetId()) +
                                      100LL * profile->ResetCount()); // a huge reset count must not wrap
        AnalyticsController::Instance()->AddProgressionEvent(name);
        profile->LogAnalyticsEvent(name);
    }
    UpdateProgressSlider();
}

void UIMain::NewKindAction(int id) {
    if (auto* popup = Popups().Find<MainScreenNewPetPopup>(MainScreenPopups::kNewPet)) {
        popup->ShowNewAnimal(id);
    }
    CheckADAnimalButton();
    UpdateCameraSizeForLayout();
    if (UserManager::Instance()->LastEnabledPetId() >= AnimalListObject::Instance().KindCount()) {
        engine::Ref<UIMain> self(this);
        ShowPopup(
            [self] {
                if (UIMain* screen = self.Get()) {
                    screen->AlertPopup()->DrawPopup(
                        LogicDataManager::Instance()->Sheet().Localize("uicommon_finish"), false, nullptr,
                        nullptr, "", "");
                }
            },
            -1);
    }
}

void UIMain::DisplaySlider(bool display) {
    slider->gameObject().SetActive(display && UserManager::Instance()->LastEnabledPetId() <
                                                  AnimalListObject::Instance().KindCount());
}

void UIMain::UpdateProgressPets() {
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

void UIMain::UpdateProgressSlider() {
    const float p = std::clamp(TumbleAnimalSystem::Instance()->GetProgressForNextPet(), 0.0f, 1.0f);
    if (progressFill) {
        progressFill->SetTarget(p); // fills over a moment; the text counts up with it
        return;
    }
    slider->SetValue(p);
    textProgress->SetText(UIProgressFill::PercentText(p));
}

void UIMain::RefreshProgress() {
    UpdateProgressPets();
    UpdateProgressSlider();
}

void UIMain::CurrentPetChanged(int /*number*/) {
    SetPurchaseButton();
    SetADAnimalButton();
    SetBeforePet();
    CelebrateNewPurchaseKind();
}

void UIMain::SetBeforePet() {
    TumbleAnimalSystem* pen = TumbleAnimalSystem::Instance();
    const int current = UserManager::Instance()->CurrentPetId();
    int carry = 0;
    for (int n = 1; n < current; ++n) {
        if (const AnimalMap::List* pets = pen->GetPets(n)) {
            carry = static_cast<int>(pets->size()) + carry / 2;
            if (carry % 2 == 0) {
                pen->SummonAnimal(n, true);
                ++carry;
            }
        } else {
            pen->SummonAnimal(n, true);
            carry = carry / 2 + 1;
        }
    }
}

} // namespace game
