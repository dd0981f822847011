// Device::OpenURL: what reaches the backend's opener (the browser's window.open) and what never does.
#include <gtest/gtest.h>

#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

#include "engine/platform/Device.h"

namespace engine {
namespace {

// Runs Device::OpenURL against an opener that records each URL and returns a settable answer, so a
// test can tell a refused URL (nothing recorded) from one the opener itself declined (recorded,
// result false). The opener captures the fixture while Device's state is static, so TearDown
// resets Device before the fixture goes away.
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
        {"HTTPS://example.org/", true},
        {"", false},
        {"example.org", false},
        {"-rf https://x", false},
        {"https:", false},
        {"1http://x", false},
    };
    for (const Case& c : cases) {
        opened.clear();
        EXPECT_EQ(Device::OpenURL(c.url), c.accepted) << c.url;
        // Checked apart from the result: a URL that was handed on and then reported as false would
        // pass the line above.
        EXPECT_EQ(opened.size(), c.accepted ? 1u : 0u) << c.url;
    }
}

// Syntax alone let script, file and share addresses through to the opener.
TEST_F(DeviceUrlTest, OnlyHttpsAndTheSchemesTheCallerNamesAreOpened) {
    struct Case {
        const char* url;
        // The list only points at its elements. They live as long as the cases array because it is
        // brace-initialized in place; a Case copied out would not extend them.
        std::initializer_list<std::string_view> also;
        bool accepted;
    };
    // The caller's list adds to https rather than replacing it: the last row passes https with
    // only mailto named.
    const Case cases[] = {
        {"javascript:alert(1)", {}, false},
        {"JavaScript:alert(1)", {"mailto"}, false},
        {"file:///etc/passwd", {}, false},
        {"data:text/html,<p>x</p>", {}, false},
        {"smb://host/share", {}, false},
        {"http://example.org", {}, false},
        {"mailto:someone@example.org", {}, false},
        {"mailto:someone@example.org", {"mailto"}, true},
        {"market://details?id=com.example", {"market", "mailto"}, true},
        {"http://127.0.0.1:8080/", {"http"}, true},
        {"https://example.org", {"mailto"}, true},
    };
    for (const Case& c : cases) {
        opened.clear();
        EXPECT_EQ(Device::OpenURL(c.url, c.also), c.accepted) << c.url;
        EXPECT_EQ(opened.size(), c.accepted ? 1u : 0u) << c.url;
    }
    Device::SetHeadless(true);
    // Compared as a difference, so the check does not depend on what was recorded earlier.
    const std::size_t recorded = Device::OpenedUrls().size();
    EXPECT_FALSE(Device::OpenURL("javascript:alert(1)"));
    EXPECT_EQ(Device::OpenedUrls().size(), recorded) << "not even recorded headless";
}

TEST_F(DeviceUrlTest, TheOpenersAnswerIsTheResultAndHeadlessRunsOnlyRecord) {
    answer = false;
    EXPECT_FALSE(Device::OpenURL("https://example.org"));
    ASSERT_EQ(opened.size(), 1u);

    // The answer is still false here, so the true below cannot have come from the opener.
    Device::SetHeadless(true);
    EXPECT_TRUE(Device::OpenURL("https://example.org/b"));
    EXPECT_EQ(opened.size(), 1u); // recorded, not opened
    EXPECT_EQ(Device::OpenedUrls().back(), "https://example.org/b");
}

} // namespace
} // namespace engine
