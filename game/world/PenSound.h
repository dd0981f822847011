#pragma once
// PenSound — plays an effect clip of the clip table by its identifier through the sound manager.
#include "game/sound/AudioClipType.h"

namespace game {

class PenSound {
public:
    PenSound() = delete;

    // An effect sound; nothing without a sound manager or when the clip is not loaded.
    static void PlaySFX(AudioClipType type);
};

} // namespace game
