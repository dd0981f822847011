/*
 * Opens the scene in a single Awake: profile, analytics level, music, then the menu. Whether a
 * last play time is stored decides which of two entrances the player sees.
 */
#include "game/app/GameSceneMaster.h"

#include "engine/core/Log.h"
#include "engine/prefs/Prefs.h"
#include "game/profile/UserManager.h"
#include "game/services/AnalyticsController.h"
#include "game/sound/AudioClipBox.h"
#include "game/sound/SoundManager.h"
#include "game/ui/main/UIMain.h"

namespace game {

bool GameSceneMaster::ReturningPlayer() {
    return !engine::Prefs::GetString(std::string(UserManager::kLastPlayTimeKey)).empty();
}

void GameSceneMaster::Awake() {
    const bool returning = ReturningPlayer(); // before the profile is made
    UserManager::Create();
    // The ad policy's events carry the player's level.
    AnalyticsController::Instance()->SetLevelSource([] { return UserManager::Instance()->Level(); });
    SoundManager::Instance()->PlayBGM(AudioClipBox::GetAudioClip(AudioClipType::bgm), 1.0f, 0.7f, true, false,
                                      0.0f);
    // The profile and the music are already started at this point; without a main screen the menu
    // and its entrance are skipped.
    if (!uiMain) {
        engine::Log::Error("GameSceneMaster >>> the scene has no main screen");
        return;
    }
    uiMain->SetMenu();
    // SetMenu has run by now, so either entrance uncovers a menu that is ready.
    if (returning) {
        uiMain->RevealMenu(kReturningRevealSeconds);
    } else {
        uiMain->PlayLogo();
    }
}

} // namespace game
