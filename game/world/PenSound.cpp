#include "game/world/PenSound.h"

#include "game/sound/AudioClipBox.h"
#include "game/sound/SoundManager.h"

namespace game {

void PenSound::PlaySFX(AudioClipType type) {
    // Never made from here: a new sound manager would drop the clip table loaded at start-up.
    if (!SoundManager::HasInstance()) {
        return;
    }
    SoundManager::Instance()->PlaySFX(AudioClipBox::GetAudioClip(type));
}

} // namespace game
