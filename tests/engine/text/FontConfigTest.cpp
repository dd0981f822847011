/*
 * Checks how a font name is turned into a request for family, weight and region, and how region
 * codes are looked up in the config's own table. Both tests work on plain values, with no font
 * file or shared state. The second one extends the table of one config and shows that the parser
 * follows it while a default config stays as it was.
 */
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
    // Letter case does not matter, and Bold and Black both count as bold. So
    // font/notosanscjktc-black gives Cjk, bold, TC, while CJKxx is still Cjk but has no region,
    // since xx is no known code.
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
        const FontConfig::Request r = FontConfig{}.Parse(c.name);
        EXPECT_EQ(r.family, c.family) << c.name;
        EXPECT_EQ(r.bold, c.bold) << c.name;
        EXPECT_EQ(r.region, c.region) << c.name;
    }
}

TEST(FontConfig, RegionCodesAreTheConfigsOwnData) {
    const FontConfig defaults;
    EXPECT_EQ(defaults.RegionCode("KR"), "KR");
    EXPECT_EQ(defaults.RegionCode("jp"), "JP");
    EXPECT_EQ(defaults.RegionCode("en"), "");
    // The engine knows the faces' regions, not anybody's language codes; a user adds its own.
    EXPECT_EQ(defaults.RegionCode("ko"), "");
    FontConfig more;
    // Keys are added in lower case, yet TW finds tw below.
    more.regions.emplace("ko", "KR");
    more.regions.emplace("tw", "TC");
    EXPECT_EQ(more.RegionCode("ko"), "KR");
    EXPECT_EQ(more.RegionCode("TW"), "TC");
    EXPECT_EQ(more.Parse("Font/NotoSansCJKko-Black").region, "KR");
    EXPECT_EQ(defaults.Parse("Font/NotoSansCJKko-Black").region, "");
}

} // namespace
} // namespace engine
