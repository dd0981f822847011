// The main screen's frame: creation, the menu layout, background colours and zoom, the popup
// queue, the back key, the rating prompt, the daily reminders, the options and collection buttons
// and the logo overlay.
#include "UiTestSupport.h"

#include "game/profile/AnalyticsEventSink.h"

#include "engine/prefs/Prefs.h"
#include "game/core/CommonLogic.h"
#include "game/core/ObjectNames.h"
#include "game/world/PenDecor.h"
#include "game/world/PenPalette.h"

namespace game::testing {
namespace {

class UIMainMenuTest : public UiTest {};

TEST_F(UIMainMenuTest, CreationPlugsIntoThePenAndPreparesTheButtons) {
    MakeScreen();
    // The pen knows the screen through its own interface, and equal answers show that the call
    // arrives at this screen.
    EXPECT_EQ(pen->MainScreen()->GetCurrentLevelAnimalCount(), ui->GetCurrentLevelAnimalCount());
    EXPECT_EQ(pen->ClearPanel(), static_cast<PenClearPanel*>(screen.clear));
    ASSERT_TRUE(pen->goldfish);
    // The purchase button shows kind 1 as a still interface model.
    engine::Transform& anchor = ui->Purchase().Refs().parentPurchaseAnimalButton->transform();
    ASSERT_EQ(anchor.childCount(), 1);
    EXPECT_EQ(anchor.GetChild(0)->gameObject().name(), "Kind1");
    EXPECT_FALSE(ui->Boosters().Refs().objectADAnimalButton->activeSelf());
    // The colour is one of the palette and remembered.
    EXPECT_EQ(camera->backgroundColor,
              ui->backgroundColors.at(static_cast<std::size_t>(ui->beforeBackgroundColorIndex)));
    // First frame: counter text and the booster are on.
    EXPECT_EQ(ui->Purchase().Refs().textPurchaseAnimalCount->text(), "0/5");
    EXPECT_TRUE(ui->Boosters().Is2XModeEnabled());
}

TEST_F(UIMainMenuTest, DestroyingTheScreenUnplugsItFromThePen) {
    MakeScreen();
    PlugTutorial();
    // The destruction is carried out in the frame that follows, so the checks come after a step.
    engine::Destroy(&ui->gameObject());
    Step();
    EXPECT_EQ(pen->MainScreen(), nullptr);
    // The event is static and outlives the screen. A handler left on it would run on a destroyed
    // object at the next change, which the call below would bring about.
    EXPECT_EQ(UserManager::PurchaseAnimalCountChanged.Count(), 0u);
    profile->SetPurchaseAnimalCount(3); // no handler of the gone screen runs
}

TEST_F(UIMainMenuTest, SetMenuShowsTheMenuLayoutAndLaysOutThePets) {
    MakeScreen();
    profile->SetLevel(4);
    profile->SetMaxPetID(6);
    // The test starts from a failed stage with both result panels open, so that it shows SetMenu
    // undoing all of this and not just keeping a fresh state.
    pen->State = STATE::FAIL;
    screen.fail->gameObject().SetActive(true);
    screen.clear->gameObject().SetActive(true);
    ui->SetMenu();
    EXPECT_EQ(pen->State, STATE::MENU);
    for (const auto& go : ui->MainUI) {
        EXPECT_TRUE(go->activeSelf()) << go->name();
    }
    for (const auto& go : ui->GameUI) {
        EXPECT_FALSE(go->activeSelf()) << go->name();
    }
    EXPECT_FALSE(screen.fail->gameObject().activeSelf());
    EXPECT_FALSE(screen.clear->gameObject().activeSelf());
    EXPECT_EQ(ui->currentData, (LevelData{11, 4, 3}));
    EXPECT_EQ(ui->LevelText->text(), "Level 4");
    // Zoom from MaxPetID: 6 kinds stay below cameraSizeStart 10.
    EXPECT_FLOAT_EQ(camera->orthographicSize, kCameraSize);
    // The pets come out over several frames. Afterwards there are as many as the highest kind, 6.
    Step(20);
    EXPECT_EQ(StagePetCount(), 6);
    EXPECT_TRUE(Active(game::ObjectNames::kPlayButton));
    EXPECT_FALSE(Active(game::ObjectNames::kHintButton));
}

TEST_F(UIMainMenuTest, LevelRecordsCycleThroughTheTable) {
    MakeScreen();
    const int n = static_cast<int>(config.levels.size());
    for (const int level : {1, n, n + 1, 2 * n}) {
        profile->SetLevel(level);
        ui->SetMenu();
        // Levels count from 1 and the table is used in a circle. With 30 records, level 30 has
        // remainder 0 and takes the 30th, level 31 takes the first and level 60 the 30th again.
        // The index below is one less.
        const int k = level % n == 0 ? n : level % n;
        EXPECT_EQ(ui->currentData, config.levels[static_cast<std::size_t>(k - 1)]) << "level " << level;
    }
}

TEST_F(UIMainMenuTest, CameraZoomWidensPastTheStartCountUpToTheMaximum) {
    MakeScreen();
    struct Case {
        int count;
        float size;
    };
    // CameraSize 20, start 10, +0.5 per kind from the 10th, at most 40.
    for (const Case c :
         {Case{1, 20.0f}, Case{9, 20.0f}, Case{10, 20.5f}, Case{14, 22.5f}, Case{100, 40.0f}}) {
        // For 14 kinds there are five steps from the 10th on, so 20 + 5 * 0.5 = 22.5. For 100 the
        // sum would be 20 + 91 * 0.5 = 65.5, which the maximum cuts to 40.
        ui->UpdateCameraSize(c.count);
        EXPECT_FLOAT_EQ(camera->orthographicSize, c.size) << c.count;
    }
}

TEST_F(UIMainMenuTest, ANewKindInTheMenuKeepsTheMenusZoom) {
    MakeScreen();
    // Every kind unlocked, but a stage of this level uses three: the menu shows more of the pen.
    profile->SetMaxPetID(config.kinds);
    // With 5 as the highest kind met, the pet of kind 6 summoned below counts as new and queues
    // the popup.
    profile->SetLastEnabledPetId(5);
    ui->SetMenu();
    Step(20);
    const float menuSize = UIMain::CameraSizeFor(config.kinds);
    // The test means something only if the two zooms differ. By the table above, 10 kinds give
    // 20.5 and three give 20.
    ASSERT_GT(menuSize, UIMain::CameraSizeFor(ui->GetCurrentLevelAnimalCount()));
    EXPECT_FLOAT_EQ(camera->orthographicSize, menuSize);
    // This popup only counts how often it is shown and never reports itself open, so it does not
    // hold the queue.
    struct NewPet : MainScreenNewPetPopup {
        int shown = 0;
        bool IsOpen() const override { return false; }
        void Show() override {}
        void OnBackKey() override {}
        void ShowNewAnimal(int /*id*/) override { ++shown; }
    } popup;
    ui->Popups().Register(&popup, MainScreenPopups::Traits(MainScreenPopups::kNewPet, 10));
    pen->SummonAnimal(6, false);
    ASSERT_TRUE(StepUntil([&] { return popup.shown == 1; }, 30));
    // One more frame, so that a zoom set in answer to the popup would show in the camera.
    Step();
    EXPECT_FLOAT_EQ(camera->orthographicSize, menuSize) << "the popup zoomed the menu in";
}

TEST_F(UIMainMenuTest, BackgroundRefreshAvoidsTheCurrentAndPreviousColour) {
    MakeScreen();
    // Four colours of the test's own make the index arithmetic below independent of the real
    // palette.
    ui->backgroundColors = {engine::Color::Hex(0x111111), engine::Color::Hex(0x222222),
                            engine::Color::Hex(0x333333), engine::Color::Hex(0x444444)};
    ui->RefreshBackgroundColor(0);
    // More than one colour is allowed each time, so the rule is tried over many rounds.
    for (int i = 0; i < 50; ++i) {
        const int before = ui->beforeBackgroundColorIndex;
        ui->RefreshBackgroundColor(true);
        const int now = ui->beforeBackgroundColorIndex;
        EXPECT_NE(now, before);
        // The second colour to avoid is the neighbour one index lower, wrapping round, and not the
        // one shown before. From index 0 it is 3, so 1 and 2 remain. From index 2 it is 1, so 0
        // and 3 remain.
        EXPECT_NE(now, (before + 3) % 4);
        EXPECT_EQ(camera->backgroundColor, ui->backgroundColors[static_cast<std::size_t>(now)]);
    }
    ui->backgroundColors.resize(2);
    // The index may still be 2 or 3, past the end of the shortened list, so it is put back to 0
    // first. With two colours, leaving out the neighbour as well would leave no choice, so only
    // the current one is avoided and the index alternates.
    ui->RefreshBackgroundColor(0);
    ui->RefreshBackgroundColor(true);
    EXPECT_EQ(ui->beforeBackgroundColorIndex, 1);
    ui->RefreshBackgroundColor(true);
    EXPECT_EQ(ui->beforeBackgroundColorIndex, 0);
    ui->backgroundColors.resize(1);
    // With a single colour there is nothing to change to, and the index has to stay valid.
    ui->RefreshBackgroundColor(true);
    EXPECT_EQ(ui->beforeBackgroundColorIndex, 0);
}

TEST_F(UIMainMenuTest, EachNewBackgroundColourRetintsThePenItIsDrawnOver) {
    MakeScreen();
    engine::GameObject* ground = engine::GameObject::Create("Ground");
    auto* groundRenderer = ground->AddComponent<engine::MeshRenderer>();
    PenDecor* decor = PenDecor::Create(*groundRenderer, nullptr, camera, pen);
    // The length of the tint change in frames at 60 a second, with two to spare. A change of half
    // a second would give 32.
    const int settle = static_cast<int>(PenDecor::kTintSeconds * 60.0f) + 2;
    ui->RefreshBackgroundColor(0);
    Step(settle);
    // What a closed new-pet popup does: a new colour, and the lawn's material follows it.
    for (int i = 0; i < 6; ++i) {
        const engine::Color before = groundRenderer->sharedMaterials().front()->color;
        ui->RefreshBackgroundColor(true);
        Step(settle);
        const engine::Color background =
            ui->backgroundColors[static_cast<std::size_t>(ui->beforeBackgroundColorIndex)];
        const engine::Color now = groundRenderer->sharedMaterials().front()->color;
        // The tint is compared only after the change has settled, because the colours in between
        // match neither background.
        EXPECT_EQ(now, PenPalette::GroundTint(background));
        // Without this check a tint that never moves could pass when two backgrounds happen to
        // give the same result.
        EXPECT_FALSE(now == before);
        EXPECT_EQ(decor->shownBackground(), background);
    }
}

TEST_F(UIMainMenuTest, PopupQueueRunsOneActionPerFrameAndWaitsForOpenPopupsAndTutorials) {
    MakeScreen();
    PlugTutorial();
    std::vector<std::string> log;
    FakePopup options("options", &log);
    ui->Popups().Register(&options, MainScreenPopups::Traits(MainScreenPopups::kOptions, 20));
    std::vector<std::string> ran;
    ui->ShowPopup([&] { options.Show(); });
    ui->ShowPopup([&] { ran.push_back("second"); });
    // The 1 puts this action before "second", which was queued earlier, but still behind the
    // options popup, as inserting it at index 1 would. The order of the run is options, first,
    // second.
    ui->ShowPopup([&] { ran.push_back("first"); }, 1);
    // Three actions are waiting, and this frame may run only one. That one opens the options
    // popup, which then holds back the rest.
    Step();
    EXPECT_TRUE(options.open);
    EXPECT_TRUE(ran.empty());
    Step(5);
    EXPECT_TRUE(ran.empty()) << "a popup is open";
    options.open = false;
    Step();
    EXPECT_EQ(ran, (std::vector<std::string>{"first"}));
    // The running tutorial blocks the queue in the same way as an open popup, although nothing is
    // open now.
    tutorial.running = true;
    Step(5);
    EXPECT_EQ(ran.size(), 1u) << "a tutorial holds the queue";
    tutorial.running = false;
    Step();
    EXPECT_EQ(ran, (std::vector<std::string>{"first", "second"}));
    EXPECT_EQ(ui->PopupQueue().QueuedCount(), 0u);
}

TEST_F(UIMainMenuTest, ResultPanelsDoNotHoldTheQueue) {
    MakeScreen();
    screen.clear->gameObject().SetActive(true);
    screen.fail->gameObject().SetActive(true);
    // Both panels are on screen here, yet they do not count as popups. The alert does.
    EXPECT_FALSE(ui->IsPopupOpended());
    screen.alert->gameObject().SetActive(true);
    EXPECT_TRUE(ui->IsPopupOpended());
    // The pen asks through its own interface and must get the same answer.
    EXPECT_TRUE(pen->MainScreen()->IsPopupOpended());
}

TEST_F(UIMainMenuTest, BackKeyClosesThePopupsInOrderThenOpensAndClosesTheQuitPopup) {
    MakeScreen();
    PlugTutorial();
    std::vector<std::string> log;
    FakePopup newPet("newpet", &log);
    FakePopup options("options", &log);
    FakePopup language("language", &log);
    FakePopup collection("collection", &log);
    // The new-pet place needs a popup with ShowNewAnimal, so this wrapper passes the calls on to a
    // plain fake. All four popups then write to one log.
    struct NewPet : MainScreenNewPetPopup {
        FakePopup& popup;
        explicit NewPet(FakePopup& p) : popup(p) {}
        bool IsOpen() const override { return popup.IsOpen(); }
        void Show() override { popup.Show(); }
        void OnBackKey() override { popup.OnBackKey(); }
        void ShowNewAnimal(int) override { popup.Show(); }
    } newPetPopup(newPet);
    // Registered out of their back order: the order is what the back key follows.
    ui->Popups().Register(&collection, MainScreenPopups::Traits(MainScreenPopups::kCollection, 40));
    ui->Popups().Register(&options, MainScreenPopups::Traits(MainScreenPopups::kOptions, 20));
    ui->Popups().Register(&newPetPopup, MainScreenPopups::Traits(MainScreenPopups::kNewPet, 10));
    ui->Popups().Register(&language, MainScreenPopups::Traits(MainScreenPopups::kLanguage, 30));
    bool cancelled = false;
    // The alert gets an action for its second button, so the test can tell that the back key ran
    // that action and did not merely hide the alert.
    screen.alert->DrawPopup(
        "m", true, nullptr, [&] { cancelled = true; }, "", "");
    // All popups are open at once, so each press has to pick exactly one: first the alert, then
    // the registered four by back order, and the quit popup last. Setting the flags directly keeps
    // "show" entries out of the log.
    newPet.open = options.open = language.open = collection.open = true;
    screen.quit->gameObject().SetActive(true);

    // The key is only queued here and is handled in the frame that follows, so each press takes
    // one step.
    auto back = [] {
        engine::Input::QueueBackKey();
        Step();
    };
    tutorial.running = true;
    back();
    EXPECT_TRUE(screen.alert->gameObject().activeSelf()) << "ignored during a tutorial";
    tutorial.running = false;
    back();
    EXPECT_TRUE(cancelled);
    EXPECT_FALSE(screen.alert->gameObject().activeSelf());
    for (int i = 0; i < 4; ++i) {
        back();
    }
    EXPECT_EQ(log,
              (std::vector<std::string>{"back newpet", "back options", "back language", "back collection"}));
    back();
    EXPECT_FALSE(screen.quit->gameObject().activeSelf());
    back();
    EXPECT_TRUE(screen.quit->gameObject().activeSelf()) << "nothing open: the quit popup opens directly";
    back();
    EXPECT_FALSE(screen.quit->gameObject().activeSelf());
}

TEST_F(UIMainMenuTest, RatingPromptIsDueOncePerDayFromTenOClock) {
    MakeScreen();
    struct Case {
        int lastDay, lastHour, lastMinute;
        int nowHour, nowMinute;
        int rated;
        bool due;
    };
    // "now" is on 2026-12-23.
    const Case cases[] = {
        {22, 10, 30, 9, 59, 0, false}, // yesterday 10:30 is after the last boundary (yesterday 10:00)
        {22, 10, 30, 10, 0, 0, true},  // today 10:00 is the new boundary
        {23, 10, 0, 12, 0, 0, false},  // already shown in this period
        {22, 9, 59, 9, 0, 0, true},    // before yesterday's boundary
        {20, 12, 0, 12, 0, 1, false},  // the player rated already
    };
    // The prompt is due when it was last shown before the latest 10:00 that has passed, unless the
    // player has rated. In the fourth case it is 9:00, so the latest boundary is yesterday 10:00,
    // and 9:59 lies before it.
    for (const Case& c : cases) {
        engine::Prefs::SetInt(UIMain::kRatingPopupKey, c.rated);
        profile->SetLastRatingPopupShownTime(
            engine::DateTime::FromParts(2026, 12, c.lastDay, c.lastHour, c.lastMinute));
        SetNow(2026, 12, 23, c.nowHour, c.nowMinute, 0);
        // No frame runs in this loop, so a prompt queued by one case would still be waiting and
        // spoil the count of the next.
        ui->PopupQueue().ClearQueued();
        int followUps = 0;
        EXPECT_EQ(ui->ShowRatingPopup([&] { ++followUps; }), c.due) << c.nowHour << ":" << c.nowMinute;
        EXPECT_EQ(ui->PopupQueue().QueuedCount(), c.due ? 1u : 0u);
        EXPECT_EQ(followUps, c.due ? 0 : 1) << "not due: the follow-up runs at once";
        // The time is stored on queuing, before the player has seen anything, so a second request
        // in the same period is refused. SetNow uses zero seconds, which makes the exact
        // comparison possible.
        if (c.due) {
            EXPECT_EQ(profile->LastRatingPopupShownTime(),
                      engine::DateTime::FromParts(2026, 12, 23, c.nowHour, c.nowMinute))
                << "stamped when queued";
        }
    }
}

TEST_F(UIMainMenuTest, RatingPromptOpensTheAlertAndItsSecondButtonRunsTheFollowUp) {
    MakeScreen();
    int followUps = 0;
    // On a fresh profile the prompt is due without any preparation.
    ASSERT_TRUE(ui->ShowRatingPopup([&] { ++followUps; }));
    Step();
    ASSERT_TRUE(screen.alert->gameObject().activeSelf());
    EXPECT_EQ(screen.alert->textMessage->text(), "Enjoying PetPen?");
    EXPECT_EQ(screen.alert->textOkayButton->text(), "Rate");
    EXPECT_EQ(screen.alert->textCancelButton->text(), "Later");
    EXPECT_TRUE(screen.alert->cancelButton->activeSelf());
    engine::Input::QueueBackKey();
    Step();
    EXPECT_EQ(followUps, 1) << "the back key acts as the second button";
    EXPECT_TRUE(engine::Device::OpenedUrls().empty());
    // Putting it off does not count as rating, so the prompt may come back in a later period.
    EXPECT_EQ(engine::Prefs::GetInt(UIMain::kRatingPopupKey, 0), 0);
}

TEST_F(UIMainMenuTest, TheUpgradeButtonHidesAtTheLastKind) {
    MakeScreen();
    // The last pair goes back from the final kind to kind 2, which shows that the button is
    // brought back and not only hidden.
    for (const auto& [kind, shown] : {std::pair{1, true}, std::pair{config.kinds - 1, true},
                                      std::pair{config.kinds, false}, std::pair{2, true}}) {
        profile->SetCurrentPetId(kind);
        ui->SetPurchaseButton();
        EXPECT_EQ(Find(game::ObjectNames::kUpgradeButton)->activeSelf(), shown) << "purchase kind " << kind;
    }
}

TEST_F(UIMainMenuTest, RateOpensTheStorePageAndAdvancesAClearedStage) {
    MakeScreen();
    // The sink is a component as well, and the test hands it to nobody. It only has to exist on an
    // object in the world for the events to reach it.
    struct Sink : engine::Component, AnalyticsEventSink {
        std::vector<std::string> events;
        void LogEvent(const std::string& name, const std::string&, int) override { events.push_back(name); }
    };
    Sink* sink = engine::GameObject::Create("Analytics")->AddComponent<Sink>();
    profile->SetLevel(3);
    profile->SetMaxPetID(5);
    int followUps = 0;
    ASSERT_TRUE(ui->ShowRatingPopup([&] { ++followUps; }));
    Step();
    Tap("Button Okay");
    // Rating advances the stage by itself, so the follow-up must not run as well, or the stage
    // would be finished twice.
    EXPECT_EQ(followUps, 0);
    EXPECT_EQ(engine::Prefs::GetInt(UIMain::kRatingPopupKey, 0), 1);
    ASSERT_EQ(engine::Device::OpenedUrls().size(), 1u);
    EXPECT_EQ(engine::Device::OpenedUrls()[0], UIMain::kStoreUrl);
    EXPECT_TRUE(screen.clear->gameObject().activeSelf());
    // The highest kind goes from 5 to 7 and the level from 3 to 4, while the event below carries
    // the number of the level just cleared.
    EXPECT_EQ(profile->MaxPetID(), 7); // level 3 adds 2
    EXPECT_EQ(profile->Level(), 4);
    // The clear's level event, as the other button's continuation logs it.
    EXPECT_EQ(sink->events, std::vector<std::string>{"LEVEL3"});

    // Without a follow-up (the new-pet popup) rating only opens the page.
    profile->SetLastRatingPopupShownTime(engine::DateTime::FromParts(2026, 12, 1));
    // Rating has set this flag and queuing has stamped the time. Either would refuse the second
    // prompt, so both are put back.
    engine::Prefs::SetInt(UIMain::kRatingPopupKey, 0);
    // The panel is still open from the first half, and it has to be closed for the check below to
    // show that nothing opens it again.
    screen.clear->gameObject().SetActive(false);
    ASSERT_TRUE(ui->ShowRatingPopup());
    Step();
    screen.alert->OnClickOkayButton();
    EXPECT_EQ(engine::Device::OpenedUrls().size(), 2u);
    EXPECT_FALSE(screen.clear->gameObject().activeSelf());
    EXPECT_EQ(profile->Level(), 4);
}

TEST_F(UIMainMenuTest, TheRatingPromptGoesToTheBuildsOwnPlaceOrIsNotShown) {
    MakeScreen();
    profile->SetLevel(3);
    struct Case {
        std::string url;
        bool shown;
    };
    const Case cases[] = {{"https://petpen.example/rate", true}, {"", false}};
    for (const Case& c : cases) {
        // The list of opened pages grows over the cases, so each one compares with the length at
        // its start.
        const std::size_t opened = engine::Device::OpenedUrls().size();
        // An old date and a cleared flag make the prompt due in both cases, so the address alone
        // decides the outcome.
        profile->SetLastRatingPopupShownTime(engine::DateTime::FromParts(2026, 12, 1));
        engine::Prefs::SetInt(UIMain::kRatingPopupKey, 0);
        ui->ratingUrl = c.url;
        int followUps = 0;
        EXPECT_EQ(ui->ShowRatingPopup([&] { ++followUps; }), c.shown) << c.url;
        Step();
        EXPECT_EQ(screen.alert->gameObject().activeSelf(), c.shown) << c.url;
        if (c.shown) {
            Tap("Button Okay");
            ASSERT_EQ(engine::Device::OpenedUrls().size(), opened + 1);
            EXPECT_EQ(engine::Device::OpenedUrls().back(), c.url);
        } else {
            EXPECT_EQ(followUps, 1) << "no prompt: the stage goes straight on";
            EXPECT_EQ(engine::Device::OpenedUrls().size(), opened);
        }
    }
}

TEST_F(UIMainMenuTest, RemindersAreScheduledForTheNextThreeEveningsOnPause) {
    MakeScreen();
    struct Case {
        int hour, minute, second;
        int delay;
    };
    // The reminders come at 18:00. From 17:59:30 that is 30 seconds away, and from 9:00 it is 9 *
    // 3600 = 32400. At exactly 18:00 the evening counts as past, so the first one falls a full day
    // later.
    for (const Case c : {Case{17, 59, 30, 30}, Case{18, 0, 0, 86400}, Case{9, 0, 0, 32400}}) {
        notifications.clear();
        SetNow(2026, 12, 23, c.hour, c.minute, c.second);
        engine::World::Get().SetApplicationPaused(true);
        // The loop below indexes three entries, so a different count has to end the test here.
        ASSERT_EQ(notifications.size(), 3u);
        const engine::DateTime now = engine::Device::Now();
        for (int i = 0; i < 3; ++i) {
            EXPECT_EQ(
                static_cast<int>((notifications[static_cast<std::size_t>(i)].fireTime - now).TotalSeconds()),
                c.delay + i * 86400);
            EXPECT_EQ(notifications[static_cast<std::size_t>(i)].title, "Daily gift");
            EXPECT_EQ(notifications[static_cast<std::size_t>(i)].text, "Your pets miss you");
        }
        // Coming back to the game cancels the reminders in a single call, so a player who is
        // present gets none.
        const int cancels = notificationCancels;
        engine::World::Get().SetApplicationPaused(false);
        EXPECT_EQ(notificationCancels, cancels + 1);
        EXPECT_TRUE(notifications.empty());
    }
    // The player's setting is read when the game pauses, so a change applies from the next pause
    // on.
    engine::Prefs::SetInt("push", 0);
    engine::World::Get().SetApplicationPaused(true);
    EXPECT_TRUE(notifications.empty()) << "reminders off";
    engine::World::Get().SetApplicationPaused(false);
}

TEST_F(UIMainMenuTest, OptionsButtonWaitsForTheStageAndPausesARunningOne) {
    MakeScreen();
    std::vector<std::string> log;
    FakePopup options("options", &log);
    ui->Popups().Register(&options, MainScreenPopups::Traits(MainScreenPopups::kOptions, 20));
    ui->SetMenu();
    Step(20);
    Tap(game::ObjectNames::kPlayButton);
    // While isSpawn is false the pets are still being laid out. Opening the options now would
    // pause a stage that has not begun.
    ASSERT_FALSE(ui->isSpawn);
    // The handler is called directly, so the check concerns its own guard and not whether the
    // button can be touched.
    ui->OnClickOptionButton();
    Step();
    EXPECT_TRUE(log.empty()) << "ignored while the pets are laid out";
    ASSERT_TRUE(StepUntil([&] { return pen->State == STATE::GAME; }, 300));
    Tap(game::ObjectNames::kOptionsButton);
    EXPECT_EQ(pen->State, STATE::PAUSE);
    // The time scale is what freezes the stage, so whoever leaves the pause has to set it back.
    EXPECT_EQ(engine::Time::timeScale(), 0.0f);
    EXPECT_EQ(log, (std::vector<std::string>{"show options"}));
    // Frozen: the countdown does not move.
    const float left = ui->CurrentTime;
    Step(30);
    // Exact equality is right here, since a frozen countdown is not written with a new value.
    EXPECT_EQ(ui->CurrentTime, left);
}

TEST_F(UIMainMenuTest, CollectionButtonQueuesTheCollectionPopup) {
    MakeScreen();
    PlugTutorial();
    std::vector<std::string> log;
    FakePopup collection("collection", &log);
    ui->Popups().Register(&collection, MainScreenPopups::Traits(MainScreenPopups::kCollection, 40));
    // The 3D step alone makes the button ignore the tap; the tutorial's running flag is not set
    // here.
    tutorial.threeD = true;
    Tap(game::ObjectNames::kCollectionButton);
    EXPECT_EQ(ui->PopupQueue().QueuedCount(), 0u);
    tutorial.threeD = false;
    Tap(game::ObjectNames::kCollectionButton);
    // The popup has been shown by the end of Tap, with no extra step. A single entry also proves
    // that the ignored tap was not kept for later.
    EXPECT_EQ(log, (std::vector<std::string>{"show collection"}));
}

TEST_F(UIMainMenuTest, LanguageChangeWritesTheCaptionOfTheShownLayout) {
    MakeScreen();
    profile->SetLevel(2);
    // Both captions are emptied first, so the one that gets written gives itself away.
    ui->LevelText->SetText("");
    ui->ClearText->SetText("");
    // A paused stage has its caption in ClearText and the menu has its own in LevelText. The state
    // alone selects which one is written.
    pen->State = STATE::PAUSE;
    ui->LocalizationChanged(SupportLanguage::kEnglish);
    EXPECT_EQ(ui->ClearText->text(), "Level 2");
    EXPECT_EQ(ui->LevelText->text(), "");
    pen->State = STATE::MENU;
    ui->LocalizationChanged(SupportLanguage::kEnglish);
    EXPECT_EQ(ui->LevelText->text(), "Level 2");
}

TEST_F(UIMainMenuTest, DebugHierarchyExistsOnlyInDebugRuns) {
    MakeScreen();
    EXPECT_EQ(Find("Button Debug"), nullptr);
    // Other code has to expect a null panel in normal runs, as the click handler below does.
    EXPECT_FALSE(ui->objectRuntimeHierarchy);
    ui->OnClickDisplayRuntimeHierarchyButton(); // no panel: nothing to toggle, nothing breaks
    EXPECT_FALSE(ui->objectRuntimeHierarchyActive);
}

TEST_F(UIMainMenuTest, DebugHierarchyToggles) {
    MakeScreen(true);
    EXPECT_FALSE(ui->objectRuntimeHierarchy->activeSelf());
    Tap("Button Debug");
    EXPECT_TRUE(ui->objectRuntimeHierarchyActive);
    EXPECT_TRUE(ui->objectRuntimeHierarchy->activeSelf());
    // This call leaves the remembered flag on, and the flag is what the button works from. The
    // next click therefore turns it from true to false.
    ui->DisplayRuntimeHierarchy(false);
    EXPECT_TRUE(ui->objectRuntimeHierarchyActive);
    ui->OnClickDisplayRuntimeHierarchyButton();
    EXPECT_FALSE(ui->objectRuntimeHierarchyActive);
}

TEST_F(UIMainMenuTest, LogoFadesOutThenStartsTheOfflineRewardAndTheFirstTutorialStep) {
    MakeScreen();
    PlugTutorial();
    ui->PlayLogo();
    EXPECT_TRUE(ui->objectLogo->activeSelf());
    // The logo starts fully transparent, although its object is already active.
    EXPECT_FLOAT_EQ(ui->imageLogo->color().a, 0.0f);
    StepSeconds(1.5f);
    EXPECT_TRUE(ui->objectLogo->activeSelf());
    EXPECT_FALSE(profile->AutoSaveLastPlayedTime());
    // This makes 2.1 seconds in all. The overlay must last longer than 1.5 seconds and be gone by
    // now, and saving the last played time is switched on only after it.
    StepSeconds(0.6f);
    EXPECT_FALSE(ui->objectLogo->activeSelf());
    EXPECT_TRUE(profile->AutoSaveLastPlayedTime());
    EXPECT_EQ(tutorial.flags, (std::vector<std::string>{"tutorial_purchasepet"}));
    EXPECT_EQ(tutorial.calls, (std::vector<std::string>{"StartPurchasePetButtonTutorial"}));
}

// A returning player's way in: the white ground alone fades, far sooner, and what follows is the
// same as after the logo overlay.
TEST_F(UIMainMenuTest, RevealForAReturningPlayerEndsLikeTheLogoOverlaySooner) {
    MakeScreen();
    PlugTutorial();
    ui->RevealMenu(0.3f);
    EXPECT_TRUE(ui->objectLogo->activeSelf());
    EXPECT_FLOAT_EQ(ui->imageLogo->color().a, 0.0f) << "no logo a second time";
    EXPECT_FLOAT_EQ(ui->imageLogoBackground->color().a, 1.0f);
    // Half of the 0.3 seconds, so the ground should be about half faded. The bounds of 0.2 and 0.8
    // leave room for an eased curve.
    StepSeconds(0.15f);
    EXPECT_TRUE(ui->objectLogo->activeSelf());
    EXPECT_GT(ui->imageLogoBackground->color().a, 0.2f);
    EXPECT_LT(ui->imageLogoBackground->color().a, 0.8f);
    EXPECT_FALSE(profile->AutoSaveLastPlayedTime());
    // Now 0.4 seconds have passed, a little more than the fade needs.
    StepSeconds(0.25f);
    EXPECT_FALSE(ui->objectLogo->activeSelf());
    EXPECT_TRUE(profile->AutoSaveLastPlayedTime());
    EXPECT_EQ(tutorial.flags, (std::vector<std::string>{"tutorial_purchasepet"}));
    EXPECT_EQ(tutorial.calls, (std::vector<std::string>{"StartPurchasePetButtonTutorial"}));
}

TEST_F(UIMainMenuTest, MenuAtLevelOneOffersTheFirstTutorialStepOnceThePetsAreOut) {
    MakeScreen();
    PlugTutorial();
    ui->SetMenu();
    // Nothing may be offered straight after SetMenu, because the pets come out only over the next
    // frames.
    EXPECT_TRUE(tutorial.flags.empty());
    Step(20);
    EXPECT_EQ(tutorial.flags, (std::vector<std::string>{"tutorial_purchasepet"}));
    profile->SetLevel(2);
    ui->SetMenu();
    Step(20);
    // The count stays at the one offer from level 1, so showing the menu at level 2 has added
    // none.
    EXPECT_EQ(tutorial.flags.size(), 1u);
}

} // namespace
} // namespace game::testing
