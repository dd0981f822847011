#include "game/services/LocalAdSdk.h"

#include "ServicesTest.h"
#include "engine/platform/Application.h"
#include "game/services/RewardedVideoOverlay.h"

namespace game::test {
namespace {

constexpr const char* kUnit = "9a4f2c7e1b8d4e03a6c5f0b1d2e3c4a8";

class LocalAdSdkTest : public ServicesTest {
protected:
    LocalAdSdk* Ready(AdOutcome outcome, float autoClose = -1.f) {
        AdSettings s;
        s.rewardedVideoUnit = kUnit;
        s.outcome = outcome;
        s.loadSeconds = 0.5f;
        s.videoSeconds = 5.f;
        s.autoCloseSeconds = autoClose;
        auto* sdk = LocalAdSdk::Create(s);
        sdk->RewardedVideoLoaded.Subscribe([this](const std::string&) { journal.push_back("loaded"); });
        sdk->RewardedVideoFailed.Subscribe([this](const std::string&, const std::string& e) {
            journal.push_back("failed " + e.substr(0, 7));
        });
        sdk->RewardedVideoReceivedReward.Subscribe(
            [this](const std::string&, const std::string&, float) { journal.push_back("reward"); });
        sdk->RewardedVideoClosed.Subscribe([this](const std::string&) { journal.push_back("closed"); });
        sdk->SetManagerAdUnit(kUnit);
        sdk->InitializeSdk();
        Step();
        sdk->LoadRewardedVideoPlugins({kUnit});
        return sdk;
    }
    std::vector<std::string> journal;
};

TEST_F(LocalAdSdkTest, OverlayCountsDownPaysOnceAndClosesItself) {
    RewardedVideoOverlay overlay(5.f, 1.f);
    EXPECT_EQ(overlay.GetView().secondsLeft, 5);
    EXPECT_EQ(overlay.GetView().closeLabel, "Skip");
    EXPECT_FALSE(overlay.Advance(4.5f));
    EXPECT_EQ(overlay.GetView().caption, "Reward in 1s");
    EXPECT_TRUE(overlay.Advance(0.5f));
    EXPECT_FALSE(overlay.Advance(0.5f));
    EXPECT_EQ(overlay.GetView().caption, "Reward received");
    EXPECT_EQ(overlay.GetView().closeLabel, "Close");
    EXPECT_TRUE(overlay.IsOpen());
    overlay.Advance(0.5f);
    EXPECT_FALSE(overlay.IsOpen());
    EXPECT_FALSE(overlay.PressClose());

    RewardedVideoOverlay skipped(5.f, -1.f);
    skipped.Advance(2.f);
    EXPECT_TRUE(skipped.PressClose());
    EXPECT_FALSE(skipped.Rewarded());
    EXPECT_FALSE(skipped.Advance(10.f));
}

TEST_F(LocalAdSdkTest, LoadTakesTheConfiguredTime) {
    auto* sdk = Ready(AdOutcome::Fill);
    sdk->RequestRewardedVideo(kUnit);
    sdk->RequestRewardedVideo(kUnit); // one load at a time per unit
    const int frames = StepUntil([&] { return sdk->HasRewardedVideo(kUnit); });
    EXPECT_GE(frames, 29);
    EXPECT_LE(frames, 31);
    EXPECT_EQ(journal, std::vector<std::string>{"loaded"});
}

TEST_F(LocalAdSdkTest, RequestsBeforeStartOrWithoutPluginsFail) {
    AdSettings s;
    s.loadSeconds = 0.f;
    auto* sdk = LocalAdSdk::Create(s);
    std::vector<std::string> errors;
    sdk->RewardedVideoFailed.Subscribe(
        [&](const std::string&, const std::string& e) { errors.push_back(e); });
    sdk->RequestRewardedVideo(kUnit);
    Step();
    sdk->InitializeSdk();
    Step();
    sdk->RequestRewardedVideo(kUnit);
    Step();
    ASSERT_EQ(errors.size(), 2u);
    EXPECT_EQ(errors[0], "SDK not initialized");
    EXPECT_EQ(errors[1], std::string("no plugin loaded for ad unit ") + kUnit);
}

TEST_F(LocalAdSdkTest, PlayerWatchesThenClosesWithTheAppPausedMeanwhile) {
    auto* sdk = Ready(AdOutcome::Fill);
    sdk->RequestRewardedVideo(kUnit);
    StepUntil([&] { return sdk->HasRewardedVideo(kUnit); });
    sdk->ShowRewardedVideo(kUnit, "");
    ASSERT_NE(sdk->Overlay(), nullptr);
    EXPECT_TRUE(engine::Application::IsPaused());
    EXPECT_TRUE(engine::World::Get().applicationPaused());
    EXPECT_FALSE(sdk->HasRewardedVideo(kUnit));
    ASSERT_GE(StepUntil([&] { return sdk->Overlay()->Rewarded(); }), 290);
    Step(600); // waits for the player
    EXPECT_NE(sdk->Overlay(), nullptr);
    EXPECT_TRUE(sdk->PressClose());
    Step();
    EXPECT_EQ(sdk->Overlay(), nullptr);
    EXPECT_FALSE(engine::Application::IsPaused());
    EXPECT_EQ(journal, (std::vector<std::string>{"loaded", "reward", "closed"}));
}

TEST_F(LocalAdSdkTest, SkippingForfeitsTheReward) {
    auto* sdk = Ready(AdOutcome::Fill);
    sdk->RequestRewardedVideo(kUnit);
    StepUntil([&] { return sdk->HasRewardedVideo(kUnit); });
    sdk->ShowRewardedVideo(kUnit, "");
    Step(60);
    EXPECT_EQ(sdk->Overlay()->GetView().closeLabel, "Skip");
    sdk->PressClose();
    Step(400);
    EXPECT_EQ(journal, (std::vector<std::string>{"loaded", "closed"}));
    EXPECT_FALSE(engine::Application::IsPaused());
}

TEST_F(LocalAdSdkTest, ShowWithoutALoadedVideoFailsToPlay) {
    auto* sdk = Ready(AdOutcome::Fill);
    std::vector<std::string> errors;
    sdk->RewardedVideoFailedToPlay.Subscribe(
        [&](const std::string&, const std::string& e) { errors.push_back(e); });
    sdk->ShowRewardedVideo(kUnit, "");
    EXPECT_TRUE(errors.empty());
    Step();
    EXPECT_EQ(errors, std::vector<std::string>{"SHOW_FAILED: no video loaded"});
    EXPECT_FALSE(engine::Application::IsPaused());
}

} // namespace
} // namespace game::test
