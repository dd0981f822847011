#include "game/ui/widgets/UIQuitGamePopup.h"

#include "engine/core/GameObject.h"
#include "engine/platform/Application.h"
#include "game/profile/UserManager.h"
#include "game/ui/main/UIMain.h"
#include "game/ui/widgets/UISound.h"

namespace game {

void UIQuitGamePopup::OnEnable() {
    UISound::Open();
}

void UIQuitGamePopup::OnDisable() {
    UISound::Open();
}

void UIQuitGamePopup::OnClickQuitGameButton() {
    UISound::Touch();
    UserManager::Instance()->SetLastPlayTime();
    if (UIMain* screen = uiMain.Get()) {
        screen->RegistDailyRewardPush();
    }
    engine::Application::Quit();
}

void UIQuitGamePopup::OnClickCloseButton() {
    UISound::Touch();
    gameObject().SetActive(false);
}

} // namespace game
