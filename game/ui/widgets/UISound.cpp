/*
 * Looks up the clip for a type and plays it as an effect.
 */
#include "game/ui/widgets/UISound.h"

#include "game/sound/AudioClipBox.h"
#include "game/sound/SoundManager.h"

namespace game {

void UISound::Play(AudioClipType type) {
    SoundManager::Instance()->PlaySFX(AudioClipBox::GetAudioClip(type));
}

} // namespace game
