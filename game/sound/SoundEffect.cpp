/*
 * Looks the clip up on each call and hands it to PlaySFX, which drops a null one.
 */
#include "game/sound/SoundEffect.h"

#include "game/sound/AudioClipBox.h"
#include "game/sound/SoundManager.h"

namespace game {

void SoundEffect::Play(AudioClipType type) {
    if (!SoundManager::HasInstance()) {
        return;
    }
    SoundManager::Instance()->PlaySFX(AudioClipBox::GetAudioClip(type));
}

} // namespace game
