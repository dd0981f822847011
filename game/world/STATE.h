#pragma once
// STATE — the pen's mode. The main screen, the tutorial and the options popup write it; merging,
// the stage countdown and the options popup read it. The numbers are part of the saved design.
namespace game {

enum class STATE : int {
    VALID = 0,    // before the menu first opens
    MENU = 1,     // menu display: pets wander, nothing merges
    TUTORIAL = 2, // first stage while the tutorial guides the first merge
    GAME = 3,     // stage running: the timer counts, merging allowed
    CLEAR = 4,    // defined, never entered
    FAIL = 5,     // stage time ran out
    PAUSE = 6,    // stage paused (options open) or stage cleared
};

} // namespace game
