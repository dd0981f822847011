#include "game/ui/options/ProfileRestart.h"

#include "engine/core/Log.h"
#include "engine/core/SceneManager.h"
#include "game/data/LogicDataManager.h"
#include "game/profile/UserManager.h"
#include "game/sound/SoundManager.h"

namespace game {

void ProfileRestart::FromStore() {
    engine::Log::Info("ProfileRestart >>> the profile was replaced; the game starts again from it");
    if (UserManager::HasInstance()) {
        UserManager::Instance()->Initialize();
    }
    if (SoundManager::HasInstance()) {
        SoundManager::Instance()->LoadSettings();
    }
    if (LogicDataManager::HasInstance()) {
        LogicDataManager::Instance()->StringBag().LoadInitialLanguage();
    }
    engine::SceneManager::LoadScene("Game");
}

} // namespace game
