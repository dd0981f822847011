#pragma once
// SoundEffect — plays an effect clip of the clip table by its identifier: what every screen and
// the pen call for taps, popups, summons and merges.
#include "game/sound/AudioClipType.h"

namespace game {

class SoundEffect {
public:
    SoundEffect() = delete;
    // Nothing without a sound manager (one made here would drop the clip table loaded at
    // start-up) or when the clip is not loaded.
    static void Play(AudioClipType type);
};

} // namespace game
