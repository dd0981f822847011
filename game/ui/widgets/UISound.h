#pragma once
// UISound — the interface's effect sounds (taps, popups opening and closing), played through the
// sound manager's clip table. One place, so the screens do not each reach into the sound folder.
#include "game/sound/AudioClipType.h"

namespace game {

class UISound {
public:
    UISound() = delete;

    // Plays an effect clip; nothing when the clip table is not loaded.
    static void Play(AudioClipType type);
    static void Touch() { Play(AudioClipType::touch); }
    static void Open() { Play(AudioClipType::open); }
};

} // namespace game
