/*
 * Checks how the mediation controller turns SDK events into log lines, preloads and callbacks to
 * the game. Some tests call the controller's handlers directly with no SDK attached, which gives
 * exact control over event order; others attach LocalAdSdk and step frames until its scripted
 * outcome has played out. A rewarded request ends in a success once the reward has arrived and the
 * app is in the foreground, or in a failure carrying the SDK's error. Results are delivered on a
 * later frame, so tests check that nothing has arrived before they step.
 */
#include "game/services/AdMediationController.h"

#include <algorithm>
#include <functional>
#include <optional>

#include "ServicesTest.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/platform/Application.h"
#include "game/services/LocalAdSdk.h"

namespace game::test {
namespace {

constexpr const char* kBanner = "0123456789abcdef0123456789abcdef";
constexpr const char* kInterstitial = "5c1e0a7b93d24f6e8a0b7c3d2e1f4a96";
constexpr const char* kRewarded = "9a4f2c7e1b8d4e03a6c5f0b1d2e3c4a8";
using Position = AdMediationController::BannerPosition;

struct Result {
    bool success;
    std::string error;
    int frame;
};

// The log capture lives as long as the fixture, so it also holds lines written during setup. Tests
// that need a clean start call Clear themselves.
class AdMediationControllerTest : public ServicesTest {
protected:
    AdSettings Settings(AdOutcome outcome) const {
        AdSettings s;
        s.interstitialUnit = kInterstitial;
        s.rewardedVideoUnit = kRewarded;
        s.outcome = outcome;
        s.loadSeconds = 0.1f;
        s.videoSeconds = 1.0f;
        s.autoCloseSeconds = 0.2f;
        // Earlier than the 1.0 s video length, so a CloseEarly video closes at 0.5 s without
        // having earned its reward.
        s.closeEarlySeconds = 0.5f;
        return s;
    }
    // Controller driven by the local SDK, started and initialised.
    void StartWithSdk(AdOutcome outcome, const std::string& bannerUnit = "") {
        sdk = LocalAdSdk::Create(Settings(outcome));
        controller = AdMediationController::Instance();
        controller->SetSdk(sdk);
        controller->InitializeAdBroker(bannerUnit, kInterstitial, kRewarded, Position::BottomCenter);
        // One frame is enough for the initialised event to arrive, and its handler starts the
        // preloads. On return the rewarded load is therefore still outstanding, which some tests
        // rely on.
        Step();
    }
    // The callback writes into the fixture's results, so an entry there means the controller
    // really delivered one. An empty list after stepping means no delivery.
    AdMediationController::ResultCallback Record() {
        return [this](bool success, const std::string& error) {
            results.push_back({success, error, engine::Time::frameCount()});
        };
    }
    // Compares whole lines, so the text passed in must include the trailing space that follows the
    // arrow when a handler has nothing to add.
    bool Logged(const std::string& line) const {
        const auto& lines = log.Lines();
        return std::find(lines.begin(), lines.end(), line) != lines.end();
    }
    // Index of the first line equal to text, or -1.
    int LineIndex(const std::string& text) const {
        const auto& lines = log.Lines();
        auto it = std::find(lines.begin(), lines.end(), text);
        return it == lines.end() ? -1 : static_cast<int>(it - lines.begin());
    }

    engine::LogCapture log;
    LocalAdSdk* sdk = nullptr;
    AdMediationController* controller = nullptr;
    std::vector<Result> results;
};

TEST_F(AdMediationControllerTest, StartsTheSdkWithTheFirstNonEmptyUnit) {
    struct Case {
        std::string banner, interstitial, rewarded, expectedUnit;
        int expectedStarts;
    };
    // Units are tried in the order banner, interstitial, rewarded. With banner empty and both
    // others set, the interstitial unit starts the SDK; with only the rewarded unit set, that one
    // does. When all are empty the SDK is not started at all.
    const std::vector<Case> cases = {
        {"", "", "", "", 0},
        {"", kInterstitial, kRewarded, kInterstitial, 1},
        {kBanner, kInterstitial, kRewarded, kBanner, 1},
        {"", "", kRewarded, kRewarded, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.expectedUnit);
        engine::World::Reset();
        auto* local = LocalAdSdk::Create(Settings(AdOutcome::Fill));
        auto* ads = AdMediationController::Instance();
        ads->SetSdk(local);
        ads->InitializeAdBroker(c.banner, c.interstitial, c.rewarded, Position::TopLeft);
        EXPECT_EQ(local->InitializeCount(), c.expectedStarts);
        EXPECT_EQ(local->ManagerAdUnit(), c.expectedUnit);
        EXPECT_EQ(local->LocationSupport(), c.expectedStarts == 1);
        EXPECT_EQ(ads->isInitializing(), c.expectedStarts == 1);
        // The position is stored even in the case where no unit is given and nothing starts.
        EXPECT_EQ(ads->bannerPosition(), Position::TopLeft);
        Step(30);
        // Nothing is requested for an empty unit, so the first case expects 0 requests and the
        // others 1.
        EXPECT_EQ(local->RewardedVideoRequestCount(), c.rewarded.empty() ? 0 : 1);
    }
}

TEST_F(AdMediationControllerTest, InitialisedSdkPreloadsEachConfiguredKindOnce) {
    sdk = LocalAdSdk::Create(Settings(AdOutcome::Fill));
    controller = AdMediationController::Instance();
    controller->SetSdk(sdk);
    controller->InitializeAdBroker("", kInterstitial, kRewarded, Position::BottomCenter);
    // A second start while the first is in progress is ignored.
    controller->InitializeAdBroker("", kInterstitial, kRewarded, Position::BottomCenter);
    EXPECT_EQ(sdk->InitializeCount(), 1);
    // The SDK reports that it is initialised on a later frame, not from within InitializeAdBroker,
    // so the line must be absent before the step and present after it.
    EXPECT_FALSE(Logged("AdBroker! OnSdkInitializedEvent >>> "));
    Step();
    EXPECT_TRUE(Logged("AdBroker! OnSdkInitializedEvent >>> "));
    EXPECT_FALSE(controller->isInitializing());
    // The flag covers the time from the request to the loaded event: set here, and cleared again
    // once HasRewardedVideo turns true.
    EXPECT_TRUE(controller->isLodingRewardedVideo());
    EXPECT_EQ(sdk->RewardedVideoRequestCount(), 1);
    ASSERT_GE(StepUntil([&] { return controller->HasRewardedVideo(); }), 0);
    EXPECT_FALSE(controller->isLodingRewardedVideo());
    EXPECT_TRUE(sdk->IsInterstitialReady(kInterstitial));
    EXPECT_TRUE(Logged("AdBroker! Interstitial Events OnInterstitialLoadedEvent >>> "));
    EXPECT_TRUE(Logged("AdBroker! Rewarded Video Events OnRewardedVideoLoadedEvent >>> "));
}

TEST_F(AdMediationControllerTest, HandlersWriteTheirLogLines) {
    controller = AdMediationController::Instance();
    struct Case {
        std::function<void(AdMediationController&)> call;
        std::string line;
    };
    // The cases share one controller, so their order counts. HideBanner writes nothing while no
    // banner is showing, and its case therefore comes after the one for ShowBanner. Handlers with
    // a payload put it after the arrow: reward "coins" with amount 5.f must read "coins, 5",
    // without decimals.
    const std::vector<Case> cases = {
        {[](auto& c) { c.OnAdLoadedEvent(kBanner, 50.f); }, "AdBroker! Banner Events OnAdLoadedEvent >>> "},
        {[](auto& c) { c.OnAdFailedEvent(kBanner, "e1"); }, "AdBroker! Banner Events OnAdFailedEvent >>> e1"},
        {[](auto& c) { c.OnAdClickedEvent(kBanner); }, "AdBroker! Banner Events OnAdClickedEvent >>> "},
        {[](auto& c) { c.OnInterstitialLoadedEvent(kInterstitial); },
         "AdBroker! Interstitial Events OnInterstitialLoadedEvent >>> "},
        {[](auto& c) { c.OnInterstitialFailedEvent(kInterstitial, "e2"); },
         "AdBroker! Interstitial Events OnInterstitialFailedEvent >>> e2"},
        {[](auto& c) { c.OnInterstitialExpiredEvent(kInterstitial); },
         "AdBroker! Interstitial Events OnInterstitialExpiredEvent >>> "},
        {[](auto& c) { c.OnInterstitialClickedEvent(kInterstitial); },
         "AdBroker! Interstitial Events OnInterstitialClickedEvent >>> "},
        {[](auto& c) { c.OnInterstitialDismissedEvent(kInterstitial); },
         "AdBroker! Interstitial Events OnInterstitialDismissedEvent >>> "},
        {[](auto& c) { c.OnRewardedVideoLoadedEvent(kRewarded); },
         "AdBroker! Rewarded Video Events OnRewardedVideoLoadedEvent >>> "},
        {[](auto& c) { c.OnRewardedVideoFailedEvent(kRewarded, "e3"); },
         "AdBroker! Rewarded Video Events OnRewardedVideoFailedEvent >>> e3"},
        {[](auto& c) { c.OnRewardedVideoFailedToPlayEvent(kRewarded, "e4"); },
         "AdBroker! Rewarded Video Events OnRewardedVideoFailedToPlayEvent >>> e4"},
        {[](auto& c) { c.OnRewardedVideoReceivedRewardEvent(kRewarded, "coins", 5.f); },
         "AdBroker! Rewarded Video Events OnRewardedVideoReceivedRewardEvent >>> coins, 5"},
        {[](auto& c) { c.OnRewardedVideoClosedEvent(kRewarded); },
         "AdBroker! Rewarded Video Events OnRewardedVideoClosedEvent >>> "},
        {[](auto& c) { c.ShowBanner(); }, "AdBroker! ShowBanner >>> "},
        {[](auto& c) { c.HideBanner(); }, "AdBroker! HideBanner >>> "},
        {[](auto& c) { c.ShowInterstitial(); }, "AdBroker! ShowInterstitial >>> "},
        {[](auto& c) { c.ShowRewardedVideo(nullptr, nullptr, 0.f); }, "AdBroker! ShowRewardedVideo >>> "},
        {[](auto& c) { c.CheckSDKInitialized(); },
         "AdBroker! CheckSDKInitialized >>> AdBroker.IsSdkInitialized : False"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.line);
        log.Clear();
        c.call(*controller);
        // Must stay an ASSERT, because calling front() on an empty list is undefined.
        ASSERT_FALSE(log.Lines().empty());
        // Looks at the first line alone because a handler may log more after its own line. The
        // interstitial failure handler, for example, goes on to write the CheckSDKInitialized
        // line.
        EXPECT_EQ(log.Lines().front(), c.line);
    }
}

TEST_F(AdMediationControllerTest, ShownAndImpressionHandlersDoNothing) {
    controller = AdMediationController::Instance();
    controller->OnInterstitialShownEvent(kInterstitial);
    controller->OnRewardedVideoShownEvent(kRewarded);
    controller->OnImpressionTrackedEvent(kRewarded, "{}");
    EXPECT_TRUE(log.Lines().empty());
    // A shown video must not be mistaken for the start of a load.
    EXPECT_FALSE(controller->isLodingRewardedVideo());
}

TEST_F(AdMediationControllerTest, FailuresCheckTheSdkAndRestartItWhenNotInitialised) {
    sdk = LocalAdSdk::Create(Settings(AdOutcome::Fill));
    controller = AdMediationController::Instance();
    controller->SetSdk(sdk);
    controller->InitializeAdBroker("", kInterstitial, kRewarded, Position::TopLeft);
    // Not initialised yet, but already initialising: the check's restart is ignored.
    controller->OnInterstitialFailedEvent(kInterstitial, "x");
    EXPECT_TRUE(Logged("AdBroker! CheckSDKInitialized >>> AdBroker.IsSdkInitialized : False"));
    EXPECT_EQ(sdk->InitializeCount(), 1);
    Step();
    log.Clear();
    // Once the SDK is initialised, the same check logs True and leaves it running, so the start
    // count stays at 1.
    controller->OnRewardedVideoFailedToPlayEvent(kRewarded, "y");
    EXPECT_TRUE(Logged("AdBroker! CheckSDKInitialized >>> AdBroker.IsSdkInitialized : True"));
    EXPECT_EQ(sdk->InitializeCount(), 1);
    // The restart after a failed check replaces the stored position by bottom centre.
    engine::World::Reset();
    controller = AdMediationController::Instance();
    // With no units nothing starts, so no initialisation is in progress to block the restart made
    // by the check. That restart is what changes TopLeft to BottomCenter.
    controller->InitializeAdBroker("", "", "", Position::TopLeft);
    controller->CheckSDKInitialized();
    EXPECT_EQ(controller->bannerPosition(), Position::BottomCenter);
}

// The event is for lasting subscribers and is raised on every close, while the callback belongs to
// one request and is dropped after its first use. Two closes therefore give three entries: event,
// callback, event.
TEST_F(AdMediationControllerTest, ClosedRaisesTheStaticEventThenTheRequestCallbackOnce) {
    controller = AdMediationController::Instance();
    std::vector<std::string> journal;
    controller->onRewardedVideoClosedEvent.Subscribe([&] { journal.push_back("closed event"); });
    controller->ShowRewardedVideo(
        Record(), [&] { journal.push_back("closed callback"); }, 0.f);
    controller->OnRewardedVideoLoadedEvent(kRewarded); // the outstanding load is over
    EXPECT_FALSE(controller->isLodingRewardedVideo());
    controller->OnRewardedVideoClosedEvent(kRewarded);
    controller->OnRewardedVideoClosedEvent(kRewarded);
    EXPECT_EQ(journal, (std::vector<std::string>{"closed event", "closed callback", "closed event"}));
    // The next video is preloaded and no result was delivered.
    EXPECT_TRUE(controller->isLodingRewardedVideo());
    EXPECT_FALSE(controller->autoShowLoadedRewardedVideo());
    Step(5);
    EXPECT_TRUE(results.empty());
    // Closing alone doesn't settle the request. The result callback stays pending because neither
    // a reward nor a failure has arrived.
    EXPECT_TRUE(controller->HasPendingResult());
}

// Reward and resume arrive in either order; the success comes one frame after the later one.
TEST_F(AdMediationControllerTest, SuccessWaitsForBothRewardAndForeground) {
    struct Case {
        const char* name;
        bool rewardFirst;
    };
    for (const Case c : {Case{"reward before resume", true}, Case{"reward after resume", false}}) {
        SCOPED_TRACE(c.name);
        engine::World::Reset();
        results.clear();
        controller = AdMediationController::Instance();
        // Puts the app in the background before the show, as when a full-screen video covers it,
        // so that the reward can arrive while isForeground is False.
        controller->OnApplicationPause(true);
        controller->ShowRewardedVideo(Record(), nullptr, 0.f);
        if (c.rewardFirst) {
            controller->OnRewardedVideoReceivedRewardEvent(kRewarded, "Reward", 1.f);
            EXPECT_TRUE(Logged("isRewardReceived >>> True, isForeground >>> False"));
            // Ten frames are far more than the single frame a delivery takes, so an empty list
            // shows that one condition alone is not enough.
            Step(10);
            EXPECT_TRUE(results.empty());
            controller->OnApplicationPause(false);
        } else {
            controller->OnApplicationPause(false);
            EXPECT_TRUE(Logged("isRewardReceived >>> False, isForeground >>> True"));
            Step(10);
            EXPECT_TRUE(results.empty());
            controller->OnRewardedVideoReceivedRewardEvent(kRewarded, "Reward", 1.f);
        }
        EXPECT_TRUE(Logged("isRewardReceived >>> True, isForeground >>> True"));
        // The reward flag is used up as soon as both conditions hold, before the callback runs.
        // That is why the later pause and resume can't pay a second time.
        EXPECT_FALSE(controller->isRewardReceived());
        EXPECT_TRUE(results.empty());
        Step();
        ASSERT_EQ(results.size(), 1u);
        EXPECT_TRUE(results[0].success);
        EXPECT_EQ(results[0].error, "");
        // A later resume pays nothing more.
        controller->OnApplicationPause(true);
        controller->OnApplicationPause(false);
        Step(5);
        EXPECT_EQ(results.size(), 1u);
    }
}

TEST_F(AdMediationControllerTest, ResultDelayAndAPauseDuringItCancellingTheDelivery) {
    controller = AdMediationController::Instance();
    // The third argument is the delay in seconds before a success is delivered. Here 20 frames are
    // not enough to reach 0.5 s, and the result must follow within the next 60.
    controller->ShowRewardedVideo(Record(), nullptr, 0.5f);
    controller->OnRewardedVideoReceivedRewardEvent(kRewarded, "Reward", 1.f);
    Step(20);
    EXPECT_TRUE(results.empty());
    ASSERT_GE(StepUntil([&] { return !results.empty(); }, 60), 0);
    EXPECT_GE(engine::Time::time(), 0.5);

    results.clear();
    controller->ShowRewardedVideo(Record(), nullptr, 0.5f);
    controller->OnRewardedVideoReceivedRewardEvent(kRewarded, "Reward", 1.f);
    Step(5);
    // The pause falls inside the delay and drops the scheduled success. Resuming doesn't schedule
    // it again, since the reward flag was already used up when the delivery was scheduled. The 120
    // frames that follow are more than the first delivery was allowed, so a late result would show
    // up.
    controller->OnApplicationPause(true);
    controller->OnApplicationPause(false);
    Step(120);
    EXPECT_TRUE(results.empty());
}

TEST_F(AdMediationControllerTest, FailureReachesTheCallbackOneFrameLater) {
    controller = AdMediationController::Instance();
    controller->ShowRewardedVideo(Record(), nullptr, 0.f);
    controller->OnRewardedVideoFailedEvent(kRewarded, "boom");
    // The loading flag drops at once, while the callback waits for the next frame. The reason
    // given to the handler must reach the callback unchanged.
    EXPECT_FALSE(controller->isLodingRewardedVideo());
    EXPECT_TRUE(results.empty());
    Step();
    ASSERT_EQ(results.size(), 1u);
    EXPECT_FALSE(results[0].success);
    EXPECT_EQ(results[0].error, "boom");
    EXPECT_FALSE(controller->HasPendingResult());
}

TEST_F(AdMediationControllerTest, CallbackThatAsksAgainKeepsTheNewRequest) {
    controller = AdMediationController::Instance();
    int second = 0;
    // The first callback makes a new request while its own result is being delivered. The
    // controller must have let go of the old request before calling it; clearing the request
    // afterwards would wipe out the new one, and second would stay 0.
    controller->ShowRewardedVideo(
        [&](bool, const std::string&) {
            controller->ShowRewardedVideo([&](bool, const std::string&) { ++second; }, nullptr, 0.f);
        },
        nullptr, 0.f);
    controller->OnRewardedVideoFailedEvent(kRewarded, "first");
    Step();
    EXPECT_TRUE(controller->HasPendingResult());
    controller->OnRewardedVideoFailedEvent(kRewarded, "second");
    Step();
    EXPECT_EQ(second, 1);
}

TEST_F(AdMediationControllerTest, ShowWhileAPreloadIsOutstandingSendsNoSecondRequest) {
    StartWithSdk(AdOutcome::Fill);
    ASSERT_TRUE(controller->isLodingRewardedVideo());
    // The show attaches itself to the preload already under way: it sets the auto-show flag and
    // sends no request of its own. When that load completes, the video opens by itself and the
    // flag is cleared, so the request count is 1 throughout.
    controller->ShowRewardedVideo(Record(), nullptr, 0.f);
    EXPECT_TRUE(controller->autoShowLoadedRewardedVideo());
    EXPECT_EQ(sdk->RewardedVideoRequestCount(), 1);
    ASSERT_GE(StepUntil([&] { return sdk->Overlay() != nullptr; }), 0);
    EXPECT_EQ(sdk->RewardedVideoRequestCount(), 1);
    EXPECT_FALSE(controller->autoShowLoadedRewardedVideo());
    EXPECT_TRUE(engine::Application::IsPaused());
}

// Rewarded videos through the local SDK, each outcome as scripted.
TEST_F(AdMediationControllerTest, RewardedVideoOutcomesEndToEnd) {
    struct Case {
        AdOutcome outcome;
        std::optional<bool> result; // nothing: no result at all
        std::string errorPart;
        int closed;
    };
    // An early close is neither a success nor a failure, so no result is delivered although the
    // closed callback runs. The failing outcomes are the reverse: a result with an error, and no
    // closed callback.
    const std::vector<Case> cases = {
        {AdOutcome::Fill, true, "", 1},
        {AdOutcome::NoFill, false, "NO_FILL", 0},
        {AdOutcome::FailLoad, false, "NETWORK_ERROR", 0},
        {AdOutcome::FailPlay, false, "VIDEO_PLAYBACK_ERROR", 0},
        {AdOutcome::CloseEarly, std::nullopt, "", 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(AdOutcomeName(c.outcome));
        engine::World::Reset();
        // Lifts any pause left by the previous case, so that each outcome starts in the
        // foreground.
        engine::Application::Pause(false);
        results.clear();
        log.Clear();
        StartWithSdk(c.outcome);
        // No callback is registered during this preload, so a failed preload can't be recorded as
        // the result of the show below.
        Step(30); // preload over, whatever its outcome
        int closed = 0;
        controller->ShowRewardedVideo(
            Record(), [&] { ++closed; }, 0.f);
        Step(300);
        // Stops the test before results[0] is read from an empty list.
        ASSERT_EQ(results.size(), c.result ? 1u : 0u);
        if (c.result) {
            EXPECT_EQ(results[0].success, *c.result);
            // Searches for part of the text, so the rest of the message is free to change. For
            // Fill the part is empty, which find matches at position 0.
            EXPECT_NE(results[0].error.find(c.errorPart), std::string::npos) << results[0].error;
        }
        EXPECT_EQ(closed, c.closed);
        EXPECT_FALSE(engine::Application::IsPaused());
        EXPECT_EQ(sdk->Overlay(), nullptr);
        // Stays true for CloseEarly alone, where the request was never answered.
        EXPECT_EQ(controller->HasPendingResult(), !c.result.has_value());
    }
}

TEST_F(AdMediationControllerTest, PaidOutVideoEventsComeInThePhoneOrder) {
    StartWithSdk(AdOutcome::Fill);
    ASSERT_GE(StepUntil([&] { return controller->HasRewardedVideo(); }), 0);
    controller->ShowRewardedVideo(Record(), nullptr, 0.f);
    ASSERT_GE(StepUntil([&] { return !results.empty(); }), 0);
    const int show = LineIndex("AdBroker! ShowRewardedVideo >>> ");
    const int reward =
        LineIndex("AdBroker! Rewarded Video Events OnRewardedVideoReceivedRewardEvent >>> Reward, 1");
    // The reward arrives while the video still has the app paused, so the first state line shows a
    // reward without foreground. The resume then completes the pair, and the closed event comes
    // last.
    const int paused = LineIndex("isRewardReceived >>> True, isForeground >>> False");
    const int both = LineIndex("isRewardReceived >>> True, isForeground >>> True");
    const int closedLine = LineIndex("AdBroker! Rewarded Video Events OnRewardedVideoClosedEvent >>> ");
    // Missing lines give -1, so this check anchors the chain: with show at 0 or more, every later
    // index must be at least 1, and a line that was never logged fails its comparison.
    ASSERT_GE(show, 0);
    EXPECT_LT(show, reward);
    EXPECT_LT(reward, paused);
    EXPECT_LT(paused, both);
    EXPECT_LT(both, closedLine);
    EXPECT_TRUE(results[0].success);
    // The closed handler preloaded the next one.
    EXPECT_EQ(sdk->RewardedVideoRequestCount(), 2);
}

TEST_F(AdMediationControllerTest, BannerIsShownOnlyWhenAskedAndDroppedAfterAFailure) {
    StartWithSdk(AdOutcome::Fill, kBanner);
    ASSERT_GE(StepUntil([&] { return Logged("AdBroker! Banner Events OnAdLoadedEvent >>> "); }), 0);
    // A preloaded banner stays hidden until it is asked for, and hiding one that isn't showing is
    // silent.
    EXPECT_FALSE(sdk->IsBannerVisible(kBanner));
    EXPECT_FALSE(controller->isBannerShowing());
    log.Clear();
    controller->HideBanner();
    EXPECT_TRUE(log.Lines().empty());
    // Passing true makes the banner appear as soon as it has loaded, without a separate ShowBanner
    // call.
    controller->RequstBanner(true);
    ASSERT_GE(StepUntil([&] { return controller->isBannerShowing(); }), 0);
    EXPECT_TRUE(sdk->IsBannerVisible(kBanner));
    controller->HideBanner();
    EXPECT_FALSE(sdk->IsBannerVisible(kBanner));

    engine::World::Reset();
    log.Clear();
    StartWithSdk(AdOutcome::NoFill, kBanner);
    Step(120);
    // A count of exactly 1 after 120 frames shows that a failed banner is not requested again and
    // again.
    EXPECT_EQ(log.Count("AdBroker! Banner Events OnAdFailedEvent >>> NO_FILL"), 1);
}

TEST_F(AdMediationControllerTest, DismissedInterstitialPreloadsAndRaisesTheEvent) {
    StartWithSdk(AdOutcome::Fill);
    ASSERT_GE(StepUntil([&] { return sdk->IsInterstitialReady(kInterstitial); }), 0);
    int dismissed = 0;
    controller->onInterstitialDismissedEvent.Subscribe([&] { ++dismissed; });
    controller->ShowInterstitial();
    Step();
    // The interstitial pauses the app while it is up, and the pause must be lifted by the time the
    // dismissed event reaches its subscribers.
    EXPECT_TRUE(engine::Application::IsPaused());
    ASSERT_GE(StepUntil([&] { return dismissed == 1; }), 0);
    EXPECT_FALSE(engine::Application::IsPaused());
    // The test makes no request here, so a second ready interstitial can only come from the
    // preload that the dismissal started.
    ASSERT_GE(StepUntil([&] { return sdk->IsInterstitialReady(kInterstitial); }), 0);
}

} // namespace
} // namespace game::test
