#include "game/app/GameSceneMaster.h"

#include "game/profile/UserManager.h"
#include "game/sound/AudioClipBox.h"
#include "game/sound/SoundManager.h"

namespace game {

void GameSceneMaster::Awake() {
    UserManager::Create();
    SoundManager::Instance()->PlayBGM(AudioClipBox::GetAudioClip(AudioClipType::bgm), 1.0f, 0.7f, true, false,
                                      0.0f);
}

} // namespace game
