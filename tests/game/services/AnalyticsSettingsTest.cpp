#include "game/services/AnalyticsSettings.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace game::test {
namespace {

TEST(AnalyticsSettingsTest, OnlyHttpsOrThisMachinesHttpWithoutAPasswordIsAllowed) {
    const std::vector<std::pair<std::string, bool>> cases = {
        {"https://collector.example:8443/", true},
        // Every player has the settings: a password there is no secret. A user name alone is fine.
        {"https://user:secret@collector.example/", false},
        {"https://collector.example/?user=ingest&password=secret", false},
        {"https://collector.example/?password=", false},
        {"https://ingest@collector.example/", true},
        {"https://collector.example/?user=ingest", true},
        {"https://collector.example/?passwords_are_elsewhere=1", true},
        {"http://127.0.0.1:8123/", true},
        {"http://localhost:8123", true},
        {"http://[::1]:8123/", true},
        {"http://collector.example:8123/", false}, // the install id in the clear over the network
        {"http://127.0.0.1.evil.example/", false}, // a host that only starts like the loopback
        {"http://127.0.0.1@evil.example/", false}, // loopback as credentials, another host
        {"http://localhost.evil.example:8123/", false},
        {"ftp://127.0.0.1/", false},
        {"file:///etc/passwd", false},
        {"https://", false},
        {"https://collector.example/ x", false},
        {"https://collector.example/\n", false},
        {"", false},
    };
    for (const auto& [url, allowed] : cases) {
        EXPECT_EQ(AnalyticsSettings::IsAllowedUrl(url), allowed) << url;
    }
}

TEST(AnalyticsSettingsTest, FaultsKeepTheDefaultsAndAreReported) {
    std::vector<std::string> problems;
    const AnalyticsSettings s = AnalyticsSettings::Parse("url = http://collector.example/\n"
                                                         "batch_events = 0\n"
                                                         "max_age_days = 7\n"
                                                         "queue_limit_bytes = lots\n"
                                                         "colour = blue\n",
                                                         &problems);
    EXPECT_EQ(s.url, "");
    EXPECT_EQ(s.batchEvents, AnalyticsSettings{}.batchEvents);
    EXPECT_EQ(s.maxAgeDays, 7);
    EXPECT_EQ(s.queueLimitBytes, AnalyticsSettings{}.queueLimitBytes);
    EXPECT_EQ(problems.size(), 4u);
}

TEST(AnalyticsSettingsTest, ThePackagedSettingsSendNothing) {
    std::vector<std::string> problems;
    const AnalyticsSettings s =
        AnalyticsSettings::Parse("# no collector\nurl =\nbatch_events = 200\n", &problems);
    EXPECT_TRUE(problems.empty());
    EXPECT_EQ(s.url, "");
    EXPECT_EQ(s.batchEvents, 200);
}

} // namespace
} // namespace game::test
