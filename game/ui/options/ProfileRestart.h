#pragma once
// ProfileRestart — after an imported profile has replaced the store: the long-lived managers read
// it again (profile, sound settings, interface language) and the game scene is built anew at the
// end of the frame, as a fresh start that reads it would.
namespace game {

class ProfileRestart {
public:
    ProfileRestart() = delete;

    static void FromStore();
};

} // namespace game
