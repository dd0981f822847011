#pragma once
// GameSceneMaster — opens the "Game" scene: the player profile, the background music, the menu,
// then the main screen's logo overlay (whose end runs the offline computation). A returning player
// has seen the logo in the logo scene already: the menu shows through a short white-out instead.
#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace game {

class UIMain;

class GameSceneMaster : public engine::Component {
public:
    engine::Ref<UIMain> uiMain;

    // Seconds of the returning player's white-out, and of each logo-scene fade for that player.
    static constexpr float kReturningRevealSeconds = 0.3f;
    static constexpr float kReturningLogoFadeSeconds = 0.3f;

    // A profile was played on this device before (its last play time is stored).
    static bool ReturningPlayer();

    void Awake() override;
};

} // namespace game
