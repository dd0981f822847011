#include "game/services/AdSettings.h"

#include "ServicesTest.h"
#include "engine/core/Log.h"
#include "game/services/AdMediationController.h"
#include "game/services/AdStartup.h"
#include "game/services/LocalAdSdk.h"

namespace game::test {
namespace {

class AdSettingsTest : public ServicesTest {};

TEST_F(AdSettingsTest, ParsesUnitsOutcomeAndTimes) {
    const auto s = AdSettings::Parse("# ads\n"
                                     "banner_unit =\n"
                                     "interstitial_unit = 5c1e0a7b93d24f6e8a0b7c3d2e1f4a96\r\n"
                                     "  rewarded_video_unit=9a4f2c7e1b8d4e03a6c5f0b1d2e3c4a8  \n"
                                     "outcome = close-early\n"
                                     "load_seconds = 0.25\n"
                                     "video_seconds = 3\n"
                                     "auto_close_seconds = -1\n"
                                     "close_early_seconds = 1.5\n");
    EXPECT_EQ(s.bannerUnit, "");
    EXPECT_EQ(s.interstitialUnit, "5c1e0a7b93d24f6e8a0b7c3d2e1f4a96");
    EXPECT_EQ(s.rewardedVideoUnit, "9a4f2c7e1b8d4e03a6c5f0b1d2e3c4a8");
    EXPECT_EQ(s.outcome, AdOutcome::CloseEarly);
    EXPECT_FLOAT_EQ(s.loadSeconds, 0.25f);
    EXPECT_FLOAT_EQ(s.videoSeconds, 3.f);
    EXPECT_FLOAT_EQ(s.autoCloseSeconds, -1.f);
    EXPECT_FLOAT_EQ(s.closeEarlySeconds, 1.5f);
}

TEST_F(AdSettingsTest, FaultsAreReportedAndKeepTheDefaults) {
    std::vector<std::string> problems;
    const auto s = AdSettings::Parse("rewarded_video_unit = 9A4F2C7E1B8D4E03A6C5F0B1D2E3C4A8\n"
                                     "outcome = sometimes\n"
                                     "load_seconds = soon\n"
                                     "colour = red\n"
                                     "no equals sign\n",
                                     &problems);
    const AdSettings defaults;
    EXPECT_EQ(s.rewardedVideoUnit, "");
    EXPECT_EQ(s.outcome, defaults.outcome);
    EXPECT_FLOAT_EQ(s.loadSeconds, defaults.loadSeconds);
    ASSERT_EQ(problems.size(), 5u);
    EXPECT_NE(problems[0].find("line 1"), std::string::npos);
    EXPECT_NE(problems[4].find("line 5"), std::string::npos);
}

TEST_F(AdSettingsTest, OutcomeNamesRoundTrip) {
    for (AdOutcome o : {AdOutcome::Fill, AdOutcome::NoFill, AdOutcome::FailLoad, AdOutcome::FailPlay,
                        AdOutcome::CloseEarly}) {
        EXPECT_EQ(ParseAdOutcome(AdOutcomeName(o)), o);
    }
    EXPECT_FALSE(ParseAdOutcome("Fill").has_value());
    EXPECT_FALSE(ParseAdOutcome("").has_value());
}

TEST_F(AdSettingsTest, PackagedSettingsHoldValidUnitsAndNoBanner) {
    const auto s = AdSettings::Load();
    EXPECT_EQ(s.bannerUnit, "");
    EXPECT_TRUE(AdSettings::IsValidAdUnit(s.interstitialUnit));
    EXPECT_TRUE(AdSettings::IsValidAdUnit(s.rewardedVideoUnit));
}

TEST_F(AdSettingsTest, StartupAppliesTheCommandLineOutcome) {
    const auto used = AdStartup::Start("nofill");
    EXPECT_EQ(used.outcome, AdOutcome::NoFill);
    auto* sdk = dynamic_cast<LocalAdSdk*>(AdMediationController::Instance()->Sdk());
    ASSERT_NE(sdk, nullptr);
    EXPECT_EQ(sdk->settings().outcome, AdOutcome::NoFill);
    EXPECT_EQ(sdk->ManagerAdUnit(), used.interstitialUnit);

    engine::World::Reset();
    engine::LogCapture log;
    EXPECT_EQ(AdStartup::Start("sometimes").outcome, AdSettings::Load().outcome);
    EXPECT_TRUE(log.Contains("unknown ad outcome \"sometimes\""));
}

} // namespace
} // namespace game::test
