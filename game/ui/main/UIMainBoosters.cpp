// Outside a tutorial a tap on the speed or auto button shows a toast saying the booster is always
// on, so it never looks dead.
#include "game/ui/main/UIMainBoosters.h"

#include "game/data/LogicDataManager.h"
#include "game/profile/UserManager.h"
#include "game/ui/main/UIMain.h"
#include "game/ui/widgets/UILayout.h"
#include "game/ui/widgets/UIToastMessage.h"

namespace game {

void UIMainBoosters::UpdateSpeedButton() {
    UILayout::SetFaceColour(*imageSpeedBackground, colorFeverSlider);
    textSpeedDuration->gameObject().SetActive(false);
    textSpeedInfinite->gameObject().SetActive(true);
    DisplaySpeedButtonADIcon(false);
    is2XModeEnabled = true;
}

void UIMainBoosters::DisplaySpeedButtonADIcon(bool display) {
    imageSpeedADIcon->gameObject().SetActive(display);
}

void UIMainBoosters::OnClickSpeedButton() {
    if (Is3DTutorial()) {
        return;
    }
    if (IsTutorial()) {
        Tutorial()->X2ButtonClicked();
        return;
    }
    // Always on, so a tap changes nothing; it still answers, saying what the booster does.
    ShowBoosterToast("message.booster.2x");
}

void UIMainBoosters::ShowBoosterToast(const char* key) {
    if (UIToastMessage::HasInstance()) {
        UIToastMessage::Instance()->ShowMessage(LogicDataManager::Instance()->StringBag().GetString(key));
    }
}

void UIMainBoosters::OnClickAutoButton() {
    if (Is3DTutorial()) {
        return;
    }
    if (IsTutorial()) {
        UIMainTutorial* tutorial = Tutorial();
        tutorial->DisplayTutorial(false, true);
        tutorial->StopTutorial();
        return;
    }
    ShowBoosterToast("message.booster.auto");
}

void UIMainBoosters::SetADAnimalButton() {
    PlaceKindModel(*parentADAnimalButton, UserManager::Instance()->CurrentPetId());
}

void UIMainBoosters::CheckADAnimalButton() {
    // The button would sell ten pets for a video; it is not offered, so its tutorial step (which
    // waits for a tap on it) is never started either.
    objectADAnimalButton->SetActive(false);
}

} // namespace game
