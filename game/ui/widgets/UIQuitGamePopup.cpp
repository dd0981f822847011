/*
 * Handles the two buttons of the quit popup and plays its sounds as it is enabled and disabled.
 */
#include "game/ui/widgets/UIQuitGamePopup.h"

#include "engine/core/GameObject.h"
#include "engine/platform/Application.h"
#include "game/profile/UserManager.h"
#include "game/sound/SoundEffect.h"
#include "game/ui/main/UIMain.h"

namespace game {

void UIQuitGamePopup::OnEnable() {
    SoundEffect::Play(AudioClipType::open);
}

void UIQuitGamePopup::OnDisable() {
    SoundEffect::Play(AudioClipType::open);
}

void UIQuitGamePopup::OnClickQuitGameButton() {
    SoundEffect::Play(AudioClipType::touch);
    UserManager::Instance()->SetLastPlayTime();
    // Without a main screen the reminders are skipped, but the game still quits.
    if (UIMain* screen = uiMain.Get()) {
        screen->RegistDailyRewardPush();
    }
    engine::Application::Quit();
}

void UIQuitGamePopup::OnClickCloseButton() {
    SoundEffect::Play(AudioClipType::touch);
    // Deactivating the object brings on OnDisable, so the "open" sound follows the touch sound.
    gameObject().SetActive(false);
}

} // namespace game
