// The options popup on the headless main screen: toggles and their stored settings, reminders,
// pausing and leaving a stage, the pages it opens, the language hand-over and the back key.
#include "OptionsTestSupport.h"

#include "engine/core/Time.h"
#include "engine/platform/PauseHolds.h"
#include "game/core/ProgramVersion.h"
#include "game/data/LogicDataManager.h"
#include "game/services/AnalyticsController.h"
#include "game/sound/Vibration.h"

namespace game::testing {
namespace {

// Taps the options popup's buttons by name and reads the results back from stored preferences,
// button sprites, the sound and analytics controllers, the fake device and the pen's state. Each
// test puts the screen in the menu or in a stage before it opens the options, because the popup
// depends on which one lies beneath: over a stage it stops the clock and offers the exit, over the
// menu it hides the exit. A tap acts on state the whole program shares, so a test first brings
// about the condition it wants to see change and only then taps.
class UIOptionPopupTest : public OptionsTest {
protected:
    void SetUp() override {
        OptionsTest::SetUp();
        MakeOptionsScreen();
    }
    const std::string& Sprite(const engine::Ref<engine::Image>& image) const { return image->sprite(); }
};

TEST_F(UIOptionPopupTest, FreshInstallShowsEverythingOnAndTheMenuHidesTheExit) {
    ui->SetMenu();
    Step(30);
    OpenOptions();
    // No button has been tapped yet, so these four sprites show the defaults, not a choice made in
    // this test.
    EXPECT_EQ(Sprite(options->imageSound), options->spriteEnableButton);
    EXPECT_EQ(Sprite(options->imageVibration), options->spriteEnableButton);
    EXPECT_EQ(Sprite(options->imagePush), options->spriteEnableButton);
    EXPECT_EQ(Sprite(options->imageAnalytics), options->spriteEnableButton);
    EXPECT_TRUE(UIOptionPopup::Push());
    EXPECT_FALSE(Active("Button Exit"));
    EXPECT_TRUE(Active("Image Google"));
    EXPECT_FALSE(Active("Image Apple"));
    // The program's version, whatever the deployment file says (1.2.3 there).
    EXPECT_EQ(options->textVersion->text(), "ver. " + std::string(ProgramVersion()));
    // The equality above would also hold if ProgramVersion itself returned the deployment file's
    // number, so that number is ruled out separately.
    EXPECT_NE(options->textVersion->text(), "ver. 1.2.3");
    EXPECT_TRUE(ui->IsPopupOpended());

    Tap("Button Options Close");
    EXPECT_FALSE(options->IsOpen());
    EXPECT_EQ(pen->State, STATE::MENU);
    EXPECT_FLOAT_EQ(engine::Time::timeScale(), 1.0f);
}

TEST_F(UIOptionPopupTest, SoundTogglesAllThreeChannelsTogetherFollowingTheMusic) {
    struct Case {
        bool bgm, sfx, env; // before
        bool mutedAfter;
    };
    // The new state comes from the music alone: all three channels become the opposite of what the
    // music was. In the last row the music plays while effects and ambience are muted, and the tap
    // mutes all three instead of flipping each one.
    const Case cases[] = {
        {false, false, false, true},
        {true, false, false, false}, // music muted: everything comes back
        {true, true, false, false},
        {false, true, true, true},
    };
    ui->SetMenu();
    OpenOptions();
    // The popup stays open for all the cases. The three setters overwrite what the previous tap
    // left, so no row depends on the one before it.
    for (const Case& c : cases) {
        Sound()->SetBGMMute(c.bgm);
        Sound()->SetSFXMute(c.sfx);
        Sound()->SetENVMute(c.env);
        Tap("Button Sound");
        // The mutes are stored as the words True and False, unlike the push and analytics
        // switches, which store 1 and 0. The empty default below makes a key that was never
        // written fail the comparison.
        const char* stored = c.mutedAfter ? "True" : "False";
        for (const char* key :
             {SoundManager::kBGMMuteKey, SoundManager::kSFXMuteKey, SoundManager::kENVMuteKey}) {
            EXPECT_EQ(engine::Prefs::GetString(key, ""), stored)
                << key << " from " << c.bgm << c.sfx << c.env;
        }
        EXPECT_EQ(Sound()->BGMMute(), c.mutedAfter);
        EXPECT_EQ(Sound()->SFXMute(), c.mutedAfter);
        EXPECT_EQ(Sound()->ENVMute(), c.mutedAfter);
        // The manager's flags could be right while a player still sounds, so the music and effects
        // players are asked as well.
        EXPECT_EQ(Sound()->BGMPlayer().Mute(), c.mutedAfter);
        EXPECT_EQ(Sound()->SFXPlayer().Mute(), c.mutedAfter);
        EXPECT_EQ(Sprite(options->imageSound),
                  c.mutedAfter ? options->spriteDisableButton : options->spriteEnableButton);
        const float knob = options->imageSound->transform()
                               .Find(UIOptionPopup::kToggleKnobName)
                               ->gameObject()
                               .GetComponent<engine::RectTransform>()
                               ->anchoredPosition()
                               .x;
        // The knob sits right of centre when sound is on. In the first row everything ends muted,
        // so its x must be zero or less.
        EXPECT_EQ(knob > 0.0f, !c.mutedAfter);
    }
}

TEST_F(UIOptionPopupTest, VibrationToggleStoresTheSettingAndSilencesTheVibrator) {
    // With a vibrator present, the empty list after the first PlayVibrate points to the setting
    // and not to missing hardware.
    engine::Device::SetVibratorPresent(true);
    ui->SetMenu();
    OpenOptions();
    Tap("Button Vibration");
    EXPECT_EQ(engine::Prefs::GetString(SoundManager::kVibrateKey, ""), "False");
    EXPECT_FALSE(Sound()->Vibrate());
    EXPECT_EQ(Sprite(options->imageVibration), options->spriteDisableButton);
    Vibration::PlayVibrate(10);
    EXPECT_TRUE(engine::Device::Vibrations().empty());

    Tap("Button Vibration");
    EXPECT_EQ(engine::Prefs::GetString(SoundManager::kVibrateKey, ""), "True");
    EXPECT_EQ(Sprite(options->imageVibration), options->spriteEnableButton);
    Vibration::PlayVibrate(10);
    // Exactly one entry after two calls: the pulse requested while vibration was off is dropped,
    // not kept for later.
    EXPECT_EQ(engine::Device::Vibrations(), std::vector<int>{10});
}

TEST_F(UIOptionPopupTest, PushToggleDecidesWhetherGoingToTheBackgroundSchedulesReminders) {
    ui->SetMenu();
    // Reminders scheduled by an earlier trip to the background are dropped when switched off.
    ui->OnApplicationPause(true);
    // Reminders must exist first, or finding none after the tap would prove nothing.
    ASSERT_EQ(notifications.size(), 3u);
    OpenOptions();
    Tap("Button Push");
    // The default of -1 tells a stored 0 from a key that was never written.
    EXPECT_EQ(engine::Prefs::GetInt(UIOptionPopup::kPushKey, -1), 0);
    EXPECT_FALSE(UIOptionPopup::Push());
    EXPECT_EQ(Sprite(options->imagePush), options->spriteDisableButton);
    EXPECT_TRUE(notifications.empty());
    // Switching off has two effects to check: it cleared the reminders already scheduled, and this
    // second trip to the background must add no new ones.
    ui->OnApplicationPause(true);
    EXPECT_TRUE(notifications.empty());

    Tap("Button Push");
    EXPECT_EQ(engine::Prefs::GetInt(UIOptionPopup::kPushKey, -1), 1);
    EXPECT_EQ(Sprite(options->imagePush), options->spriteEnableButton);
    ui->OnApplicationPause(true);
    EXPECT_EQ(notifications.size(), 3u);
}

TEST_F(UIOptionPopupTest, AnalyticsSwitchStopsTheUploadAndStartsItAgain) {
    AnalyticsController* analytics = AnalyticsController::Instance();
    // A collector that never answers: the upload keeps its queue until switched off.
    ASSERT_TRUE(analytics->StartUpload("http://127.0.0.1:9/"));
    ui->SetMenu();
    OpenOptions();
    Tap("Button Analytics");
    EXPECT_EQ(engine::Prefs::GetInt(AnalyticsController::kEnabledKey, -1), 0);
    // Switching off removes the uploader itself, so a null pointer is the sign that uploading has
    // stopped.
    EXPECT_EQ(analytics->Uploader(), nullptr);
    EXPECT_EQ(Sprite(options->imageAnalytics), options->spriteDisableButton);
    // The popup shows the stored choice when it opens again.
    Tap("Button Options Close");
    OpenOptions();
    EXPECT_EQ(Sprite(options->imageAnalytics), options->spriteDisableButton);

    Tap("Button Analytics");
    EXPECT_EQ(engine::Prefs::GetInt(AnalyticsController::kEnabledKey, -1), 1);
    // The tap passes no address, so the controller has to remember the one given to StartUpload to
    // build an uploader again.
    EXPECT_NE(analytics->Uploader(), nullptr) << "the collector of this run again";
    EXPECT_EQ(Sprite(options->imageAnalytics), options->spriteEnableButton);
}

TEST_F(UIOptionPopupTest, OpeningDuringAStagePausesItAndClosingResumes) {
    StartStage();
    StepSeconds(1.0f);
    OpenOptions();
    EXPECT_EQ(pen->State, STATE::PAUSE);
    EXPECT_FLOAT_EQ(engine::Time::timeScale(), 0.0f);
    EXPECT_TRUE(Active("Button Exit"));
    // CurrentTime counts down while the stage runs, so a stopped clock shows as an unchanged
    // value.
    const float left = ui->CurrentTime;
    StepSeconds(2.0f);
    EXPECT_FLOAT_EQ(ui->CurrentTime, left);

    Tap("Button Options Close");
    EXPECT_FALSE(options->IsOpen());
    EXPECT_EQ(pen->State, STATE::GAME);
    EXPECT_FLOAT_EQ(engine::Time::timeScale(), 1.0f);
    StepSeconds(1.0f);
    // One second of play should take about one second off. Asking for more than half a second
    // proves the clock runs again without depending on the exact frame of the resume.
    EXPECT_LT(ui->CurrentTime, left - 0.5f);
}

// The stage clock runs only when neither the options nor the focus holds it. The test lets go of
// each one while the other still holds, then releases the last.
TEST_F(UIOptionPopupTest, OptionsOverAStageAndAFocusChangeHoldTheClockEachOnTheirOwn) {
    StartStage();
    OpenOptions();
    ASSERT_EQ(pen->State, STATE::PAUSE);
    engine::PauseHolds::Hold(engine::PauseCause::Focus);
    engine::PauseHolds::Release(engine::PauseCause::Focus);
    const float left = ui->CurrentTime;
    Step(30);
    // Compared exactly, since not even one frame of stage time may pass while a hold remains.
    EXPECT_EQ(ui->CurrentTime, left) << "the focus came back, the options still hold the stage";
    engine::PauseHolds::Hold(engine::PauseCause::Focus);
    Tap("Button Options Close");
    // The pen's state follows the options alone: it is back to GAME here although the focus hold
    // still keeps the clock still.
    EXPECT_EQ(pen->State, STATE::GAME);
    Step(30);
    EXPECT_EQ(ui->CurrentTime, left) << "the options closed, the focus is still away";
    engine::PauseHolds::Release(engine::PauseCause::Focus);
    Step(60);
    // Sixty steps make one second, so a stage with 30 seconds left would now show 29.
    EXPECT_NEAR(ui->CurrentTime, left - 1.0f, 1e-3f);
}

TEST_F(UIOptionPopupTest, LeavingAPausedStageReturnsToTheMenu) {
    StartStage();
    // The stage needs pets of its own, otherwise the check that none stayed behind would pass for
    // an empty pen.
    ASSERT_GT(StagePetCount(), 0);
    OpenOptions();
    Tap("Button Exit");
    EXPECT_FALSE(options->IsOpen());
    EXPECT_EQ(pen->State, STATE::MENU);
    // The options had set the time scale to 0, and leaving by the exit must restore it just as
    // closing does, or the menu would stand still.
    EXPECT_FLOAT_EQ(engine::Time::timeScale(), 1.0f);
    for (const auto& go : ui->GameUI) {
        EXPECT_FALSE(go->activeSelf()) << go->name();
    }
    // The menu lays out one pet of each unlocked kind again.
    ASSERT_TRUE(StepUntil([&] { return StagePetCount() == profile->MaxPetID(); }, 120));
    // The count could match with a leftover among the pets, so the ids are checked too. Menu kinds
    // start at 1, so an id of 0 belongs to the stage.
    for (const AnimalMap::Entry& entry : pen->animals.Entries()) {
        EXPECT_GE(entry.id, 1) << "a stage pet (zero-based id) stayed in the pen";
    }
}

TEST_F(UIOptionPopupTest, TermsAndPrivacyOpenThePageOfTheInterfaceLanguage) {
    struct Case {
        SupportLanguage language;
        const char* terms;
        const char* privacy;
    };
    // Korean and Japanese have pages of their own; both Chinese variants fall back to the English
    // ones.
    const Case cases[] = {
        {SupportLanguage::kEnglish, "https://t.example/en", "https://p.example/en"},
        {SupportLanguage::kKorean, "https://t.example/ko", "https://p.example/ko"},
        {SupportLanguage::kJapanese, "https://t.example/ja", "https://p.example/ja"},
        {SupportLanguage::kChineseCn, "https://t.example/en", "https://p.example/en"},
        {SupportLanguage::kChineseTw, "https://t.example/en", "https://p.example/en"},
    };
    ui->SetMenu();
    OpenOptions();
    for (const Case& c : cases) {
        // The language changes while the popup stays open, so the page has to be chosen at the tap
        // and not when the popup opens.
        ASSERT_TRUE(LogicDataManager::Instance()->StringBag().ChangeLanguage(c.language).ok);
        // The list of opened pages keeps growing across the cases. The first case reads entries 0
        // and 1, the second 2 and 3, and so on.
        const std::size_t before = engine::Device::OpenedUrls().size();
        Tap("Button Terms");
        Tap("Button Privacy");
        ASSERT_EQ(engine::Device::OpenedUrls().size(), before + 2);
        EXPECT_EQ(engine::Device::OpenedUrls()[before], c.terms);
        EXPECT_EQ(engine::Device::OpenedUrls()[before + 1], c.privacy);
    }
    Tap("Button Moregames");
    EXPECT_EQ(engine::Device::OpenedUrls().back(), "https://m.example/dev");
}

TEST_F(UIOptionPopupTest, UnconfiguredPagesOpenNothing) {
    // Replaces the addresses the fixture configured, before any button can use them.
    options->settings = OptionSettings{};
    ui->SetMenu();
    OpenOptions();
    Tap("Button Terms");
    Tap("Button Privacy");
    Tap("Button Moregames");
    EXPECT_TRUE(engine::Device::OpenedUrls().empty());
}

TEST_F(UIOptionPopupTest, LanguageButtonHandsOverToTheLanguagePopupAndKeepsTheStagePaused) {
    std::vector<std::string> log;
    FakePopup language("language", &log);
    ui->Popups().Register(&language, MainScreenPopups::Traits(MainScreenPopups::kLanguage, 30));
    StartStage();
    OpenOptions();
    Tap("Button Language");
    // The whole log is compared, so the language popup must be shown once and receive no other
    // logged call.
    EXPECT_EQ(log, std::vector<std::string>{"show language"});
    EXPECT_FALSE(options->IsOpen());
    // Unlike the close button, this way out hides the options without resuming the stage, because
    // the player is still in a popup.
    EXPECT_EQ(pen->State, STATE::PAUSE);
    EXPECT_FLOAT_EQ(engine::Time::timeScale(), 0.0f);
    // The language popup brings the options back when it closes.
    language.open = false;
    // The fake does not reopen the options itself, so the test makes that call in its place.
    options->Show();
    EXPECT_TRUE(options->IsOpen());
    // The exit is offered again, so the popup still knows that a stage lies beneath it.
    EXPECT_TRUE(Active("Button Exit"));
}

TEST_F(UIOptionPopupTest, BackKeyClosesTheInnerViewsFirst) {
    ui->SetMenu();
    OpenOptions();
    Tap("Button Gamecenter");
    ASSERT_TRUE(Active("Game Services Panel"));
    Tap("Button Achievements");
    ASSERT_TRUE(parts.achievements->IsOpen());

    // A queued key is handled in the next frame, so each press gets a step of its own and closes
    // one layer.
    const auto back = [] {
        engine::Input::QueueBackKey();
        Step();
    };
    back();
    EXPECT_FALSE(parts.achievements->IsOpen());
    EXPECT_TRUE(Active("Game Services Panel"));
    back();
    EXPECT_FALSE(Active("Game Services Panel"));
    EXPECT_TRUE(options->IsOpen());
    back();
    EXPECT_FALSE(options->IsOpen());
    // The press that closes the options must not also reach the menu and bring up the quit dialog.
    EXPECT_FALSE(screen.quit->gameObject().activeSelf());

    // Closed with the panel open (the panel covers the close button, so from code), it opens
    // again on its main page.
    OpenOptions();
    Tap("Button Gamecenter");
    options->OnClickCloseButton();
    OpenOptions();
    EXPECT_FALSE(Active("Game Services Panel"));
}

} // namespace
} // namespace game::testing
