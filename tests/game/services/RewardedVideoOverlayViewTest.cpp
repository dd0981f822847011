/*
 * Plays a rewarded video from the controller through the local ad SDK to the overlay view, and
 * checks what the player sees and what the caller hears back. The fixture wires SDK, controller
 * and view together once per test and records rewards, closings and the result through callbacks.
 * The tests then step frames by hand, with the time scale at zero during a video, and compare the
 * view's widgets with the SDK's own overlay state. A derived fixture repeats the text checks in
 * five languages.
 */
#include "game/services/RewardedVideoOverlayView.h"

#include <optional>

#include "ServicesTest.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/input/Screen.h"
#include "engine/resources/Resources.h"
#include "engine/ui/GraphicRaycaster.h"
#include "game/data/LogicDataManager.h"
#include "game/services/AdMediationController.h"
#include "game/services/LocalAdSdk.h"

namespace game::test {
namespace {

constexpr const char* kUnit = "5c1d7e2a9b3f4d60a8e7c6b5a4f3e2d1";

class RewardedVideoOverlayViewTest : public ServicesTest {
protected:
    void SetUp() override {
        ServicesTest::SetUp();
        engine::Screen::Set(750, 1334, 326);
        AdSettings s;
        s.rewardedVideoUnit = kUnit;
        s.outcome = AdOutcome::Fill;
        s.loadSeconds = 0.1f;
        // The 3 s video gives the countdown 3, 2, 1, 0, and the 0.5 s auto close leaves about 30
        // frames after the reward in which the closing texts can be read.
        s.videoSeconds = 3.f;
        s.autoCloseSeconds = 0.5f;
        sdk = LocalAdSdk::Create(s);
        sdk->RewardedVideoReceivedReward.Subscribe(
            [this](const std::string&, const std::string&, float) { ++rewards; });
        controller = AdMediationController::Instance();
        controller->SetSdk(sdk);
        controller->InitializeAdBroker("", "", kUnit, IAdSdk::BannerPosition::BottomCenter);
        view = RewardedVideoOverlayView::Install();
        // ShowVideo needs a loaded video, so this waits out the load of 0.1 s, about 6 frames.
        // StepUntil gives -1 on a timeout, and a fatal failure in SetUp keeps the test body from
        // running.
        ASSERT_GE(StepUntil([&] { return sdk->HasRewardedVideo(kUnit); }), 0);
    }
    void TearDown() override {
        // The time scale is static state that ShowVideo leaves at zero, so it has to go back to 1
        // before the next test.
        engine::Time::SetTimeScale(1.f);
        ServicesTest::TearDown();
    }

    // Shows a video through the controller with the game paused, as the game does.
    void ShowVideo() {
        engine::Time::SetTimeScale(0.f);
        controller->ShowRewardedVideo([this](bool success, const std::string&) { result = success; },
                                      [this] { ++closed; }, 0.f);
    }
    // Press and release are queued with a step between them, so that each is handled in its own
    // frame.
    void Tap(engine::Vector2 point) {
        engine::Input::QueuePointerDown(0, point);
        Step();
        engine::Input::QueuePointerUp(0, point);
        Step();
    }
    // std::stoi throws when the label holds no number, so an empty countdown fails the test.
    int SecondsShown() const { return std::stoi(view->secondsLeft()->text()); }

    LocalAdSdk* sdk = nullptr;
    AdMediationController* controller = nullptr;
    RewardedVideoOverlayView* view = nullptr;
    // Stays empty until the controller reports a result, which tells "no answer" apart from an
    // answer of false.
    std::optional<bool> result;
    int closed = 0;
    int rewards = 0;
};

TEST_F(RewardedVideoOverlayViewTest, InstallsOneHiddenViewAboveEveryCanvasThatOutlivesScenes) {
    EXPECT_EQ(RewardedVideoOverlayView::Install(), view);
    EXPECT_EQ(engine::World::Get().FindObjectsOfType<RewardedVideoOverlayView>(true).size(), 1u);
    EXPECT_FALSE(view->IsShowing());
    EXPECT_GE(view->canvas()->sortingOrder(), RewardedVideoOverlayView::kSortingOrder);
    EXPECT_TRUE(view->canvas()->isRootCanvas());

    engine::SceneManager::Register("Empty", [] {});
    ASSERT_TRUE(engine::SceneManager::LoadScene("Empty"));
    Step(2);
    EXPECT_EQ(engine::SceneManager::LoadCount(), 1);
    // The host is looked up afresh by name: finding the same component on it shows that the object
    // was kept through the load, not built again.
    engine::GameObject* host = engine::World::Get().Find(RewardedVideoOverlayView::kObjectName);
    ASSERT_NE(host, nullptr);
    EXPECT_EQ(host->GetComponent<RewardedVideoOverlayView>(), view);
}

TEST_F(RewardedVideoOverlayViewTest, CountsDownOnUnscaledTimeAndHidesAfterTheReward) {
    ShowVideo();
    Step();
    ASSERT_TRUE(view->IsShowing());
    EXPECT_EQ(SecondsShown(), 3);
    EXPECT_EQ(view->caption()->text(), sdk->Overlay()->GetView().caption);
    EXPECT_EQ(view->closeLabel()->text(), "Skip");

    int lastSeconds = SecondsShown();
    float lastFill = view->progressFill()->fillAmount();
    bool ballMoved = false;
    const float ballStart = view->ball()->anchoredPosition().y;
    // Starts with the first number and grows only when the label changes, so it ends up as the
    // sequence of distinct values.
    std::vector<int> shown{lastSeconds};
    // Overlay() gives null once no video is open, so it is fetched and checked again in each
    // round.
    while (sdk->Overlay() != nullptr && !sdk->Overlay()->Rewarded()) {
        Step();
        ASSERT_TRUE(view->IsShowing());
        EXPECT_LE(SecondsShown(), lastSeconds);
        EXPECT_GE(view->progressFill()->fillAmount(), lastFill);
        ballMoved = ballMoved || view->ball()->anchoredPosition().y != ballStart;
        if (SecondsShown() != lastSeconds) {
            shown.push_back(SecondsShown());
        }
        lastSeconds = SecondsShown();
        lastFill = view->progressFill()->fillAmount();
    }
    EXPECT_EQ(shown, (std::vector<int>{3, 2, 1, 0}));
    EXPECT_TRUE(ballMoved);
    EXPECT_FLOAT_EQ(view->progressFill()->fillAmount(), 1.f);
    EXPECT_EQ(view->caption()->text(), "Reward received");
    EXPECT_EQ(view->closeLabel()->text(),
              LogicDataManager::Instance()->StringBag().GetString(RewardedVideoOverlayView::kCloseKey));

    // The auto close after 0.5 s takes about 30 frames. At least 25 must pass, so that the reward
    // text stays readable, and 120 is the limit.
    ASSERT_GE(StepUntil([&] { return !view->IsShowing(); }, 120), 25);
    Step(5);
    EXPECT_EQ(rewards, 1);
    EXPECT_EQ(closed, 1);
    EXPECT_EQ(result, std::optional<bool>(true));
    EXPECT_FALSE(engine::Application::IsPaused());
}

class RewardedVideoOverlayLanguageTest : public RewardedVideoOverlayViewTest,
                                         public ::testing::WithParamInterface<SupportLanguage> {
protected:
    void TearDown() override {
        // The resource root is static too, so the shipped assets are taken out again before the
        // base clean-up.
        engine::Resources::SetRoot("");
        RewardedVideoOverlayViewTest::TearDown();
    }
};

TEST_P(RewardedVideoOverlayLanguageTest, TextsAreInThePlayersLanguage) {
    engine::Resources::SetRoot(PETPEN_ASSETS_DIR);
    StringBagStorage& bag = LogicDataManager::Instance()->StringBag();
    ASSERT_TRUE(bag.ChangeLanguage(GetParam()).ok);
    // Fails on a key that the bag doesn't know. Without this, the view and the test could both get
    // the same not-found text and still match.
    const auto text = [&](const char* key, const std::string& item = "") {
        const std::string t = bag.GetString(key, item);
        EXPECT_NE(t, StringBagStorage::kKeyNotFound) << key;
        return t;
    };
    ShowVideo();
    Step();
    ASSERT_TRUE(view->IsShowing());
    EXPECT_EQ(view->caption()->text(), text(RewardedVideoOverlayView::kRewardInKey, "3"));
    EXPECT_EQ(view->closeLabel()->text(), text(RewardedVideoOverlayView::kSkipKey));
    ASSERT_GE(StepUntil([&] { return sdk->Overlay() != nullptr && sdk->Overlay()->Rewarded(); }), 0);
    // The view needs one more frame to pick up the rewarded state from the SDK.
    Step();
    EXPECT_EQ(view->caption()->text(), text(RewardedVideoOverlayView::kRewardedKey));
    EXPECT_EQ(view->closeLabel()->text(), text(RewardedVideoOverlayView::kCloseKey));
    // Catches a translation that falls back to English, which a comparison with the bag alone
    // would not notice.
    if (GetParam() != SupportLanguage::kEnglish) {
        EXPECT_NE(view->caption()->text(), "Reward received");
    }
}

INSTANTIATE_TEST_SUITE_P(Languages, RewardedVideoOverlayLanguageTest,
                         ::testing::Values(SupportLanguage::kKorean, SupportLanguage::kEnglish,
                                           SupportLanguage::kJapanese, SupportLanguage::kChineseCn,
                                           SupportLanguage::kChineseTw));

// A press of the skip button, direct or through a tap, ends the video like a viewer closing it
// early: the screen closes, no reward, no result for the request.
TEST_F(RewardedVideoOverlayViewTest, SkipButtonClosesEarlyWithoutTheReward) {
    for (const bool tap : {false, true}) {
        SCOPED_TRACE(tap ? "tap" : "Press()");
        // Both rounds run in one fixture, so what the first one recorded is cleared here.
        rewards = closed = 0;
        result.reset();
        ShowVideo();
        // 40 frames are about 0.67 s, well within the 3 s video, so the button still offers to
        // skip.
        Step(40);
        ASSERT_TRUE(view->IsShowing());
        ASSERT_EQ(view->closeLabel()->text(), "Skip");
        if (tap) {
            // The tap goes through the input queue at the button's centre on the screen, so it
            // also checks that nothing lies over the button.
            Tap(view->closeButton()->GetComponent<engine::RectTransform>()->ScreenRect().center());
        } else {
            EXPECT_TRUE(view->closeButton()->Press());
            Step();
        }
        EXPECT_FALSE(view->IsShowing());
        // 300 frames are 5 s, longer than the whole video and its auto close together, so a reward
        // or a second closing that came late would show up.
        Step(300);
        EXPECT_FALSE(view->IsShowing());
        EXPECT_EQ(rewards, 0);
        EXPECT_EQ(closed, 1);
        EXPECT_FALSE(result.has_value());
        EXPECT_TRUE(controller->HasPendingResult());
        EXPECT_FALSE(engine::Application::IsPaused());
        EXPECT_EQ(sdk->Overlay(), nullptr);
        // The next video for the following round.
        controller->RequstRewardedVideo(false);
        ASSERT_GE(StepUntil([&] { return sdk->HasRewardedVideo(kUnit); }), 0);
    }
}

TEST_F(RewardedVideoOverlayViewTest, BackdropKeepsTapsFromTheGameBehind) {
    engine::GameObject* game = engine::GameObject::Create("GameCanvas");
    game->AddComponent<engine::Canvas>()->SetSortingOrder(100);
    game->AddComponent<engine::GraphicRaycaster>();
    engine::GameObject* under = engine::GameObject::Create("Under", &game->transform());
    // Covers the whole canvas, so a tap anywhere counts as a click unless something above takes
    // it.
    under->AddComponent<engine::RectTransform>()->StretchToParent();
    under->AddComponent<engine::Image>();
    int clicks = 0;
    under->AddComponent<engine::Button>()->onClick.Subscribe([&] { ++clicks; });

    const engine::Vector2 corner{20.f, 20.f}; // outside the card
    // Proves that this point reaches the button while no video is shown. Only then does the
    // unchanged count below say something about the backdrop.
    Tap(corner);
    EXPECT_EQ(clicks, 1);
    ShowVideo();
    Step();
    Tap(corner);
    EXPECT_EQ(clicks, 1); // the backdrop took the second tap
    EXPECT_TRUE(view->IsShowing());
}

} // namespace
} // namespace game::test
