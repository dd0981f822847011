#include "engine/text/FontLibrary.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>

#include "engine/core/Log.h"
#include "engine/resources/Resources.h"
#include "engine/text/TextLayout.h"
#include "engine/text/Utf8.h"

namespace engine {
namespace {

bool AnyExists(const std::vector<std::string>& paths) {
    for (const std::string& p : paths) {
        if (std::filesystem::exists(p)) {
            return true;
        }
    }
    return false;
}

// These tests are about the system fonts, so the packaged subsets (which win over them) are
// hidden behind an empty assets folder.
class FontLibraryTest : public ::testing::Test {
protected:
    void SetUp() override {
        if (!AnyExists(FontConfig{}.cjkBold) || !AnyExists(FontConfig{}.cjkRegular)) {
            GTEST_SKIP() << "Noto Sans CJK is not installed (fonts-noto-cjk)";
        }
        m_emptyAssets = std::filesystem::path(::testing::TempDir()) / "petpen-no-assets";
        std::filesystem::create_directories(m_emptyAssets);
        Resources::SetRoot(m_emptyAssets.string());
    }
    void TearDown() override { Resources::SetRoot(""); }

private:
    std::filesystem::path m_emptyAssets;
};

struct RegionCase {
    const char* font;
    const char* lang;
    const char* text;
    const char* family;
};

// Every character of each language's greeting comes from a real glyph of that language's face.
TEST_F(FontLibraryTest, EachLanguageDrawsFromItsRegionsFace) {
    FontLibrary fonts;
    const RegionCase cases[] = {
        {"Font/NotoSansCJKkr-Black", "ko", "안녕하세요 펫펜", "Noto Sans CJK KR"},
        {"Font/NotoSansCJKjp-Black", "ja", "こんにちは", "Noto Sans CJK JP"},
        {"Font/NotoSansCJKsc-Black", "sc", "你好宠物", "Noto Sans CJK SC"},
        {"Font/NotoSansCJKtc-Black", "tc", "你好寵物", "Noto Sans CJK TC"},
    };
    for (const RegionCase& c : cases) {
        const FontStack& stack = fonts.Stack(c.font);
        ASSERT_FALSE(stack.empty()) << c.font;
        EXPECT_EQ(stack.faces().front()->familyName(), c.family) << c.font;
        for (char32_t cp : Utf8::Decode(c.text)) {
            if (cp == U' ') {
                continue;
            }
            const GlyphMetrics::Glyph g = stack.Find(cp);
            EXPECT_NE(g.index, 0) << c.lang << " U+" << std::hex << static_cast<unsigned>(cp);
            EXPECT_EQ(g.face->familyName(), c.family) << c.lang;
        }
    }
}

TEST_F(FontLibraryTest, LatinTextFallsBackToTheDefaultRegionForCjk) {
    FontLibrary fonts;
    fonts.SetDefaultRegion("JP");
    const FontStack& stack = fonts.Stack("Font/BALOO-REGULAR");
    const GlyphMetrics::Glyph latin = stack.Find(U'P');
    ASSERT_NE(latin.face, nullptr);
    EXPECT_NE(latin.index, 0);
    if (AnyExists(FontConfig{}.latinRegular)) {
        EXPECT_EQ(latin.face->familyName(), "Comfortaa");
    }
    const GlyphMetrics::Glyph han = stack.Find(U'骨');
    ASSERT_NE(han.face, nullptr);
    EXPECT_EQ(han.face->familyName(), "Noto Sans CJK JP");
    // A new default region changes the choice for names that carry none.
    fonts.SetDefaultRegion("SC");
    EXPECT_EQ(fonts.Stack("Font/BALOO-REGULAR").Find(U'骨').face->familyName(), "Noto Sans CJK SC");
}

// The same character has different forms per region: 骨 in Japanese and Simplified Chinese.
TEST_F(FontLibraryTest, RegionsGiveDifferentGlyphForms) {
    FontLibrary fonts;
    const auto jp = fonts.Stack("Font/NotoSansCJKjp-Black").Find(U'骨');
    const auto sc = fonts.Stack("Font/NotoSansCJKsc-Black").Find(U'骨');
    ASSERT_NE(jp.face, sc.face);
    const auto a = jp.face->Rasterize(jp.index, jp.face->ScaleForSize(48));
    const auto b = sc.face->Rasterize(sc.index, sc.face->ScaleForSize(48));
    ASSERT_GT(a.width, 0);
    ASSERT_GT(b.width, 0);
    EXPECT_TRUE(a.width != b.width || a.height != b.height || a.coverage != b.coverage);
}

TEST_F(FontLibraryTest, MissingFontsAreLoggedAndFallBack) {
    LogCapture log;
    FontConfig config;
    config.latinRegular = {"/nonexistent/Rounded.ttf"};
    FontLibrary fonts(config);
    const FontStack& stack = fonts.Stack("Font/BALOO-REGULAR");
    ASSERT_FALSE(stack.empty());
    EXPECT_NE(stack.Find(U'a').index, 0); // Noto Sans CJK has Latin glyphs too
    EXPECT_TRUE(log.Contains("no font file for 'Font/BALOO-REGULAR'"));
    fonts.Stack("Font/BALOO-REGULAR");
    EXPECT_EQ(log.Count("no font file for"), 1); // once, not every frame

    FontConfig none;
    none.latinRegular = none.latinBold = none.cjkRegular = none.cjkBold =
        none.anyFont = {"/nonexistent/x.ttf"};
    FontLibrary empty(none);
    const FontStack& nothing = empty.Stack("");
    EXPECT_TRUE(nothing.empty());
    EXPECT_TRUE(log.Contains("no font file can be read"));
    // Layout still works on an empty stack; there is just nothing to draw.
    TextLayout::Settings s;
    s.width = 100;
    s.height = 40;
    const auto r = TextLayout::Lay(nothing, U"Hello", s);
    for (const auto& g : r.glyphs) {
        EXPECT_EQ(g.glyph.face, nullptr);
    }
}

TEST_F(FontLibraryTest, AFileThatIsNoFontIsRefused) {
    const std::string path = ::testing::TempDir() + "/not-a-font.ttf";
    {
        std::FILE* f = std::fopen(path.c_str(), "wb");
        ASSERT_NE(f, nullptr);
        std::fputs("this is not a font, just text pretending to be one", f);
        std::fclose(f);
    }
    LogCapture log;
    FontConfig config;
    config.latinRegular = {path};
    FontLibrary fonts(config);
    const FontStack& stack = fonts.Stack("Font/BALOO-REGULAR");
    EXPECT_TRUE(log.Contains("is not a font file"));
    ASSERT_FALSE(stack.empty());
    EXPECT_NE(stack.faces().front()->label().rfind(path, 0), 0u); // the broken file is not in the stack
}

// A zero-byte font file used to be skipped with no log line at all.
TEST_F(FontLibraryTest, AnEmptyFontFileIsLoggedAndSkipped) {
    const std::string path = ::testing::TempDir() + "/empty-font.ttf";
    std::ofstream(path, std::ios::binary).close();
    LogCapture log;
    FontConfig config;
    config.latinRegular = {path};
    FontLibrary fonts(config);
    const FontStack& stack = fonts.Stack("Font/BALOO-REGULAR");
    fonts.Stack("Font/BALOO-REGULAR-Other");
    EXPECT_EQ(log.Count("'" + path + "' is empty; using the next font"), 1);
    ASSERT_FALSE(stack.empty());
    EXPECT_NE(stack.faces().front()->label().rfind(path, 0), 0u);
}

// A font cut short used to be read past its end; now it is skipped like a missing one, with one
// error line that says why.
TEST_F(FontLibraryTest, ADamagedFontIsSkippedWithOneError) {
    const std::string path = ::testing::TempDir() + "/cut-font.ttf";
    {
        std::ifstream in(std::string(PETPEN_ASSETS_DIR) + "/Font/BALOO-REGULAR.ttf", std::ios::binary);
        std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        ASSERT_GT(bytes.size(), 2000u);
        bytes.resize(2000);
        std::ofstream(path, std::ios::binary) << bytes;
    }
    LogCapture log;
    FontConfig config;
    config.latinRegular = {path};
    FontLibrary fonts(config);
    const FontStack& stack = fonts.Stack("Font/BALOO-REGULAR");
    ASSERT_FALSE(stack.empty());
    EXPECT_NE(stack.Find(U'a').index, 0);
    EXPECT_NE(stack.faces().front()->label().rfind(path, 0), 0u);
    fonts.Stack("Font/BALOO-REGULAR-Other");
    EXPECT_EQ(log.Count("is damaged (table '"), 1);
    EXPECT_EQ(log.Count("no font file for"), 0);
}

TEST_F(FontLibraryTest, RealFontsWrapAndMeasure) {
    FontLibrary fonts;
    TextLayout::Settings s;
    s.px = 30;
    s.width = 130; // a few characters per line
    s.height = 400;
    const auto ko =
        TextLayout::Lay(fonts.Stack("Font/NotoSansCJKkr-Black"), Utf8::Decode("안녕하세요 펫펜"), s);
    EXPECT_GE(ko.lineCount, 2);
    EXPECT_LE(ko.width, s.width);
    const auto tc =
        TextLayout::Lay(fonts.Stack("Font/NotoSansCJKtc-Black"), Utf8::Decode("你好寵物你好寵物"), s);
    EXPECT_EQ(tc.lineCount, 2); // four full-width ideographs (30 px each) per 130 px line
}

} // namespace
} // namespace engine
