#include "engine/text/FontConfig.h"

#include <gtest/gtest.h>

namespace engine {
namespace {

struct ParseCase {
    const char* name;
    FontConfig::Family family;
    bool bold;
    const char* region;
};

TEST(FontConfig, FontNamesPickFamilyWeightAndRegion) {
    const ParseCase cases[] = {
        {"", FontConfig::Family::Latin, false, ""},
        {"Font/BALOO-REGULAR", FontConfig::Family::Latin, false, ""},
        {"Font/NotoSansCJKkr-Black", FontConfig::Family::Cjk, true, "KR"},
        {"Font/NotoSansCJKjp-Regular", FontConfig::Family::Cjk, false, "JP"},
        {"Font/NotoSansCJKsc-Bold", FontConfig::Family::Cjk, true, "SC"},
        {"font/notosanscjktc-black", FontConfig::Family::Cjk, true, "TC"},
        {"NotoSansCJKhk", FontConfig::Family::Cjk, false, "HK"},
        {"NotoSansCJK-Black", FontConfig::Family::Cjk, true, ""}, // region left to the default
        {"Font/Rounded-Bold", FontConfig::Family::Latin, true, ""},
        {"CJKxx", FontConfig::Family::Cjk, false, ""},
    };
    for (const ParseCase& c : cases) {
        const FontConfig::Request r = FontConfig::Parse(c.name);
        EXPECT_EQ(r.family, c.family) << c.name;
        EXPECT_EQ(r.bold, c.bold) << c.name;
        EXPECT_EQ(r.region, c.region) << c.name;
    }
}

TEST(FontConfig, RegionCodesAcceptCountryAndLanguageSpellings) {
    EXPECT_EQ(FontConfig::RegionCode("ko"), "KR");
    EXPECT_EQ(FontConfig::RegionCode("KR"), "KR");
    EXPECT_EQ(FontConfig::RegionCode("ja"), "JP");
    EXPECT_EQ(FontConfig::RegionCode("cn"), "SC");
    EXPECT_EQ(FontConfig::RegionCode("tw"), "TC");
    EXPECT_EQ(FontConfig::RegionCode("en"), "");
}

} // namespace
} // namespace engine
