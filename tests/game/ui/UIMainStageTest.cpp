// Stage play: the countdown, starting a stage through the play button, merge results, clear and
// fail with their panels, the one continue per stage, and hints.
#include "UiTestSupport.h"

#include <fstream>

#include "engine/core/Time.h"
#include "engine/platform/PauseHolds.h"
#include "engine/prefs/Prefs.h"
#include "game/core/ObjectNames.h"
#include "game/services/ADManager.h"
#include "game/services/AdMediationController.h"
#include "game/services/JsonLinesSink.h"
#include "game/services/LocalAdSdk.h"
#include "game/ui/text/LocalizedText.h"
#include "game/ui/widgets/UIPopupMotion.h"

namespace game::testing {
namespace {

// Adds the three ways a stage test moves on: videos that pay or fail, a countdown that runs out,
// and a stage played to its clear. They work on the screen and the running stage, so MakeScreen,
// and for the last two StartStage, come first.
class UIMainStageTest : public UiTest {
protected:
    // The local ad SDK with short videos; rewarded videos then pay out (Fill) or fail.
    void StartAds(AdOutcome outcome) {
        AdSettings s;
        s.rewardedVideoUnit = "9a4f2c7e1b8d4e03a6c5f0b1d2e3c4a8";
        s.outcome = outcome;
        // Loading, playing and closing add up to 0.7 s, about 42 frames, well inside the waits of
        // up to 600 frames in the tests.
        s.loadSeconds = 0.1f;
        s.videoSeconds = 0.5f;
        s.autoCloseSeconds = 0.1f;
        auto* controller = AdMediationController::Instance();
        // The SDK is set before the broker is initialized, so that the broker starts on the local
        // one.
        controller->SetSdk(LocalAdSdk::Create(s));
        controller->InitializeAdBroker("", "", s.rewardedVideoUnit,
                                       AdMediationController::BannerPosition::BottomCenter);
        // Half a second of frames covers the 0.1 s load, so a video that fills is ready before a
        // test taps for it.
        Step(30);
    }

    // Lets the countdown run out.
    void RunOut() {
        // 0.05 s is about three frames, so the limit of ten is ample. An ASSERT that fails in a
        // helper leaves the helper but not the calling test.
        ui->CurrentTime = 0.05f;
        ASSERT_TRUE(StepUntil([&] { return pen->State == STATE::FAIL; }, 10));
    }

    // Merges every pair with the hint's auto-merge and waits for the clear.
    void ClearByAutoMerge() {
        ASSERT_TRUE(StepUntil(
            [&] {
                // AutoMerge is called on every frame of play, since pairs become free at different
                // times. Outside GAME the loop just lets the frames pass until the panel comes up.
                if (pen->State == STATE::GAME) {
                    pen->AutoMerge();
                }
                return screen.clear->gameObject().activeSelf();
            },
            3000));
    }
};

// The formatter is static, so this runs without the fixture or a screen.
TEST(UIMainCountdownText, FormatsMinutesAndRoundedSeconds) {
    struct Case {
        float seconds;
        const char* text;
    };
    // Seconds are rounded to the nearest whole, halves up, before they are split into minutes:
    // 62.5 becomes 63 and reads 1:03, while 59.5 becomes 60 and reads 1:00.
    const Case cases[] = {
        {62.5f, "1:03"},
        {9.4f, "0:09"},
        {0.0f, "0:00"},
        {0.4f, "0:00"},
        {0.5f, "0:01"},
        {60.0f, "1:00"},
        {75.0f, "1:15"},
        {599.0f, "9:59"},
        {600.0f, "10:00"},
        // Rounding up to a whole minute carries over instead of showing ":60".
        {59.5f, "1:00"},
        {119.7f, "2:00"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(UIMain::FormatCountdown(c.seconds), c.text) << c.seconds;
    }
}

TEST_F(UIMainStageTest, PlayLaysOutTheStageThenStartsTheCountdown) {
    MakeScreen();
    ui->SetMenu();
    Step(20);
    // Laying out the pets takes several frames. The state from before the tap is kept because
    // GAME, and with it the countdown, may begin only once they are all out.
    const STATE before = pen->State;
    Tap(game::ObjectNames::kPlayButton);
    EXPECT_EQ(pen->State, before) << "unchanged while the pets are laid out";
    EXPECT_FALSE(ui->isSpawn);
    EXPECT_TRUE(Active("TimeText"));
    EXPECT_FALSE(Active(game::ObjectNames::kPlayButton));
    EXPECT_EQ(ui->StageHud().Refs().TimeText->text(), "1:00");
    EXPECT_EQ(ui->ClearText->text(), "Level 1");
    EXPECT_EQ(ui->StageHud().Refs().StarCount->text(), "0");
    EXPECT_EQ(ui->currentHintCount, config.baseHint);
    ASSERT_TRUE(StepUntil([&] { return pen->State == STATE::GAME; }, 300));
    EXPECT_TRUE(ui->isSpawn);
    EXPECT_FALSE(ui->isContinue);
    EXPECT_EQ(StagePetCount(), 6) << "two of each of three kinds";
    const float left = ui->CurrentTime;
    // 60 frames make one second at normal time scale, so the countdown must lose 1.0.
    Step(60);
    EXPECT_NEAR(ui->CurrentTime, left - 1.0f, 1e-3f);
    EXPECT_EQ(ui->StageHud().Refs().TimeText->text(), UIMain::FormatCountdown(ui->CurrentTime));
}

// The 10 s stage shows that the limit itself already warns. The 11 s stage after it shows that a
// new start brings the normal colour back and that the change then comes during play.
TEST_F(UIMainStageTest, TimeColourWarnsFromTenSecondsAndNeverSwitchesBack) {
    MakeScreen();
    const engine::Color normal = ui->StageHud().Refs().TimeTextColor[0];
    const engine::Color warning = ui->StageHud().Refs().TimeTextColor[1];
    profile->SetLevel(5); // 10 s
    StartStage();
    EXPECT_EQ(ui->StageHud().Refs().TimeText->color(), warning);
    EXPECT_EQ(ui->StageHud().Refs().TimeClock->color(), warning);
    ui->SetMenu();
    profile->SetLevel(4); // 11 s
    // Play is clicked directly, without waiting for GAME, to read the colour before the countdown
    // has moved.
    ui->OnClickPlay();
    EXPECT_EQ(ui->StageHud().Refs().TimeText->color(), normal);
    ASSERT_TRUE(StepUntil([&] { return pen->State == STATE::GAME; }, 300));
    // From 11 s the limit is passed after about 60 frames, well within the 200 allowed.
    ASSERT_TRUE(StepUntil([&] { return ui->CurrentTime < 10.0f; }, 200));
    EXPECT_EQ(ui->StageHud().Refs().TimeText->color(), warning);
    EXPECT_EQ(ui->StageHud().Refs().TimeClock->color(), warning);
}

TEST_F(UIMainStageTest, TimeOutShowsZeroAndTheFailPanelInTheSameFrame) {
    MakeScreen();
    StartStage();
    // 0.01 s is less than one frame of about 0.017 s, so the subtraction would go below zero. The
    // exact comparison with 0 shows that the time is clamped.
    ui->CurrentTime = 0.01f;
    Step();
    EXPECT_EQ(ui->CurrentTime, 0.0f);
    EXPECT_EQ(ui->StageHud().Refs().TimeText->text(), "0:00");
    EXPECT_EQ(pen->State, STATE::FAIL);
    EXPECT_TRUE(screen.fail->gameObject().activeSelf());
    Step(10);
    EXPECT_EQ(ui->CurrentTime, 0.0f) << "the countdown stops outside GAME";
}

TEST_F(UIMainStageTest, ATimeOutIsLoggedOnceAsAFailedStage) {
    MakeScreen();
    StartStage();
    // The log is opened afresh on each call, so the count covers what has been written up to that
    // moment.
    const auto fails = [] {
        std::ifstream in(JsonLinesSink::DefaultPath());
        int n = 0;
        for (std::string line; std::getline(in, line);) {
            n += line.find("\"name\":\"stage_fail\"") != std::string::npos ? 1 : 0;
        }
        return n;
    };
    Step(5);
    EXPECT_EQ(fails(), 0);
    ui->CurrentTime = 0.01f;
    // The time runs out in the first of these frames; the other nine show that the fail is not
    // logged again while the state stays FAIL.
    Step(10);
    EXPECT_EQ(fails(), 1);
}

TEST_F(UIMainStageTest, FirstFailOffersTheContinueAndShowsGiveUpAfterThreeSeconds) {
    MakeScreen();
    StartStage();
    RunOut();
    EXPECT_TRUE(screen.fail->ContinueADBt->activeSelf());
    EXPECT_FALSE(screen.fail->NoBt->activeSelf());
    EXPECT_EQ(screen.fail->ContinueTimeText->text(), "7.5s");
    // 2.9 s and then 0.15 s more put the two checks on either side of the three seconds, at 2.9
    // and 3.05.
    StepSeconds(2.9f);
    EXPECT_FALSE(screen.fail->NoBt->activeSelf());
    StepSeconds(0.15f);
    EXPECT_TRUE(screen.fail->NoBt->activeSelf());
    Tap(game::ObjectNames::kGiveUpButton);
    EXPECT_EQ(pen->State, STATE::MENU);
    EXPECT_FALSE(screen.fail->gameObject().activeSelf());
    EXPECT_TRUE(Active(game::ObjectNames::kPlayButton));
}

TEST_F(UIMainStageTest, ContinueSecondsCarryTheUnitOfThePlayersLanguage) {
    // The bags are written before MakeScreen so that they are there when the strings load. English
    // gets no entry, which makes it the case for the built-in text.
    WriteBag("kr", {{"ui.continue.seconds", "{0}초"}});
    WriteBag("jp", {{"ui.continue.seconds", "あと{0}秒"}});
    MakeScreen();
    StringBagStorage& bag = LogicDataManager::Instance()->StringBag();
    struct Case {
        SupportLanguage language;
        const char* text;
    };
    const Case cases[] = {
        {SupportLanguage::kKorean, "7.5초"},
        {SupportLanguage::kJapanese, "あと7.5秒"},
        {SupportLanguage::kEnglish, "7.5s"}, // this bag has no such key: the Latin unit stays
    };
    for (const Case& c : cases) {
        // The language changes before the stage starts, so the fail panel that follows builds its
        // text in the new one. SetMenu at the end of each pass leaves the failed stage for the
        // next case.
        bag.ChangeLanguage(c.language);
        StartStage();
        RunOut();
        EXPECT_EQ(screen.fail->ContinueTimeText->text(), c.text) << static_cast<int>(c.language);
        ui->SetMenu();
    }
}

TEST_F(UIMainStageTest, OneContinuePerStageByRewardedVideo) {
    MakeScreen();
    StartAds(AdOutcome::Fill);
    StartStage();
    RunOut();
    EXPECT_TRUE(screen.fail->ContinueMessage->activeSelf());
    EXPECT_FALSE(screen.fail->NoContinueMessage->activeSelf());
    Tap(game::ObjectNames::kContinueButton);
    // The stage resumes only after the video has played and closed, so the wait is for the state
    // and not a fixed number of frames.
    ASSERT_TRUE(StepUntil([&] { return pen->State == STATE::GAME; }, 600));
    EXPECT_FALSE(screen.fail->gameObject().activeSelf());
    EXPECT_TRUE(ui->isContinue);
    // The clock restarts from the configured continue time and not from the zero it had reached.
    // The tolerance allows about three frames of play.
    EXPECT_NEAR(ui->CurrentTime, config.continueTime, 0.05f);
    EXPECT_EQ(ui->StageHud().Refs().TimeText->color(), ui->StageHud().Refs().TimeTextColor[1])
        << "7.5 s is in the warning range";
    // The second fail of the stage offers only giving up, at once.
    RunOut();
    EXPECT_FALSE(screen.fail->ContinueADBt->activeSelf());
    // Giving up is there at once this time; the three second wait belongs to a panel that still
    // offers the continue.
    EXPECT_TRUE(screen.fail->NoBt->activeSelf());
    // No video is offered: its message gives way to one that says the stage is over.
    EXPECT_FALSE(screen.fail->ContinueMessage->activeSelf());
    EXPECT_TRUE(screen.fail->NoContinueMessage->activeSelf());
    // A new stage may be continued again.
    Tap(game::ObjectNames::kGiveUpButton);
    StartStage();
    // isContinue marks the stage's continue as used, so a new stage has to clear it or its fail
    // panel would offer none.
    EXPECT_FALSE(ui->isContinue);
    RunOut();
    EXPECT_TRUE(screen.fail->ContinueADBt->activeSelf());
}

TEST_F(UIMainStageTest, AFailedVideoLeavesTheFailPanelAsItWas) {
    MakeScreen();
    StartAds(AdOutcome::NoFill);
    StartStage();
    RunOut();
    Tap(game::ObjectNames::kContinueButton);
    // Waits long enough for the request to have failed and the toast to have come. The text is
    // read directly, whether or not the toast still shows.
    StepSeconds(3.5f);
    EXPECT_EQ(pen->State, STATE::FAIL);
    EXPECT_TRUE(screen.fail->gameObject().activeSelf());
    // A video that did not play must not use up the one continue of the stage.
    EXPECT_FALSE(ui->isContinue);
    EXPECT_EQ(UIToastMessage::Instance()->textMessage->text(), "No video now");
}

TEST_F(UIMainStageTest, MergesFillTheGaugeAndCountStarsUntilTheClear) {
    MakeScreen();
    StartStage();
    ASSERT_TRUE(pen->AutoMerge());
    // currentCalCount rises when a merge starts, star when it is complete; between the two a pair
    // is on its way.
    EXPECT_EQ(ui->currentCalCount, 1);
    ASSERT_TRUE(StepUntil([&] { return ui->star == 1; }, 600));
    EXPECT_EQ(ui->StageHud().Refs().StarCount->text(), "1");
    // Three pairs laid out and the goldfish's one to come.
    EXPECT_FLOAT_EQ(ui->StageHud().Refs().ClearGauge->fillAmount(), 1.0f / 4.0f);
    ClearByAutoMerge();
    EXPECT_FLOAT_EQ(ui->StageHud().Refs().ClearGauge->fillAmount(), 1.0f);
    EXPECT_EQ(ui->StageHud().Refs().StarCount->text(), "4");
    EXPECT_EQ(pen->State, STATE::PAUSE);
    // The clear raises the level and the highest unlocked kind before Next is tapped; the panel
    // names the kind that this unlock brings.
    EXPECT_EQ(profile->Level(), 2);
    EXPECT_EQ(profile->MaxPetID(), 4);
    // The panel showed the kind about to unlock (kind 4) in its first slot only.
    EXPECT_TRUE(screen.clear->NewText->activeSelf());
    EXPECT_TRUE(screen.clear->NextList[0]->activeSelf());
    EXPECT_FALSE(screen.clear->NextList[1]->activeSelf());
    EXPECT_EQ(screen.clear->NameList[0]->text(), "Dog");
    // Next: a new stage at the new level.
    Tap(game::ObjectNames::kNextButton);
    EXPECT_FALSE(screen.clear->gameObject().activeSelf());
    EXPECT_EQ(ui->ClearText->text(), "Level 2");
    ASSERT_TRUE(StepUntil([&] { return pen->State == STATE::GAME; }, 300));
    EXPECT_EQ(StagePetCount(), 6);
    // The star count starts over with the stage, or the gauge of level 2 would begin filled.
    EXPECT_EQ(ui->star, 0);
}

TEST_F(UIMainStageTest, ClearPanelShowsAsManyNewKindsAsItHasSlots) {
    WriteConfig([] {
        UiConfig c;
        c.levels = {{60, 3, 5}};
        return c;
    }());
    MakeScreen();
    // With kinds up to 3 unlocked the three slots must show kinds 4, 5 and 6. SetClearUI is called
    // directly, so no stage has to be played.
    profile->SetMaxPetID(3);
    screen.clear->SetClearUI();
    for (int j = 0; j < 3; ++j) {
        EXPECT_TRUE(screen.clear->NextList[static_cast<std::size_t>(j)]->activeSelf());
        // Exactly one model may stand in a slot; models left from an earlier fill would add to the
        // count.
        ASSERT_EQ(screen.clear->NextAnimalList[static_cast<std::size_t>(j)]->transform().childCount(), 1);
        EXPECT_EQ(screen.clear->NextAnimalList[static_cast<std::size_t>(j)]
                      ->transform()
                      .GetChild(0)
                      ->gameObject()
                      .name(),
                  "Kind" + std::to_string(4 + j));
    }
    EXPECT_EQ(screen.clear->NameList[2]->text(), "Pig");
    // The kinds shown stand centred on the panel, however many there are.
    const auto slotX = [&](int j) {
        return screen.clear->NextList[static_cast<std::size_t>(j)]
            ->GetComponent<engine::RectTransform>()
            ->anchoredPosition()
            .x;
    };
    // Slots are 190 apart and centred on 0: three stand at -190, 0 and 190, two at -95 and 95, one
    // at 0.
    EXPECT_FLOAT_EQ(slotX(0), -190.0f);
    EXPECT_FLOAT_EQ(slotX(1), 0.0f);
    EXPECT_FLOAT_EQ(slotX(2), 190.0f);
    // One or two kinds short of the last leaves that many to show. The panel is reused, so each
    // call has to move the slots again from where the previous count left them.
    for (const auto& [maxPetId, centres] : {std::pair{config.kinds - 1, std::vector<float>{0.0f}},
                                            std::pair{config.kinds - 2, std::vector<float>{-95.0f, 95.0f}}}) {
        profile->SetMaxPetID(maxPetId);
        screen.clear->SetClearUI();
        for (std::size_t j = 0; j < centres.size(); ++j) {
            EXPECT_TRUE(screen.clear->NextList[j]->activeSelf());
            EXPECT_FLOAT_EQ(slotX(static_cast<int>(j)), centres[j]) << centres.size() << " new kinds";
        }
    }
    // Every kind unlocked: nothing new to show.
    profile->SetMaxPetID(config.kinds);
    screen.clear->SetClearUI();
    EXPECT_FALSE(screen.clear->NewText->activeSelf());
    for (const auto& slot : screen.clear->NextList) {
        EXPECT_FALSE(slot->activeSelf());
    }
    // No empty band: a shorter card with the stars between the title and the buttons.
    EXPECT_TRUE(screen.clear->NoNewBand->activeSelf());
    EXPECT_FLOAT_EQ(screen.clear->card->sizeDelta().y, screen.clear->compactCardHeight);
    EXPECT_LT(screen.clear->compactCardHeight, screen.clear->cardHeight);
    // Back to one new kind on the same panel: the shorter card must be undone, so SetClearUI has
    // to set height and band in both cases.
    profile->SetMaxPetID(config.kinds - 1);
    screen.clear->SetClearUI();
    EXPECT_FALSE(screen.clear->NoNewBand->activeSelf());
    EXPECT_FLOAT_EQ(screen.clear->card->sizeDelta().y, screen.clear->cardHeight);
}

TEST_F(UIMainStageTest, FromLevelThreeADueRatingPromptComesBeforeTheClearPanel) {
    MakeScreen();
    profile->SetLevel(3);
    profile->SetLastRatingPopupShownTime(engine::DateTime::FromParts(2026, 12, 1));
    StartStage();
    // ClearByAutoMerge cannot be used here: it waits for the clear panel, which stays closed until
    // the prompt is answered.
    ASSERT_TRUE(StepUntil(
        [&] {
            if (pen->State == STATE::GAME) {
                pen->AutoMerge();
            }
            return screen.alert->gameObject().activeSelf();
        },
        3000));
    EXPECT_EQ(pen->State, STATE::PAUSE);
    EXPECT_FALSE(screen.clear->gameObject().activeSelf());
    // The level does not rise while the prompt is open. Closing it carries the clear on, from
    // level 3 to 4, and opens the panel.
    EXPECT_EQ(profile->Level(), 3);
    Tap(game::ObjectNames::kCancelButton);
    EXPECT_TRUE(screen.clear->gameObject().activeSelf());
    EXPECT_EQ(profile->Level(), 4);
    // Declining must not send the player to any page outside the game.
    EXPECT_TRUE(engine::Device::OpenedUrls().empty());

    // Already asked today: the next clear goes straight on.
    Tap(game::ObjectNames::kNextButton);
    ASSERT_TRUE(StepUntil([&] { return pen->State == STATE::GAME; }, 300));
    ClearByAutoMerge();
    EXPECT_FALSE(screen.alert->gameObject().activeSelf());
    EXPECT_EQ(profile->Level(), 5);
}

TEST_F(UIMainStageTest, MenuButtonOfTheClearPanelGoesBackToTheMenu) {
    MakeScreen();
    StartStage();
    ClearByAutoMerge();
    // The panel pops in; a player taps it once it stands still.
    Step(static_cast<int>(UIPopupMotion::kOpenSeconds * 60.0f) + 1);
    Tap(game::ObjectNames::kHomeButton);
    EXPECT_EQ(pen->State, STATE::MENU);
    EXPECT_FALSE(screen.clear->gameObject().activeSelf());
    EXPECT_EQ(ui->LevelText->text(), "Level 2");
}

TEST_F(UIMainStageTest, HintsMergeAPairAndRefillByVideo) {
    // The saved count is set before the screen is made, so that the stage starts with one hint
    // instead of the base number.
    engine::Prefs::SetInt(UIMain::kPlayerHintKey, 1);
    MakeScreen();
    StartAds(AdOutcome::Fill);
    StartStage();
    EXPECT_EQ(ui->StageHud().Refs().HintCountText->text(), "1");
    EXPECT_TRUE(Active(game::ObjectNames::kHintButton));
    EXPECT_FALSE(Active(game::ObjectNames::kHintAdButton));
    Tap(game::ObjectNames::kHintButton);
    EXPECT_EQ(ui->currentCalCount, 1);
    // The spent hint is saved at the tap, not at the end of the stage. At 0 the video button takes
    // the place of the hint button.
    EXPECT_EQ(engine::Prefs::GetInt(UIMain::kPlayerHintKey, -1), 0);
    EXPECT_FALSE(Active(game::ObjectNames::kHintButton));
    EXPECT_TRUE(Active(game::ObjectNames::kHintAdButton));
    // It pays by video: the video mark, never "free".
    bool saysFree = false;
    bool videoMark = false;
    // A std::function is used because the lambda calls itself by name to walk down through all
    // children of the button.
    std::function<void(engine::Transform&)> look = [&](engine::Transform& t) {
        if (auto* label = t.gameObject().GetComponent<LocalizedText>()) {
            saysFree = saysFree || label->LocalizationKey == "ui.free";
        }
        videoMark = videoMark || t.gameObject().name() == "Video Icon";
        for (engine::Transform* child : t.children()) {
            look(*child);
        }
    };
    look(Find(game::ObjectNames::kHintAdButton)->transform());
    EXPECT_FALSE(saysFree);
    EXPECT_TRUE(videoMark);
    Tap(game::ObjectNames::kHintAdButton);
    // The reward sets the count to adHint, which is 3 in this config, and brings the normal hint
    // button back.
    ASSERT_TRUE(StepUntil([&] { return ui->currentHintCount == config.adHint; }, 600));
    EXPECT_EQ(engine::Prefs::GetInt(UIMain::kPlayerHintKey, -1), config.adHint);
    EXPECT_TRUE(Active(game::ObjectNames::kHintButton));
    EXPECT_EQ(ui->StageHud().Refs().HintCountText->text(), "3");
}

// The handler is called directly, since the point is its own checks and not whether a tap can
// reach the button. Each refused call must leave the count at the base number.
TEST_F(UIMainStageTest, HintTapsAreIgnoredWhileLoadingUnderAPopupOrWhenEveryPairIsMerging) {
    MakeScreen();
    ui->SetMenu();
    Step(20);
    ui->OnClickPlay();
    ui->OnClickHintBt();
    EXPECT_EQ(ui->currentHintCount, config.baseHint) << "pets still being laid out";
    ASSERT_TRUE(StepUntil([&] { return pen->State == STATE::GAME; }, 300));
    screen.alert->gameObject().SetActive(true);
    ui->OnClickHintBt();
    EXPECT_EQ(ui->currentHintCount, config.baseHint) << "a popup is open";
    screen.alert->gameObject().SetActive(false);
    // The counter is set by hand to the stage's full number of pairs, as if all merges had
    // started, without touching the pets.
    ui->currentCalCount = ui->GetCurrentLevelAnimalCount();
    ui->OnClickHintBt();
    EXPECT_EQ(ui->currentHintCount, config.baseHint) << "every pair is merging";
    // With the counter back at 0 the same call is accepted, which shows that the earlier ones were
    // refused for the reasons set up here.
    ui->currentCalCount = 0;
    ui->OnClickHintBt();
    EXPECT_EQ(ui->currentHintCount, config.baseHint - 1);
}

TEST_F(UIMainStageTest, TheGoldfishsOnePairCountsForTheGaugeFromTheStartAndForTheHints) {
    MakeScreen();
    StartStage();
    // The stage owes one pair from the start: three are laid out, the goldfish's is still to come,
    // and the target is 3 + 1 = 4.
    EXPECT_TRUE(pen->StageLayingOwed());
    EXPECT_EQ(ui->StagePairCount(), 3);
    EXPECT_EQ(ui->StageClearTarget(), 4);
    ASSERT_TRUE(pen->AutoMerge());
    ASSERT_TRUE(StepUntil([&] { return ui->star == 1; }, 600));
    EXPECT_FLOAT_EQ(ui->StageHud().Refs().ClearGauge->fillAmount(), 1.0f / 4.0f);
    // The goldfish lays its pair: the gauge had counted it already and stays where it was.
    ASSERT_NE(pen->LayStagePair(profile->CurrentPetId(), {1.0f, 0.0f, 1.0f}, {-1.0f, 0.0f, 1.0f}), nullptr);
    EXPECT_FALSE(pen->StageLayingOwed());
    EXPECT_EQ(ui->StagePairCount(), 4);
    EXPECT_EQ(ui->StageClearTarget(), 4);
    // Had the gauge counted laid pairs alone, it would have stood at 1/3 and dropped to 1/4 now.
    EXPECT_FLOAT_EQ(ui->StageHud().Refs().ClearGauge->fillAmount(), 1.0f / 4.0f);
    EXPECT_EQ(pen->LayStagePair(profile->CurrentPetId(), {2.0f, 0.0f, 1.0f}, {-2.0f, 0.0f, 1.0f}), nullptr)
        << "one laid pair a stage";
    // Six pets, less the merged pair, plus the laid pair.
    EXPECT_EQ(StagePetCount(), 6);
    // With the layout's three pairs merging or merged a hint still has the laid pair to merge.
    const int started = ui->currentCalCount;
    ui->currentCalCount = 3;
    ui->OnClickHintBt();
    EXPECT_EQ(ui->currentHintCount, config.baseHint - 1);
    EXPECT_EQ(ui->currentCalCount, 4);
    ui->OnClickHintBt();
    EXPECT_EQ(ui->currentHintCount, config.baseHint - 1) << "every pair is merging";
    ui->currentCalCount = started + 1;
    ClearByAutoMerge();
    EXPECT_EQ(ui->star, 4);
    EXPECT_FLOAT_EQ(ui->StageHud().Refs().ClearGauge->fillAmount(), 1.0f);
}

TEST_F(UIMainStageTest, TheGoldfishLaysAsTheLastFreePairMergesAndTheGaugeNeverGoesBack) {
    MakeScreen();
    StartStage();
    // The goldfish's cooldown is far off here: only the last free pair can bring its pair.
    float shown = ui->StageHud().Refs().ClearGauge->fillAmount();
    int frames = 0;
    bool laidWhileFull = false;
    while (!screen.clear->gameObject().activeSelf() && frames < 3000) {
        if (pen->State == STATE::GAME) {
            pen->AutoMerge();
        }
        // The pair count is read before the frame, so a rise after it means the goldfish laid
        // during this very frame.
        const int pairsBefore = ui->StagePairCount();
        Step();
        ++frames;
        if (ui->StagePairCount() > pairsBefore) {
            laidWhileFull = laidWhileFull || pen->animals.HasNoPets();
            // Once the stage has left GAME no free pair may be left in the pen, as nobody could
            // merge it any more.
            EXPECT_FALSE(pen->HasFreePair() && pen->State != STATE::GAME);
        }
        const float now = ui->StageHud().Refs().ClearGauge->fillAmount();
        // Compared on every frame, because a short step back in the gauge would be gone again by
        // the end of the stage.
        ASSERT_GE(now, shown) << "the gauge went back at frame " << frames;
        shown = now;
    }
    ASSERT_TRUE(screen.clear->gameObject().activeSelf());
    EXPECT_EQ(ui->StagePairCount(), 4) << "the goldfish laid one pair";
    EXPECT_FALSE(laidWhileFull) << "laid into an empty pen";
    EXPECT_EQ(ui->star, 4);
    EXPECT_FLOAT_EQ(shown, 1.0f);
}

TEST_F(UIMainStageTest, APenEmptiedBeforeTheGoldfishCouldLayStillFillsTheGauge) {
    MakeScreen();
    StartStage();
    // A goldfish held by the player cannot lay.
    pen->goldfish->PickUp();
    ClearByAutoMerge();
    EXPECT_EQ(ui->StagePairCount(), 3);
    EXPECT_FALSE(pen->StageLayingOwed());
    // The owed pair is given up at the clear, so the target falls from 4 to 3 and three stars make
    // 3 / 3, a full gauge.
    EXPECT_EQ(ui->star, 3);
    EXPECT_FLOAT_EQ(ui->StageHud().Refs().ClearGauge->fillAmount(), 1.0f);
}

struct VideoPauseCase {
    const char* name;
    float timeScale; // the game's scale when the video comes up
};

// Takes StartAds and the other helpers from the stage fixture and adds the time scale as the
// parameter.
class UIMainVideoPauseTest : public UIMainStageTest, public ::testing::WithParamInterface<VideoPauseCase> {};

TEST_P(UIMainVideoPauseTest, ARewardedVideoStopsTheStageAndGivesTheClockBackExactly) {
    // With no hints left the stage shows the video button, which the test taps to start a rewarded
    // video.
    engine::Prefs::SetInt(UIMain::kPlayerHintKey, 0);
    MakeScreen();
    StartAds(AdOutcome::Fill);
    StartStage();
    // The controller hands out its SDK through a general type; the overlay, which tells whether a
    // video is up, is read from the local one.
    auto* sdk = dynamic_cast<LocalAdSdk*>(AdMediationController::Instance()->Sdk());
    ASSERT_NE(sdk, nullptr);
    // Set after the stage has started, so the video finds this scale running and has to give it
    // back. A fixed return to 1 would fail the doubled case.
    engine::Time::SetTimeScale(GetParam().timeScale);
    Tap(game::ObjectNames::kHintAdButton);
    ASSERT_TRUE(StepUntil([&] { return sdk->Overlay() != nullptr; }, 60));
    const float left = ui->CurrentTime;
    // Positions are stored in the order of the pen's entries and compared later by the same walk.
    // The index matches because no pet joins or leaves while the stage is frozen.
    std::vector<engine::Vector3> spots;
    for (const AnimalMap::Entry& entry : pen->animals.Entries()) {
        for (const auto& pet : entry.pets) {
            spots.push_back(pet->transform().position());
        }
    }
    // The whole video (0.5 s) and its close: the countdown and the pets stand still.
    int frames = 0;
    // The video has to run its course although the time scale is 0, so its own clock cannot follow
    // game time. The limit ends the loop if it never closes.
    while (sdk->Overlay() != nullptr && frames < 600) {
        EXPECT_EQ(engine::Time::timeScale(), 0.0f);
        Step();
        ++frames;
    }
    ASSERT_LT(frames, 600);
    // The 0.5 s video alone takes 30 frames; fewer would mean it was cut short.
    EXPECT_GE(frames, 30);
    EXPECT_EQ(ui->CurrentTime, left);
    std::size_t i = 0;
    for (const AnimalMap::Entry& entry : pen->animals.Entries()) {
        for (const auto& pet : entry.pets) {
            EXPECT_EQ(pet->transform().position(), spots[i++]);
        }
    }
    EXPECT_EQ(engine::Time::timeScale(), GetParam().timeScale);
    ASSERT_TRUE(StepUntil([&] { return ui->currentHintCount == config.adHint; }, 60));
}

// The case names become part of the test names, so they must be unique and free of spaces and
// punctuation.
INSTANTIATE_TEST_SUITE_P(Scales, UIMainVideoPauseTest,
                         ::testing::Values(VideoPauseCase{"Running", 1.0f}, VideoPauseCase{"Doubled", 2.0f}),
                         [](const ::testing::TestParamInfo<VideoPauseCase>& info) {
                             return std::string(info.param.name);
                         });

// One order of events: which hold comes first, which is let go first, and the speed the game had
// before either.
struct FocusVideoCase {
    const char* name;
    float timeScale;
    bool focusFirst;       // the window loses the focus before the video comes up
    bool focusBackInVideo; // the focus comes back while the video still plays
};

class UIMainFocusVideoTest : public UIMainStageTest, public ::testing::WithParamInterface<FocusVideoCase> {};

TEST_P(UIMainFocusVideoTest, AVideoAndAFocusChangeEachHoldTheStageAndItRunsOnceBothLetGo) {
    const FocusVideoCase& c = GetParam();
    engine::Prefs::SetInt(UIMain::kPlayerHintKey, 0);
    MakeScreen();
    StartAds(AdOutcome::Fill);
    StartStage();
    auto* sdk = dynamic_cast<LocalAdSdk*>(AdMediationController::Instance()->Sdk());
    ASSERT_NE(sdk, nullptr);
    engine::Time::SetTimeScale(c.timeScale);
    // The stage stands still exactly while something holds it.
    const auto expectFrozen = [&](const char* when) {
        const float left = ui->CurrentTime;
        Step(5);
        EXPECT_EQ(ui->CurrentTime, left) << when;
        EXPECT_EQ(engine::Time::timeScale(), 0.0f) << when;
    };
    if (c.focusFirst) {
        engine::PauseHolds::Hold(engine::PauseCause::Focus);
        expectFrozen("focus lost");
    }
    // The button must still answer when the focus hold has already stopped game time.
    Tap(game::ObjectNames::kHintAdButton);
    ASSERT_TRUE(StepUntil([&] { return sdk->Overlay() != nullptr; }, 60));
    expectFrozen("video up");
    if (!c.focusFirst) {
        engine::PauseHolds::Hold(engine::PauseCause::Focus);
        expectFrozen("focus lost under the video");
    }
    // One of two holds is released while the video plays. The stage may not start to run on that
    // alone.
    if (c.focusBackInVideo) {
        engine::PauseHolds::Release(engine::PauseCause::Focus);
        ASSERT_NE(sdk->Overlay(), nullptr);
        expectFrozen("focus back, the video still plays");
    }
    ASSERT_TRUE(StepUntil([&] { return sdk->Overlay() == nullptr; }, 600));
    // The reverse order: the video has ended, and the focus hold by itself must keep the stage
    // still until it is released.
    if (!c.focusBackInVideo) {
        expectFrozen("the video closed, the focus still away");
        engine::PauseHolds::Release(engine::PauseCause::Focus);
    }
    // Nothing holds the stage any more: it runs at the game's own scale and merges complete.
    EXPECT_FALSE(engine::PauseHolds::IsHeld());
    EXPECT_EQ(engine::Time::timeScale(), c.timeScale);
    const float left = ui->CurrentTime;
    Step(60);
    // 60 frames are one real second, so the countdown loses as many seconds as the scale says: 1
    // at normal speed, 2 when doubled.
    EXPECT_NEAR(ui->CurrentTime, left - c.timeScale, 1e-3f);
    ASSERT_TRUE(pen->AutoMerge());
    EXPECT_TRUE(StepUntil([&] { return ui->star == 1; }, 600));
    EXPECT_EQ(ui->currentHintCount, config.adHint);
}

// All eight combinations of two starting orders, two ending orders and two speeds.
INSTANTIATE_TEST_SUITE_P(
    Orders, UIMainFocusVideoTest,
    ::testing::Values(FocusVideoCase{"VideoThenFocusBackInVideo", 1.0f, false, true},
                      FocusVideoCase{"VideoThenFocusBackAfter", 1.0f, false, false},
                      FocusVideoCase{"FocusThenVideoBackInVideo", 1.0f, true, true},
                      FocusVideoCase{"FocusThenVideoBackAfter", 1.0f, true, false},
                      FocusVideoCase{"VideoThenFocusBackInVideoDoubled", 2.0f, false, true},
                      FocusVideoCase{"VideoThenFocusBackAfterDoubled", 2.0f, false, false},
                      FocusVideoCase{"FocusThenVideoBackInVideoDoubled", 2.0f, true, true},
                      FocusVideoCase{"FocusThenVideoBackAfterDoubled", 2.0f, true, false}),
    [](const ::testing::TestParamInfo<FocusVideoCase>& info) { return std::string(info.param.name); });

TEST_F(UIMainStageTest, ANewKindFoundMidStageWaitsUntilTheStageAndItsPanelAreOver) {
    MakeScreen();
    std::vector<std::string> log;
    // The popup writes to the log when it opens, so an empty log means that it is still waiting.
    RecordingNewPetPopup popup(log);
    ui->Popups().Register(&popup, MainScreenPopups::Traits(MainScreenPopups::kNewPet, 10));
    StartStage();
    // A kind new to the player asks for the popup in the middle of play. The screen then has to
    // hold it instead of showing it.
    pen->SummonAnimal(config.kinds - 1, false); // a kind never owned, as an upgrade's laying brought
    Step(30);
    EXPECT_TRUE(log.empty()) << "opened over the running stage";
    EXPECT_EQ(ui->HeldPopupCount(), 1u);
    RunOut();
    // The wait goes past the three seconds of the fail panel, so giving up can be tapped and the
    // popup has had time to open too early.
    StepSeconds(3.5f);
    EXPECT_TRUE(log.empty()) << "opened over the fail panel";
    Tap(game::ObjectNames::kGiveUpButton);
    Step(2);
    // The held popup opens once, with the kind that was summoned, and leaves the queue empty.
    EXPECT_EQ(log, std::vector<std::string>{"new " + std::to_string(config.kinds - 1)});
    EXPECT_EQ(ui->HeldPopupCount(), 0u);
}

TEST_F(UIMainStageTest, HintCountSurvivesARestart) {
    MakeScreen();
    StartStage();
    Tap(game::ObjectNames::kHintButton);
    EXPECT_EQ(engine::Prefs::GetInt(UIMain::kPlayerHintKey, -1), config.baseHint - 1);
    // Dropping the world stands for closing the game: the objects are gone and Prefs is what
    // remains. The screen has to be made anew before it is used again.
    engine::World::Reset();
    MakeScreen();
    StartStage();
    // The new stage takes the saved count and does not fill the hints up to the base number.
    EXPECT_EQ(ui->currentHintCount, config.baseHint - 1);
}

} // namespace
} // namespace game::testing
