// UIMain — the booster buttons: the speed button of the always-on double summon, the auto button
// (ends a running tutorial) and the ad-pet button, which stays hidden. Outside a tutorial a tap on
// the speed or auto button shows a toast saying the booster is always on, so it never looks dead.
#include "game/data/LogicDataManager.h"
#include "game/profile/UserManager.h"
#include "game/ui/main/UIMain.h"
#include "game/ui/widgets/UILayout.h"
#include "game/ui/widgets/UIToastMessage.h"

namespace game {

void UIMain::UpdateSpeedButton() {
    UILayout::SetFaceColour(*imageSpeedBackground, colorFeverSlider);
    textSpeedDuration->gameObject().SetActive(false);
    textSpeedInfinite->gameObject().SetActive(true);
    DisplaySpeedButtonADIcon(false);
    is2XModeEnabled = true;
}

void UIMain::DisplaySpeedButtonADIcon(bool display) {
    imageSpeedADIcon->gameObject().SetActive(display);
}

void UIMain::OnClickSpeedButton() {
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

void UIMain::ShowBoosterToast(const char* key) {
    if (UIToastMessage::HasInstance()) {
        UIToastMessage::Instance()->ShowMessage(LogicDataManager::Instance()->StringBag().GetString(key));
    }
}

void UIMain::OnClickAutoButton() {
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

void UIMain::SetADAnimalButton() {
    PlaceKindModel(*parentADAnimalButton, UserManager::Instance()->CurrentPetId());
}

void UIMain::CheckADAnimalButton() {
    // The button would sell ten pets for a video; it is not offered, so its tutorial step (which
    // waits for a tap on it) is never started either.
    objectADAnimalButton->SetActive(false);
}

} // namespace game
