// The bot plays a "Game" scene assembled as the game assembles it (pen, touch system, main screen),
// through the headless backend's pointer only.
#include "app/AutoPlayBot.h"

#include <algorithm>
#include <optional>
#include <ostream>
#include <sstream>
#include <string>
#include <vector>

#include "engine/backend/headless/HeadlessBackend.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"
#include "engine/physics/Layers.h"
#include "engine/platform/Application.h"
#include "engine/platform/Device.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "game/core/ObjectNames.h"
#include "game/services/ADManager.h"
#include "game/services/AdSettings.h"
#include "game/services/AdStartup.h"
#include "game/world/GoldfishComponent.h"
#include "game/world/PenScene.h"
#include "game/world/PenSceneBuilder.h"
#include "game/world/TumbleTouchSystem.h"
#include "tests/game/ui/UiTestSupport.h"

namespace app {
namespace {

using game::STATE;
using Mode = AutoPlayBot::Mode;

// Opens the menu when the scene starts, as the game's scene master does.
class MenuOnStart : public engine::Component {
public:
    // Must be set before Start runs, since Start uses it unchecked.
    engine::Ref<game::UIMain> ui;
    void Start() override { ui->SetMenu(); }
};

// Splits printed text at its newlines. A final newline adds no empty entry, so "a\nb\n" gives two
// lines and the tests can compare exact line counts.
std::vector<std::string> Lines(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) {
        lines.push_back(line);
    }
    return lines;
}

// Common ground of the bot tests. A test makes its backend first, then starts the ads if it wants
// them, opens the game and calls Play; afterwards it compares the bot's result with the printed
// text in out and with the live scene objects.
class AutoPlayBotTest : public game::testing::UiTest {
protected:
    void SetUp() override {
        UiTest::SetUp();
        engine::SceneManager::Reset();
    }

    // Mirrors SetUp in reverse: the scene manager is reset while the base fixture is still set up.
    void TearDown() override {
        engine::SceneManager::Reset();
        UiTest::TearDown();
    }

    // Registers and opens the "Game" scene; the backend (made first) has set the screen.
    void OpenGame() {
        // The builder captures this, so it may run only while the fixture lives. The load is
        // asserted, but an ASSERT inside a helper returns from the helper only, not from the test
        // that called it.
        engine::SceneManager::Register("Game", [this] { BuildGame(); });
        ASSERT_TRUE(engine::SceneManager::LoadSceneNow("Game"));
    }

    void BuildGame() {
        profile = game::UserManager::Create();
        game::PenScene scene = game::PenSceneBuilder::Build();
        pen = scene.registry;
        // SummonGoldfish makes the goldfish on its first call only, so the swimming kind is
        // registered right after the pen is built, before the menu opens.
        if (withGoldfish) {
            game::GoldfishComponent::RegisterWith(*pen);
        }
        camera = scene.camera;
        {
            engine::World::BuildScope scope;
            touch = engine::GameObject::Create("TumbleTouchSystem")->AddComponent<game::TumbleTouchSystem>();
            touch->cam = scene.camera;
            touch->tutorialCam = scene.tutorialCamera;
        }
        screen = game::MainScreenBuilder::Build(*scene.camera);
        ui = screen.uiMain;
        engine::World::BuildScope scope;
        engine::GameObject::Create("Master")->AddComponent<MenuOnStart>()->ui = ui;
    }

    // The local ad SDK with short videos and the given outcome, as the start-up makes it.
    static void StartAds(game::AdOutcome outcome) {
        game::AdSettings settings;
        settings.rewardedVideoUnit = "9a4f2c7e1b8d4e03a6c5f0b1d2e3c4a8";
        settings.outcome = outcome;
        settings.loadSeconds = 0.2f;
        settings.videoSeconds = 2.0f;
        settings.autoCloseSeconds = 0.5f;
        settings.closeEarlySeconds = 0.5f;
        game::AdStartup::Start(settings);
    }

    // Runs the bot to its end. The bot is local to this call, so its hint and drag counters are
    // copied into the fixture for the checks that follow.
    AutoPlayBot::Result Play(engine::HeadlessBackend& backend, AutoPlayBot::Settings settings) {
        AutoPlayBot bot(backend, settings, out);
        AutoPlayBot::Result result = bot.Run();
        hintTaps = bot.hintTaps();
        dragMerges = bot.dragMerges();
        return result;
    }

    static AutoPlayBot::Settings Stages(int stages, Mode mode = Mode::Clear) {
        AutoPlayBot::Settings s;
        s.stages = stages;
        s.mode = mode;
        s.startSeconds = 10.0f;
        return s;
    }

    game::TumbleTouchSystem* touch = nullptr;
    // The scene's goldfish swims and lays, as in the game (off: the test model stands still).
    bool withGoldfish = false;
    // Collects what the bot prints. It keeps growing over several runs in one test, so a test that
    // loops empties it between them.
    std::ostringstream out;
    int hintTaps = 0;
    int dragMerges = 0;
};

// Watches the clear gauge every frame: within a stage it may only rise.
class GaugeWatch : public engine::Component {
public:
    engine::Ref<game::UIMain> ui;
    float last = 0.0f;
    int frames = 0;
    int backwards = 0;
    float full = 0.0f; // the highest fill seen
    // Compares each frame's fill with the one before. A fall to zero is excused only when
    // currentFeverCount is zero too; fills of 0.33, 0.67 and 0.5 count one step back. last is
    // updated after a fall as well, so one fall is counted once and not again in each later frame.
    void LateUpdate() override {
        if (!ui) {
            return;
        }
        const float now = ui->StageHud().Refs().ClearGauge->fillAmount();
        // A new stage starts the gauge from empty with nothing merged.
        if (!(ui->currentFeverCount == 0.0f && now == 0.0f) && now < last) {
            ++backwards;
        }
        last = now;
        full = std::max(full, now);
        ++frames;
    }
};

// Plays four stages in each of the three modes, since merges by drag, by hint and after a continue
// could each move the gauge differently. Each pass builds its own backend, ads and scene.
TEST_F(AutoPlayBotTest, TheClearGaugeNeverMovesBackInABotRunAndEachStageHasItsLaidPair) {
    for (const Mode mode : {Mode::Clear, Mode::Hint, Mode::TimeoutContinue}) {
        SCOPED_TRACE(static_cast<int>(mode));
        engine::HeadlessBackend backend({1.0f / 60.0f, 450, 800, 160.0f});
        StartAds(game::AdOutcome::Fill);
        withGoldfish = true;
        OpenGame();
        // Stops here if the goldfish is the model that stands still, because the check for one
        // laid pair per stage depends on the swimming one.
        ASSERT_NE(dynamic_cast<game::GoldfishComponent*>(pen->goldfish.Get()), nullptr);
        GaugeWatch* watch = nullptr;
        {
            engine::World::BuildScope scope;
            watch = engine::GameObject::Create("GaugeWatch")->AddComponent<GaugeWatch>();
            watch->ui = ui;
        }
        const AutoPlayBot::Result result = Play(backend, Stages(4, mode));
        ASSERT_TRUE(result.ok) << result.reason;
        // Zero backward steps would also come out of a watch that never ran. More than 100 frames,
        // about 1.7 seconds at 60 a second, shows that it did.
        EXPECT_GT(watch->frames, 100);
        EXPECT_EQ(watch->backwards, 0) << "frames in which the gauge went back";
        // Shows that the gauge really filled up, so a gauge stuck at empty cannot pass as one that
        // never went back.
        EXPECT_FLOAT_EQ(watch->full, 1.0f);
        for (const AutoPlayBot::StageReport& stage : result.stages) {
            EXPECT_EQ(stage.laid, 1) << "level " << stage.level;
        }
        // Repeats the fixture's own tear-down and set-up between modes while this pass's backend
        // still exists. The last pass also ends in a fresh set-up, which the framework's final
        // TearDown then closes.
        engine::SceneManager::Reset();
        UiTest::TearDown();
        UiTest::SetUp();
        engine::SceneManager::Reset();
        out.str("");
    }
}

// ---- clearing by dragging ----

struct ScreenCase {
    // Becomes part of the test's name, so it may hold only letters and digits, with no spaces.
    const char* name;
    int width;
    int height;
    float dpi; // the drag threshold is one centimetre: high densities make most twins "near"
};

// GoogleTest finds this by argument-dependent lookup and prints the case readably in failures; it
// has to stay in the namespace of ScreenCase.
void PrintTo(const ScreenCase& c, std::ostream* os) {
    *os << c.name << " " << c.width << "x" << c.height << " at " << c.dpi << " dpi";
}

// Adds the screen parameter to the bot fixture, so the plain bot tests are not repeated for each
// screen.
class AutoPlayBotScreenTest : public AutoPlayBotTest, public ::testing::WithParamInterface<ScreenCase> {};

TEST_P(AutoPlayBotScreenTest, ClearsAStageByDraggingEachPetOntoItsTwin) {
    const ScreenCase& c = GetParam();
    engine::HeadlessBackend backend({1.0f / 60.0f, c.width, c.height, c.dpi});
    OpenGame();

    const AutoPlayBot::Result result = Play(backend, Stages(1));

    ASSERT_TRUE(result.ok) << result.reason;
    ASSERT_EQ(result.stages.size(), 1u);
    const AutoPlayBot::StageReport& stage = result.stages[0];
    EXPECT_EQ(stage.level, 1);
    EXPECT_EQ(stage.merges, 3); // level 1 lays out three pairs
    EXPECT_EQ(stage.stars, 3);
    EXPECT_GT(stage.seconds, 0.0);
    EXPECT_LT(stage.seconds, 60.0); // inside the countdown
    // Every merge came from a drop of the touch system, none from a hint.
    EXPECT_EQ(dragMerges, 3);
    EXPECT_EQ(hintTaps, 0);
    // No hint was used up: the player still has the starting number.
    EXPECT_EQ(ui->currentHintCount, config.baseHint);
    // The clear raised the level and the clear panel is what the bot stopped on.
    EXPECT_EQ(result.level, 2);
    EXPECT_EQ(profile->Level(), 2);
    EXPECT_TRUE(screen.clear->gameObject().activeSelf());
    EXPECT_TRUE(pen->animals.HasNoPets());
    // Holds because nothing steps the backend before Play; a Run call added above would break the
    // equality.
    EXPECT_EQ(result.frames, backend.framesStepped());
    // The run's time covers the way through the menu as well as the stage, so it cannot be shorter
    // than the stage.
    EXPECT_GE(result.gameSeconds, stage.seconds);

    const std::vector<std::string> lines = Lines(out.str());
    // One line for the stage and one for the summary.
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0], AutoPlayBot::StageLine(stage));
    // rfind with position 0 looks only at the start of the line, so a result of 0 means that the
    // line begins with this text.
    EXPECT_EQ(lines[0].rfind("stage level=1 seconds=", 0), 0u) << lines[0];
    EXPECT_NE(lines[0].find(" merges=3 stars=3"), std::string::npos) << lines[0];
    EXPECT_EQ(lines[1], AutoPlayBot::SummaryJson(result));
    EXPECT_NE(lines[1].find("\"stages_cleared\":1"), std::string::npos) << lines[1];
    EXPECT_NE(lines[1].find("\"level\":2"), std::string::npos) << lines[1];
}

// A centimetre is dpi / 2.54 pixels: about 128 at 326 dpi, 165 at 420 and 472 at 1200. On the
// dense screen that is more than half of the 750 pixel width, so many twins lie closer together
// than the drag threshold.
INSTANTIATE_TEST_SUITE_P(Screens, AutoPlayBotScreenTest,
                         ::testing::Values(ScreenCase{"Reference", 750, 1334, 326.0f},
                                           ScreenCase{"TallPhone", 1080, 2340, 420.0f},
                                           ScreenCase{"DenseScreen", 750, 1334, 1200.0f}),
                         [](const auto& info) { return std::string(info.param.name); });

// Three stages are the fewest that reach the rating prompt, which has to be answered before the
// clear panel shows and the run can end.
TEST_F(AutoPlayBotTest, PlaysStagesInARowAndDeclinesTheRatingPromptOnTheWay) {
    engine::HeadlessBackend backend;
    OpenGame();

    const AutoPlayBot::Result result = Play(backend, Stages(3));

    ASSERT_TRUE(result.ok) << result.reason;
    ASSERT_EQ(result.stages.size(), 3u);
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(result.stages[static_cast<std::size_t>(i)].level, i + 1);
    }
    // Level 3's clear asked for a rating; the second button declined it and led on to the panel.
    EXPECT_EQ(engine::Prefs::GetInt(game::UIMain::kRatingPopupKey, 0), 0);
    // No page was opened, which shows that the prompt was declined and not accepted.
    EXPECT_TRUE(engine::Device::OpenedUrls().empty());
    EXPECT_FALSE(screen.alert->gameObject().activeSelf());
    // Exact equality relies on the device clock standing still during the run.
    EXPECT_EQ(profile->LastRatingPopupShownTime(), engine::Device::Clock().Now());
    EXPECT_EQ(result.level, 4);
    EXPECT_EQ(profile->Level(), 4);
    // In Clear mode each merge comes from a drag, so the total, the sum over the stages and the
    // bot's drag counter must agree.
    EXPECT_EQ(result.merges, result.stages[0].merges + result.stages[1].merges + result.stages[2].merges);
    EXPECT_EQ(result.merges, dragMerges);

    const std::vector<std::string> lines = Lines(out.str());
    // Three stage lines and the summary, so index 2 is level 3 and index 3 the summary.
    ASSERT_EQ(lines.size(), 4u);
    EXPECT_EQ(lines[2].rfind("stage level=3 ", 0), 0u) << lines[2];
    EXPECT_NE(lines[3].find("\"stages_cleared\":3"), std::string::npos) << lines[3];
    EXPECT_NE(lines[3].find("\"level\":4"), std::string::npos) << lines[3];
}

// ---- hints and the continue ----

TEST_F(AutoPlayBotTest, HintModeMergesWithTheHintButtonWhileHintsLastAndDragsTheRest) {
    engine::HeadlessBackend backend;
    OpenGame();

    const AutoPlayBot::Result result = Play(backend, Stages(1, Mode::Hint));

    ASSERT_TRUE(result.ok) << result.reason;
    ASSERT_EQ(result.stages.size(), 1u);
    EXPECT_EQ(result.stages[0].merges, 3);
    // With two hints and three pairs, the bot taps twice and drags 3 - 2 = 1 pair.
    EXPECT_EQ(hintTaps, config.baseHint); // two hints for three pairs
    EXPECT_EQ(dragMerges, 3 - config.baseHint);
    // The fallback of -1 tells a stored count of zero apart from a key that was never written.
    EXPECT_EQ(engine::Prefs::GetInt(game::UIMain::kPlayerHintKey, -1), 0);
    EXPECT_TRUE(screen.clear->gameObject().activeSelf());
}

// With five hints for three pairs no drag is needed, and 5 - 3 = 2 hints remain stored.
TEST_F(AutoPlayBotTest, HintModeNeedsNoDragWhenTheHintsCoverTheStage) {
    game::testing::UiConfig c;
    c.baseHint = 5;
    // The configuration is written before the scene is built, so the screen starts with these
    // values.
    WriteConfig(c);
    engine::HeadlessBackend backend;
    OpenGame();

    const AutoPlayBot::Result result = Play(backend, Stages(1, Mode::Hint));

    ASSERT_TRUE(result.ok) << result.reason;
    EXPECT_EQ(hintTaps, 3);
    EXPECT_EQ(dragMerges, 0);
    EXPECT_EQ(engine::Prefs::GetInt(game::UIMain::kPlayerHintKey, -1), 2);
}

TEST_F(AutoPlayBotTest, TimeoutContinueLetsTheFirstStageRunOutTakesTheVideoAndClears) {
    game::testing::UiConfig c;
    // Both levels give 4 seconds for three pairs: short enough to run out quickly, long enough for
    // the bot to clear the second one straight.
    c.levels = {{4, 3, 1}, {4, 3, 1}};
    WriteConfig(c);
    engine::HeadlessBackend backend;
    StartAds(game::AdOutcome::Fill);
    OpenGame();

    const AutoPlayBot::Result result = Play(backend, Stages(2, Mode::TimeoutContinue));

    ASSERT_TRUE(result.ok) << result.reason;
    ASSERT_EQ(result.stages.size(), 2u);
    // The first stage ran its 4 s out before anything merged, then cleared in the continue's time.
    EXPECT_GT(result.stages[0].seconds, 4.0);
    // The upper bound is the first countdown plus one continue, so a stage that needed more time
    // than that fails.
    EXPECT_LT(result.stages[0].seconds, 4.0 + c.continueTime);
    EXPECT_EQ(result.stages[0].merges, 3);
    EXPECT_EQ(engine::Prefs::GetInt(game::ADManager::kFirstRewardedVideoKey, 0), 1);
    // The second stage is played straight.
    EXPECT_LT(result.stages[1].seconds, 4.0);
    EXPECT_FALSE(ui->isContinue);
    // Two clears from level 1 lead to level 3.
    EXPECT_EQ(result.level, 3);
}

// ---- what covers the screen ----

TEST_F(AutoPlayBotTest, ClosesTheQuitPopupTheBackKeyOpenedAndPlaysOn) {
    engine::HeadlessBackend backend;
    OpenGame();
    // Five frames let the menu open before the back key is pressed, and one more lets the key take
    // effect. The popup is then already open when the bot starts.
    backend.Run(5);
    backend.BackKey();
    backend.Run(1);
    ASSERT_TRUE(screen.quit->gameObject().activeSelf());

    const AutoPlayBot::Result result = Play(backend, Stages(1));

    ASSERT_TRUE(result.ok) << result.reason;
    EXPECT_FALSE(screen.quit->gameObject().activeSelf());
    // The popup was closed without confirming it; confirming would have asked the application to
    // quit.
    EXPECT_FALSE(engine::Application::IsQuitRequested());
    EXPECT_EQ(result.level, 2);
}

TEST_F(AutoPlayBotTest, ClosesAPopupOfAnotherScreenWithItsCloseButton) {
    engine::HeadlessBackend backend;
    OpenGame();
    // A popup in the slot the other screens use: a dim that swallows taps and a close button.
    engine::GameObject* popup = engine::GameObject::Create("UINewPetPopup", &screen.popupSlot->transform());
    popup->SetLayer(engine::Layers::UI);
    popup->AddComponent<engine::RectTransform>()->StretchToParent();
    // The full-size raycast target takes every tap meant for the screen below, so the bot cannot
    // reach the stage until the popup is closed.
    popup->AddComponent<engine::Image>()->SetRaycastTarget(true);
    engine::GameObject* close =
        engine::GameObject::Create(game::ObjectNames::kQuitCloseButton, &popup->transform());
    close->SetLayer(engine::Layers::UI);
    close->AddComponent<engine::RectTransform>()->SetSizeDelta({120.0f, 120.0f});
    close->AddComponent<engine::Image>()->SetRaycastTarget(true);
    // Counts the presses. Exactly one is expected: the popup hides itself on the first, and the
    // bot must not look for it again.
    int closes = 0;
    close->AddComponent<engine::Button>()->onClick.Subscribe([&] {
        ++closes;
        popup->SetActive(false);
    });

    const AutoPlayBot::Result result = Play(backend, Stages(1));

    ASSERT_TRUE(result.ok) << result.reason;
    EXPECT_EQ(closes, 1);
    EXPECT_FALSE(popup->activeSelf());
}

// ---- failures end the run with a reason ----

TEST_F(AutoPlayBotTest, FailuresEndTheRunWithAReasonAndStillPrintTheSummary) {
    enum class Scene { None, Game, Frozen }; // Frozen: game time stands still, nothing ever ends
    struct Case {
        const char* name;
        game::LevelData level;
        Mode mode;
        // Without a value the ad service is not started at all, which differs from one that starts
        // and has no video to show.
        std::optional<game::AdOutcome> ads;
        Scene scene;
        // Part of the expected reason, not the whole text, so the wording around it may change.
        const char* reason;
    };
    // Each case stops the bot at another point: before the menu, in a countdown of one second for
    // six pairs, at a video that does not fill, and in a stage whose clock does not move.
    const std::vector<Case> cases{
        {"no game scene", {60, 3, 1}, Mode::Clear, std::nullopt, Scene::None, "menu did not show"},
        {"countdown too short", {1, 6, 1}, Mode::Clear, std::nullopt, Scene::Game, "ran out of time"},
        {"video without fill",
         {2, 3, 1},
         Mode::TimeoutContinue,
         game::AdOutcome::NoFill,
         Scene::Game,
         "paid nothing"},
        {"stage that never ends",
         {5, 3, 1},
         Mode::Clear,
         std::nullopt,
         Scene::Frozen,
         "was not cleared within"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each pass starts from a clean fixture. The first one undoes the set-up the framework has
        // just made, and by the next one the previous pass's backend is already destroyed.
        TearDown();
        SetUp();
        game::testing::UiConfig stageConfig;
        stageConfig.levels = {c.level};
        WriteConfig(stageConfig);
        engine::HeadlessBackend backend;
        if (c.ads) {
            StartAds(*c.ads);
        }
        if (c.scene != Scene::None) {
            OpenGame();
        }
        // With game time frozen the countdown cannot end the stage, so only the bot's own limit
        // can end the run. Time is stopped after the scene has loaded.
        if (c.scene == Scene::Frozen) {
            engine::Time::SetTimeScale(0.0f);
        }
        // The summary of the pass before would otherwise make the line count below two instead of
        // one.
        out.str("");
        AutoPlayBot::Settings settings = Stages(1, c.mode);
        settings.stageSlackSeconds = 2.0f;

        const AutoPlayBot::Result result = Play(backend, settings);

        EXPECT_FALSE(result.ok);
        EXPECT_NE(result.reason.find(c.reason), std::string::npos) << result.reason;
        // A stage that failed is not reported, so the summary is the only line printed.
        EXPECT_TRUE(result.stages.empty());
        const std::vector<std::string> lines = Lines(out.str());
        ASSERT_EQ(lines.size(), 1u);
        EXPECT_NE(lines[0].find("\"stages_cleared\":0"), std::string::npos) << lines[0];
        EXPECT_EQ(lines[0], AutoPlayBot::SummaryJson(result));
    }
}

// Needs no fixture, scene or backend, since parsing and formatting are static functions of their
// arguments.
TEST(AutoPlayBotText, ModesLinesAndSummary) {
    EXPECT_EQ(AutoPlayBot::ParseMode("clear"), Mode::Clear);
    EXPECT_EQ(AutoPlayBot::ParseMode("timeout-continue"), Mode::TimeoutContinue);
    EXPECT_EQ(AutoPlayBot::ParseMode("hint"), Mode::Hint);
    // Modes are matched with their exact case, and unknown or empty text gives no mode instead of
    // a default.
    EXPECT_EQ(AutoPlayBot::ParseMode("Hint"), std::nullopt);
    EXPECT_EQ(AutoPlayBot::ParseMode(""), std::nullopt);

    // The values are level, seconds, merges, stars and laid pairs, in that order. Seconds are
    // rounded to two decimals, so 12.345 prints as 12.35.
    EXPECT_EQ(AutoPlayBot::StageLine({4, 12.345, 4, 5, 1}),
              "stage level=4 seconds=12.35 merges=4 stars=5 laid=1");
    AutoPlayBot::Result r;
    // Two empty reports are enough, because stages_cleared is the number of entries. The 9 merges
    // come from the result's own total, as the entries hold none.
    r.stages.resize(2);
    r.level = 7;
    r.merges = 9;
    r.gameSeconds = 61.5;
    r.frames = 3690;
    EXPECT_EQ(AutoPlayBot::SummaryJson(r),
              "{\"stages_cleared\":2, \"level\":7, \"merges\":9, \"game_seconds\":61.50, \"frames\":3690}");
}

} // namespace
} // namespace app
