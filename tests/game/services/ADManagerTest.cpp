/*
 * Runs ADManager on top of the real mediation controller, with a local ad SDK whose outcome each
 * test chooses. Results are observed on two channels: a journal that takes interface calls and
 * task callbacks in the order they happen, and the analytics lines read back from the sink's file.
 * Start wires the parts together, then tests request a video and step the world until it has
 * played or failed. The journal shows order within the interface, and the event count taken in the
 * callback ties it to the analytics.
 */
#include "game/services/ADManager.h"

#include <algorithm>
#include <memory>

#include "JsonLine.h"
#include "ServicesTest.h"
#include "engine/core/Log.h"
#include "engine/prefs/Prefs.h"
#include "game/services/AdMediationController.h"
#include "game/services/JsonLinesSink.h"
#include "game/services/LocalAdSdk.h"

namespace game::test {
namespace {

// Turns interface calls into journal entries. The task callback writes to the same journal, which
// makes the order between the two visible.
class RecordingFeedback : public IAdFeedback {
public:
    explicit RecordingFeedback(std::vector<std::string>* journal) : m_journal(journal) {}
    void ShowIndicator() override { m_journal->push_back("indicator shown"); }
    void HideIndicator() override { m_journal->push_back("indicator hidden"); }
    void ShowToast(const std::string& key) override { m_journal->push_back("toast " + key); }

private:
    // Not owned: the vector has to outlive this object, which itself belongs to the ADManager.
    std::vector<std::string>* m_journal;
};

class ADManagerTest : public ServicesTest {
protected:
    // Builds the chain from the SDK upwards. Call it once per world, before any request; the
    // outcome holds for the videos requested afterwards.
    void Start(AdOutcome outcome) {
        AdSettings s;
        s.interstitialUnit = "5c1e0a7b93d24f6e8a0b7c3d2e1f4a96";
        s.rewardedVideoUnit = "9a4f2c7e1b8d4e03a6c5f0b1d2e3c4a8";
        s.outcome = outcome;
        s.loadSeconds = 0.1f;
        s.videoSeconds = 1.0f;
        s.autoCloseSeconds = 0.2f;
        // Shorter than the video's 1.0 seconds, so an early close really comes before the end and
        // earns nothing.
        s.closeEarlySeconds = 0.5f;
        sdk = LocalAdSdk::Create(s);
        auto* controller = AdMediationController::Instance();
        // The SDK is set before the broker is initialized, so that the ad units are set up on the
        // local one.
        controller->SetSdk(sdk);
        controller->InitializeAdBroker("", s.interstitialUnit, s.rewardedVideoUnit,
                                       AdMediationController::BannerPosition::BottomCenter);
        ads = ADManager::Instance();
        ads->SetFeedback(std::make_unique<RecordingFeedback>(&journal));
        // Gives the simulated load time to run before the test asks for a video.
        Step(30);
    }
    // "sdk name" of every analytics line, checking each parses.
    std::vector<std::string> Events() const {
        std::vector<std::string> out;
        // Reads the file from the start on every call, and lines from earlier videos are still in
        // it. Callers therefore compare just the part they added.
        for (const auto& line : ReadLines(JsonLinesSink::DefaultPath())) {
            auto object = JsonLine::Parse(line);
            // A line that does not parse fails the test but is then skipped, so the optional is
            // not read while empty.
            EXPECT_TRUE(object.has_value()) << line;
            if (object) {
                out.push_back(*object->at("sdk").Text() + " " + *object->at("name").Text());
            }
        }
        return out;
    }
    std::function<void(bool)> TaskDone() {
        return [this](bool paid) {
            journal.push_back(paid ? "taskDone true" : "taskDone false");
            // Counts the lines already written when the callback runs, which tells the events
            // before it from those after it.
            eventsAtTaskDone = Events().size();
        };
    }

    LocalAdSdk* sdk = nullptr;
    ADManager* ads = nullptr;
    std::vector<std::string> journal;
    // Starts at a number the tests do not produce, so a callback that never ran cannot pass for an
    // early one.
    std::size_t eventsAtTaskDone = 99;
};

// The first paid video writes five events and sets the preference key. The second writes four,
// without the first reward event, which makes nine in total.
TEST_F(ADManagerTest, PaidOutVideosOnAFreshInstallAndAfter) {
    Start(AdOutcome::Fill);
    ASSERT_EQ(engine::Prefs::GetInt(ADManager::kFirstRewardedVideoKey, -1), -1);
    ads->ShowRewardedVideo("continue", TaskDone());
    EXPECT_EQ(journal.front(), "indicator shown");
    // StepUntil is expected to give a negative number if the condition is not met within 600
    // steps. The check for an empty journal keeps back() valid.
    ASSERT_GE(StepUntil([&] { return !journal.empty() && journal.back() == "taskDone true"; }, 600), 0);
    // Indicator hidden, then taskDone, before any analytics event.
    ASSERT_GE(journal.size(), 3u);
    EXPECT_EQ(journal[journal.size() - 2], "indicator hidden");
    EXPECT_EQ(eventsAtTaskDone, 1u); // the request
    EXPECT_EQ(Events(), (std::vector<std::string>{"analytics ad_request", "analytics ad_custom_reward",
                                                  "analytics ad_custom_all", "attribution RV_continue",
                                                  "analytics ad_custom_first_reward"}));
    EXPECT_EQ(engine::Prefs::GetInt(ADManager::kFirstRewardedVideoKey), 1);

    journal.clear();
    ads->ShowRewardedVideo("hint", TaskDone());
    ASSERT_GE(StepUntil([&] { return !journal.empty() && journal.back() == "taskDone true"; }, 600), 0);
    // One call and not two: the callback of the first video must not fire again for the second.
    EXPECT_EQ(std::count(journal.begin(), journal.end(), "taskDone true"), 1);
    const auto events = Events();
    ASSERT_EQ(events.size(), 9u);
    EXPECT_EQ(std::vector<std::string>(events.begin() + 5, events.end()),
              (std::vector<std::string>{"analytics ad_request", "analytics ad_custom_reward",
                                        "analytics ad_custom_all", "attribution RV_hint"}));
}

// A video that is missing, broken or closed early must not call the task at all, not even with
// false. A toast appears for failures but not when the player closed the video.
TEST_F(ADManagerTest, UnpaidVideosNeverCallTaskDone) {
    struct Case {
        AdOutcome outcome;
        bool toast;
    };
    const std::vector<Case> cases = {
        {AdOutcome::NoFill, true},
        {AdOutcome::FailLoad, true},
        {AdOutcome::FailPlay, true},
        {AdOutcome::CloseEarly, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(AdOutcomeName(c.outcome));
        // Each case needs a new controller and manager, since the outcome is fixed in Start. The
        // preferences go too, so the check for the first reward key starts clean.
        engine::World::Reset();
        engine::Prefs::DeleteAll();
        journal.clear();
        Start(c.outcome);
        const std::size_t eventsBefore = Events().size(); // the file is shared by the cases
        ads->ShowRewardedVideo("upgrade", TaskDone());
        // A fixed number of steps, because there is no final entry to wait for when the point is
        // that nothing gets called.
        Step(300);
        EXPECT_EQ(std::count(journal.begin(), journal.end(), "toast error.message.adnotready"),
                  c.toast ? 1 : 0);
        EXPECT_EQ(std::count(journal.begin(), journal.end(), "taskDone true"), 0);
        EXPECT_EQ(std::count(journal.begin(), journal.end(), "taskDone false"), 0);
        // The indicator went away: by the failure or by the closed video.
        const auto hidden = std::find(journal.begin(), journal.end(), "indicator hidden");
        EXPECT_NE(hidden, journal.end());
        if (c.toast) {
            // Both positions are counted from the front of the journal, so this demands that the
            // indicator is hidden before the toast appears.
            EXPECT_LT(hidden - journal.begin(),
                      std::find(journal.begin(), journal.end(), "toast error.message.adnotready") -
                          journal.begin());
        }
        // Only the request, and the failure where the video could not be had or played.
        const std::vector<std::string> expected =
            c.toast ? std::vector<std::string>{"analytics ad_request", "analytics ad_failed"}
                    : std::vector<std::string>{"analytics ad_request"};
        const auto events = Events();
        EXPECT_EQ(std::vector<std::string>(events.begin() + static_cast<std::ptrdiff_t>(eventsBefore),
                                           events.end()),
                  expected);
        // An unpaid video leaves the key unset, so the first paid one later still counts as the
        // first.
        EXPECT_FALSE(engine::Prefs::HasKey(ADManager::kFirstRewardedVideoKey));
    }
}

TEST_F(ADManagerTest, InterstitialAndBannerCallsDoNothing) {
    Start(AdOutcome::Fill);
    // Taken before the calls, so that an ad requested or used up by them would show as a
    // difference.
    const int requests = sdk->RewardedVideoRequestCount();
    const bool interstitialReady = sdk->IsInterstitialReady("5c1e0a7b93d24f6e8a0b7c3d2e1f4a96");
    // Created after Start, so messages from the setup do not count against the empty log.
    engine::LogCapture log;
    ads->ShowInterstitial("stage_clear");
    ads->ShowBanner();
    ads->HideBanner();
    Step(30);
    EXPECT_TRUE(log.Lines().empty());
    EXPECT_TRUE(journal.empty());
    EXPECT_EQ(sdk->RewardedVideoRequestCount(), requests);
    EXPECT_EQ(sdk->IsInterstitialReady("5c1e0a7b93d24f6e8a0b7c3d2e1f4a96"), interstitialReady);
    EXPECT_FALSE(engine::Application::IsPaused());
}

// Raises the controller's event directly, without playing a video, to test the subscription alone.
TEST_F(ADManagerTest, ClosedVideoHidesTheIndicatorOnlyWhileEnabled) {
    Start(AdOutcome::Fill);
    auto* controller = AdMediationController::Instance();
    controller->onRewardedVideoClosedEvent.Raise();
    EXPECT_EQ(journal, std::vector<std::string>{"indicator hidden"});
    ads->SetEnabled(false);
    controller->onRewardedVideoClosedEvent.Raise();
    EXPECT_EQ(journal.size(), 1u);
    ads->SetEnabled(true);
    controller->onRewardedVideoClosedEvent.Raise();
    // One more entry and not two: enabling again must not leave the handler subscribed twice.
    EXPECT_EQ(journal.size(), 2u);
}

TEST_F(ADManagerTest, WithoutAnInterfaceTheToastIsLogged) {
    Start(AdOutcome::NoFill);
    // Null is a valid argument here; the manager then writes the toast and the indicator to the
    // log, once each.
    ads->SetFeedback(nullptr);
    engine::LogCapture log;
    ads->ShowRewardedVideo("continue", TaskDone());
    Step(60);
    EXPECT_EQ(log.Count("ADManager >>> toast error.message.adnotready"), 1);
    EXPECT_EQ(log.Count("ADManager >>> busy indicator shown"), 1);
}

} // namespace
} // namespace game::test

namespace game::test {
namespace {

// Start is not used because it would create the controller first. Here asking for the manager
// creates the controller as well, and the subscription must already be in place when the closed
// event arrives.
TEST_F(ADManagerTest, ManagerMadeBeforeTheControllerStillHearsClosedVideos) {
    ASSERT_FALSE(AdMediationController::HasInstance());
    ADManager* manager = ADManager::Instance();
    manager->SetFeedback(std::make_unique<RecordingFeedback>(&journal));
    ASSERT_TRUE(AdMediationController::HasInstance());
    AdMediationController::Instance()->OnRewardedVideoClosedEvent("unit");
    EXPECT_EQ(journal, std::vector<std::string>{"indicator hidden"});
}

} // namespace
} // namespace game::test
