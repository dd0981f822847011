// The shared font slots: the regional CJK face per language, and what stands in for a font that
// is not packaged.
#include "TextTestSupport.h"

#include <filesystem>
#include <fstream>
#include <map>
#include <vector>

#include "engine/core/Log.h"
#include "game/data/LanguageTable.h"
#include "game/ui/text/FontChanger.h"
#include "game/ui/text/FontSlots.h"
#include "tests/engine/prefs/TempDir.h"

namespace game::testing {
namespace {

class FontSlotsTest : public TextTest {
protected:
    // Points the resources at a folder that holds the shipped string bags and, of the fonts, only
    // these files (relative paths).
    void UseAssets(const std::vector<std::string>& files) {
        // Without a recursive option this copies just the files directly in LogicData, and it
        // fails on files that already exist, so a test can call UseAssets only once.
        std::filesystem::copy(std::filesystem::path(PETPEN_ASSETS_DIR) / "LogicData",
                              std::filesystem::path(m_assets.Path()) / "LogicData");
        for (const std::string& file : files) {
            const std::filesystem::path path = std::filesystem::path(m_assets.Path()) / file;
            std::filesystem::create_directories(path.parent_path());
            // The content is no real font. The tests depend on the file's name and presence, so a
            // few bytes are enough.
            std::ofstream(path) << "font";
        }
        engine::Resources::SetRoot(m_assets.Path());
    }
    // Error lines of the font slots that contain part.
    static int Errors(const engine::LogCapture& log, const std::string& part) {
        // The first count is only a gate: with no font error from the slots the result is 0.
        // Otherwise part is counted over the whole capture, so it should be specific enough not to
        // match other lines.
        return log.Count("FontSlots: font") > 0 ? log.Count(part) : 0;
    }

    // The folder belongs to the fixture and so outlives TearDown, which points the resources away
    // from it first.
    testutil::TempDir m_assets;
};

TEST_F(FontSlotsTest, RegionalNameSwapsOnlyTheRegion) {
    struct Case {
        const char* name;
        const char* region;
        const char* expected;
    };
    const Case cases[] = {
        {"Font/NotoSansCJKkr-Black", "JP", "Font/NotoSansCJKjp-Black"},
        {"Font/NotoSansCJKkr-Black", "SC", "Font/NotoSansCJKsc-Black"},
        {"Font/NotoSansCJKkr-Black", "TC", "Font/NotoSansCJKtc-Black"},
        {"Font/NotoSansCJKjp-Black", "KR", "Font/NotoSansCJKkr-Black"},
        {"Font/NotoSansCJKkr-Black", "", "Font/NotoSansCJKkr-Black"},
        {"Font/SomeRound", "JP", "Font/SomeRound"},
        {"Font/cjk", "JP", "Font/cjk"},
        {"Font/NotoSansCJK-Black", "JP", "Font/NotoSansCJK-Black"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(FontSlots::RegionalName(c.name, c.region), c.expected) << c.name;
    }
    // Each shipped language's region picks its own face; the Latin one keeps the English font.
    const std::map<SupportLanguage, std::string> defaults = {
        {SupportLanguage::kEnglish, "Font/BALOO-REGULAR"},
        {SupportLanguage::kKorean, "Font/NotoSansCJKkr-Black"},
        {SupportLanguage::kJapanese, "Font/NotoSansCJKjp-Black"},
        {SupportLanguage::kChineseCn, "Font/NotoSansCJKsc-Black"},
        {SupportLanguage::kChineseTw, "Font/NotoSansCJKtc-Black"},
    };
    ASSERT_EQ(LanguageTable::Shipped().Size(), defaults.size());
    for (const LanguageRow& row : LanguageTable::Shipped().Rows()) {
        EXPECT_EQ(FontSlots::DefaultFontName(row), defaults.at(row.language)) << row.sheetCode;
    }
}

TEST_F(FontSlotsTest, TheShippedAssetsHoldEveryDefaultFont) {
    // The capture starts before the defaults are set, so an error raised while setting them would
    // count too.
    engine::LogCapture log;
    FontChanger::SetDefaultFontFile();
    FontSlots& slots = *FontSlots::Instance();
    EXPECT_EQ(slots.EnglishFont(), "Font/BALOO-REGULAR");
    EXPECT_EQ(slots.OtherFont(), "Font/NotoSansCJKkr-Black");
    for (SupportLanguage language :
         {SupportLanguage::kEnglish, SupportLanguage::kKorean, SupportLanguage::kJapanese,
          SupportLanguage::kChineseCn, SupportLanguage::kChineseTw}) {
        const std::string font = slots.FontFor(language);
        EXPECT_TRUE(engine::Resources::Resolve(font).has_value()) << font;
    }
    // With no error line from the slots the gate in Errors already gives 0, whatever else was
    // logged.
    EXPECT_EQ(Errors(log, "FontSlots"), 0);
}

TEST_F(FontSlotsTest, AMissingFontFallsBackToTheNearestPackagedOne) {
    struct Case {
        std::vector<std::string> files;
        SupportLanguage language;
        const char* expected;
    };
    const Case cases[] = {
        // No Japanese face: the other slot's own (Korean) face.
        {{"Font/NotoSansCJKkr-Black.otf", "Font/BALOO-REGULAR.ttf"},
         SupportLanguage::kJapanese,
         "Font/NotoSansCJKkr-Black"},
        // No CJK at all: the English font.
        {{"Font/BALOO-REGULAR.ttf"}, SupportLanguage::kChineseTw, "Font/BALOO-REGULAR"},
        // No English font: the other slot.
        {{"Font/NotoSansCJKkr-Black.otf"}, SupportLanguage::kEnglish, "Font/NotoSansCJKkr-Black"},
        // A file of that name that is no font does not count.
        {{"Font/NotoSansCJKsc-Black.txt", "Font/NotoSansCJKkr-Black.ttc"},
         SupportLanguage::kChineseCn,
         "Font/NotoSansCJKkr-Black"},
        // Nothing packaged: the renderer's default font.
        {{}, SupportLanguage::kKorean, ""},
        {{}, SupportLanguage::kEnglish, ""},
    };
    // No string bags are copied here, because the language is handed to FontFor directly. The
    // missing English font occurs in two rows and must be reported in both, so what was already
    // reported may not carry over between passes.
    for (const Case& c : cases) {
        testutil::TempDir dir;
        for (const std::string& file : c.files) {
            const std::filesystem::path path = std::filesystem::path(dir.Path()) / file;
            std::filesystem::create_directories(path.parent_path());
            std::ofstream(path) << "font";
        }
        engine::Resources::SetRoot(dir.Path());
        // The defaults are set again after the root has moved, and the capture starts only
        // afterwards, so the one error counted below comes from the lookups.
        FontChanger::SetDefaultFontFile();
        engine::LogCapture log;
        EXPECT_EQ(FontSlots::Instance()->FontFor(c.language), c.expected) << static_cast<int>(c.language);
        EXPECT_EQ(FontSlots::Instance()->FontFor(c.language), c.expected);
        EXPECT_EQ(Errors(log, "is missing"), 1) << "one clear error, not one per text";
    }
}

TEST_F(FontSlotsTest, ABoundTextGetsTheStandInAndTheErrorNamesTheMissingFont) {
    UseAssets({"Font/NotoSansCJKkr-Black.otf", "Font/BALOO-REGULAR.ttf"});
    FontChanger::SetDefaultFontFile();
    engine::LogCapture log;
    // The text is bound while the language is English, whose font is present. The switch to
    // Japanese is what asks for the missing face and logs the error.
    engine::Text* text = MakeText();
    FontChanger::Bind(*text);
    Bag().ChangeLanguage(SupportLanguage::kJapanese);
    EXPECT_EQ(text->font(), "Font/NotoSansCJKkr-Black");
    EXPECT_EQ(Errors(log, "\"Font/NotoSansCJKjp-Black\" is missing"), 1);
}

} // namespace
} // namespace game::testing
