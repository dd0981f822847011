// UIMain — the booster buttons: the speed button of the always-on double summon, the auto button
// (ends a running tutorial) and the ad-pet button, which stays hidden.
#include "game/profile/UserManager.h"
#include "game/ui/main/UIMain.h"

namespace game {

void UIMain::UpdateSpeedButton() {
    imageSpeedBackground->SetColor(colorFeverSlider);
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
    }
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
