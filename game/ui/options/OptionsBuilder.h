#pragma once
// OptionsBuilder — adds the options popup (with its game-services panel and achievements screen)
// and the reset (popup, transition, world row of reward models) to the main screen, under its
// popup slot, and plugs them into its UIMain. The main screen's "Button Reset" opens the reset
// popup. Call once, right after MainScreenBuilder::Build.
//
// Names the tests and the bot look for: "UIOptionPopup", "Button Sound", "Button Vibration",
// "Button Push", "Button Analytics", "Button Language", "Button Terms", "Button Privacy", "Button Moregames",
// "Button Gamecenter", "Button Exit", "Button Options Close", "Game Services Panel",
// "Button Achievements", "Button Game Services Close", "UIAchievementsPopup",
// "Button Achievements Close", and those of ResetBuilder.
#include "game/ui/main/MainScreenBuilder.h"
#include "game/ui/reset/ResetBuilder.h"

namespace game {

class UIAchievementsPopup;
class UIOptionPopup;

class OptionsBuilder {
public:
    OptionsBuilder() = delete;

    struct Parts {
        UIOptionPopup* options = nullptr;
        UIAchievementsPopup* achievements = nullptr;
        ResetBuilder::Parts reset;
    };

    static Parts Build(MainScreenBuilder::Screen& screen);
};

} // namespace game
