// UIMain — new pet kinds: every summon is checked for a kind never owned before (popup, analytics,
// the closing message once every kind is found) and the next-kind bar (UIMainNextKindBar) hears of
// it. A change of the purchase kind tops up the lower kinds.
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
// An id counts as new only above the highest enabled kind, so repeats and lower kinds just refresh
// the bar. The profile is raised first because DisplaySlider and UpdateProgressPets read the top
// kind back from it.
void UIMain::SummonPetEvent(int id) {
    UserManager* profile = UserManager::Instance();
    if (profile->LastEnabledPetId() < id) {
        profile->SetLastEnabledPetId(id);
        DisplaySlider(true);
        engine::Ref<UIMain> self(this);
        ShowPopup(
            [self, id] {
                // The action may run many frames after it was queued, so the screen is looked up
                // again through the Ref.
                if (UIMain* screen = self.Get()) {
                    screen->NewKindAction(id);
                }
            },
            -1);
        UpdateProgressPets();
        // Kind 7 after 2 resets logs "Animal207".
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
    // Queued rather than drawn here, so the closing message waits its turn behind the new-kind
    // popup.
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

// SetPurchaseButton comes before CelebrateNewPurchaseKind, which animates the model just placed on
// the button.
void UIMain::CurrentPetChanged(int /*number*/) {
    SetPurchaseButton();
    SetADAnimalButton();
    SetBeforePet();
    CelebrateNewPurchaseKind();
}

// Walks the kinds below the current one, counting every two of a kind as one of the next, and
// summons a pet where that count is even. With current kind 3 and two pets each of kinds 1 and 2:
// kind 1 gives 2, so one is summoned and carry becomes 3; kind 2 gives 2 + 3 / 2 = 3, odd, so
// nothing is added.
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
