// Device::OpenURL: what reaches the backend's opener (the browser's window.open) and what never does.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/platform/Device.h"

namespace engine {
namespace {

// Each test starts from a reset Device with an opener that records the url and returns answer. The
// opener captures this, so TearDown resets Device again before the fixture goes away.
class DeviceUrlTest : public ::testing::Test {
protected:
    void SetUp() override {
        Device::Reset();
        Device::SetUrlOpener([this](const std::string& url) {
            opened.push_back(url);
            return answer;
        });
    }
    void TearDown() override { Device::Reset(); }

    std::vector<std::string> opened;
    bool answer = true;
};

TEST_F(DeviceUrlTest, OnlyUrlsWithASchemeReachTheOpener) {
    struct Case {
        const char* url;
        bool accepted;
    };
    const Case cases[] = {
        {"https://example.org/app?id=1", true},
        {"market://details?id=com.example", true},
        {"mailto:someone@example.org", true},
        {"", false},
        {"example.org", false},
        {"-rf https://x", false},
        {"https:", false},
        {"1http://x", false},
    };
    for (const Case& c : cases) {
        opened.clear();
        EXPECT_EQ(Device::OpenURL(c.url), c.accepted) << c.url;
        EXPECT_EQ(opened.size(), c.accepted ? 1u : 0u) << c.url;
    }
}

TEST_F(DeviceUrlTest, TheOpenersAnswerIsTheResultAndHeadlessRunsOnlyRecord) {
    answer = false;
    EXPECT_FALSE(Device::OpenURL("https://example.org"));
    ASSERT_EQ(opened.size(), 1u);

    // answer is still false here, so the true below cannot have come from the opener.
    Device::SetHeadless(true);
    EXPECT_TRUE(Device::OpenURL("https://example.org/b"));
    EXPECT_EQ(opened.size(), 1u); // recorded, not opened
    EXPECT_EQ(Device::OpenedUrls().back(), "https://example.org/b");
}

} // namespace
} // namespace engine
