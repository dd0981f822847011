#pragma once
// AudioClipType — identifiers of every clip; each loaded entry's name is its resource path.
// The two *_Start entries only mark where the music and the effects begin.
#include <string_view>

namespace game {

enum class AudioClipType : int {
    BGM_Start = 0,
    bgm = 1,
    fever = 2, // loaded; nothing in the game plays it yet
    SFX_Start = 3,
    merge = 4,    // a merge has finished
    newpet = 5,   // new-pet popup opens, stage cleared
    open = 6,     // a popup opens
    spawn = 7,    // a pet is added to the pen
    touch = 8,    // a button is pressed
    touchpet = 9, // a touched pet is let go
    Count = 10,
};

// The entry's name ("fever"), which is also its resource path; "" outside the table.
constexpr std::string_view AudioClipTypeName(AudioClipType type) {
    constexpr std::string_view kNames[] = {"BGM_Start", "bgm",  "fever", "SFX_Start", "merge",
                                           "newpet",    "open", "spawn", "touch",     "touchpet"};
    const int i = static_cast<int>(type);
    return i >= 0 && i < static_cast<int>(AudioClipType::Count) ? kNames[i] : std::string_view();
}

} // namespace game
