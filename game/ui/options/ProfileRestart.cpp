#include "game/ui/options/ProfileRestart.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"
#include "game/data/LogicDataManager.h"
#include "game/profile/UserManager.h"
#include "game/sound/SoundManager.h"
#include "game/tutorial/TutorialManager.h"
#include "game/ui/widgets/UIIndicator.h"
#include "game/ui/widgets/UIToastMessage.h"
#include "game/world/TumbleAnimalSystem.h"

namespace game {
namespace {

// Managers that the game scene builds keep their whole object tree across loads; the scene built
// anew brings its own, which would otherwise destroy themselves as duplicates of the old ones.
template <typename T> void DropSceneManager() {
    if (T::HasInstance()) {
        engine::Destroy(&T::Instance()->transform().root()->gameObject());
    }
}

} // namespace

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
    DropSceneManager<TumbleAnimalSystem>();
    DropSceneManager<TutorialManager>();
    DropSceneManager<UIToastMessage>();
    DropSceneManager<UIIndicator>();
    // The import may come from a paused stage (time stopped); the new menu runs.
    engine::Time::SetTimeScale(1.0f);
    engine::SceneManager::LoadScene("Game");
}

} // namespace game
