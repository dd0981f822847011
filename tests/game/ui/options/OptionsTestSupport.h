#pragma once
// Shared set-up of the options and reset tests: the main screen built headless with the options
// popup, its game services and the reset added by OptionsBuilder, a settings file of known pages
// and achievement identifiers, and string bags for the languages the pages depend on.
#include <string>

#include "engine/platform/Device.h"
#include "engine/prefs/Prefs.h"
#include "engine/resources/Resources.h"
#include "game/core/ObjectNames.h"
#include "game/sound/SoundManager.h"
#include "game/ui/options/OptionsBuilder.h"
#include "game/ui/options/UIAchievementsPopup.h"
#include "game/ui/options/UIOptionPopup.h"
#include "game/ui/reset/ResetRewardModels.h"
#include "game/ui/reset/UIResetEffect.h"
#include "game/ui/reset/UIResetPopup.h"
#include "tests/game/ui/UiTestSupport.h"

namespace game::testing {

inline constexpr const char* kOptionsSettings = "terms_ko = https://t.example/ko\n"
                                                "terms_ja = https://t.example/ja\n"
                                                "terms = https://t.example/en\n"
                                                "privacy_ko = https://p.example/ko\n"
                                                "privacy_ja = https://p.example/ja\n"
                                                "privacy = https://p.example/en\n"
                                                "moregames = https://m.example/dev\n"
                                                "version = 1.2.3\n"
                                                "achievement_level_1 = AAAAAAAAAAAAAAAA01\n"
                                                "achievement_level_5 = AAAAAAAAAAAAAAAA05\n"
                                                "achievement_level_10 = AAAAAAAAAAAAAAAA10\n"
                                                "achievement_level_30 = AAAAAAAAAAAAAAAA30\n"
                                                "achievement_level_50 = AAAAAAAAAAAAAAAA50\n";

class OptionsTest : public UiTest {
protected:
    void SetUp() override {
        UiTest::SetUp();
        WriteAsset("Config/Options.settings", kOptionsSettings);
        // One caption per bag, so a language switch is visible; the pages follow the bag.
        for (const char* code : {"kr", "jp", "cn", "tw"}) {
            WriteAsset(std::string("LogicData/StringBag_") + code + ".xml",
                       "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<plist version=\"1.0\">\n<dict>\n"
                       "<key>ui.level</key><string>L{0}</string>\n</dict>\n</plist>\n");
        }
    }

    static void WriteAsset(const std::string& path, const std::string& text) {
        testutil::WriteAll((std::filesystem::path(engine::Resources::Root()) / path).string(), text);
    }

    // The main screen with the options and the reset, one frame stepped.
    void MakeOptionsScreen() {
        MakeScreen();
        parts = OptionsBuilder::Build(screen);
        options = parts.options;
        resetPopup = parts.reset.popup;
        worldRow = parts.reset.worldRow;
        Step();
    }

    // Taps the options button, lets the queue open the popup and its card finish growing (a tap on
    // a card still scaling in can miss; the taps here are about what the popup does).
    void OpenOptions() {
        Tap(game::ObjectNames::kOptionsButton);
        ASSERT_TRUE(StepUntil([&] { return options->IsOpen(); }, 10));
        Step(30);
    }

    static SoundManager* Sound() { return SoundManager::Instance(); }

    OptionsBuilder::Parts parts;
    UIOptionPopup* options = nullptr;
    UIResetPopup* resetPopup = nullptr;
    ResetRewardModels* worldRow = nullptr;
};

} // namespace game::testing
