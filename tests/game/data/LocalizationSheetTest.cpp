/*
 * Checks how LocalizationSheet merges the CSV files of a folder into texts per language code and
 * picks the language that Localize uses. The tests write small sheets into the fixture's temporary
 * assets folder, set the device language and let Read load them, or let the first Localize do it.
 * Results are seen through Localize, CurrentLanguage and AllTexts, while a LogCapture shows what
 * was reported. The device language must be set before the sheet is loaded, because a later change
 * is not picked up. The last test leaves the temporary folder and loads the real assets.
 */
#include "game/data/LocalizationSheet.h"

#include <gtest/gtest.h>

#include "engine/core/Log.h"
#include "tests/game/data/DataFixture.h"

#include <vector>

namespace game {
namespace {

class LocalizationSheetTest : public testing::DataFixture {};

// Sheet B has another column order and another set of languages, so cells must be matched by the
// header and not by position. Its "hello" clashes for en, where A came first, but is new for ja
// and is taken there.
TEST_F(LocalizationSheetTest, ReadsEverySheetOfTheFolderIntoTheSameLanguages) {
    WriteAsset("Localization/A.csv", "key,ko,en\nhello,안녕,Hello\nlevel,레벨 {0},Level {0}\n");
    WriteAsset("Localization/B.csv", "key,en,ja\nbye,Bye,じゃあね\nhello,Hi again,こんにちは\n");
    engine::Device::SetLanguage(engine::SystemLanguage::Korean);
    LocalizationSheet sheet;
    engine::LogCapture log;
    sheet.Read("Localization");
    EXPECT_EQ(sheet.CurrentLanguage(), "ko");
    EXPECT_EQ(sheet.Localize("hello"), "안녕");
    EXPECT_EQ(sheet.Localize("bye"), ""); // no Korean text: empty, no log line
    const std::vector<std::string> args{"3"};
    EXPECT_EQ(sheet.Localize("level", args), "레벨 3");
    EXPECT_EQ(sheet.AllTexts().at("en").at("hello"), "Hello"); // the first sheet's text is kept
    EXPECT_EQ(sheet.AllTexts().at("en").at("bye"), "Bye");
    EXPECT_EQ(sheet.AllTexts().at("ja").at("hello"), "こんにちは");
    EXPECT_TRUE(log.Contains("Localization/B:3: key \"hello\" is defined twice for \"en\""));
    EXPECT_FALSE(log.Contains("Key : "));
}

// The file and the device language both change between the two reads. Getting "first" and "en"
// afterwards shows that the second Read touched neither the texts nor the chosen language.
TEST_F(LocalizationSheetTest, ReadDoesNothingOnceALanguageIsLoaded) {
    WriteAsset("Localization/Main.csv", "key,en\nk,first\n");
    LocalizationSheet sheet;
    sheet.Read("Localization");
    WriteAsset("Localization/Main.csv", "key,en\nk,second\n");
    engine::Device::SetLanguage(engine::SystemLanguage::Japanese);
    sheet.Read("Localization");
    EXPECT_EQ(sheet.Localize("k"), "first");
    EXPECT_EQ(sheet.CurrentLanguage(), "en");
}

// The device asks for Traditional Chinese, but the header has only ko and en, so English is used.
// A key with empty cells and an unknown key both give an empty string.
TEST_F(LocalizationSheetTest, LocalizeReadsFirstAndSwitchesToEnglishWithoutAColumn) {
    WriteAsset("Localization/Main.csv", "key,ko,en\nk,한국어,English\nempty,,\n");
    engine::Device::SetLanguage(engine::SystemLanguage::ChineseTraditional);
    LocalizationSheet sheet;
    EXPECT_EQ(sheet.Localize("k"), "English"); // reads "Localization" on first use
    EXPECT_EQ(sheet.CurrentLanguage(), "en");
    EXPECT_EQ(sheet.Localize("empty"), "");
    EXPECT_EQ(sheet.Localize("missing"), "");
}

TEST_F(LocalizationSheetTest, DeviceLanguageThatHasAColumnIsKept) {
    WriteAsset("Localization/Main.csv", "key,ko,en,ja,sc,tc\nk,ko,en,ja,sc,tc\n");
    for (auto [device, code] : std::vector<std::pair<engine::SystemLanguage, std::string>>{
             {engine::SystemLanguage::Korean, "ko"},
             {engine::SystemLanguage::Japanese, "ja"},
             {engine::SystemLanguage::Chinese, "sc"},
             {engine::SystemLanguage::ChineseSimplified, "sc"},
             {engine::SystemLanguage::ChineseTraditional, "tc"},
             {engine::SystemLanguage::French, "en"}}) {
        SCOPED_TRACE(code);
        engine::Device::SetLanguage(device);
        // A new sheet is needed for each language, since Read does nothing on one that is already
        // loaded. The text of "k" in each column is the column's own code, so Localize shows which
        // column was chosen.
        LocalizationSheet sheet;
        sheet.Read("Localization");
        EXPECT_EQ(sheet.Localize("k"), code);
    }
}

TEST_F(LocalizationSheetTest, ShortLinesAndDuplicatesAreLoggedWithSheetAndLine) {
    WriteAsset("Localization/Main.csv", "key,en,ko\n"
                                        "a,A,가\n"
                                        "b,B\n"
                                        "a,again,다시\n");
    LocalizationSheet sheet;
    engine::LogCapture log;
    sheet.Read("Localization");
    EXPECT_TRUE(log.Contains("Localization/Main:3: key \"b\" has 2 cells, the header has 3"));
    EXPECT_TRUE(log.Contains("Localization/Main:4: key \"a\" is defined twice for \"en\""));
    EXPECT_TRUE(log.Contains("Localization/Main:4: key \"a\" is defined twice for \"ko\""));
    EXPECT_EQ(sheet.Localize("a"), "A");
    EXPECT_EQ(sheet.Localize("b"), "B");
    EXPECT_FALSE(sheet.AllTexts().at("ko").contains("b"));
}

TEST_F(LocalizationSheetTest, MissingFolderLeavesNothingLoaded) {
    LocalizationSheet sheet;
    engine::LogCapture log;
    sheet.Read("Localization");
    EXPECT_FALSE(sheet.HasLanguages());
    EXPECT_EQ(sheet.Localize("k"), "");
    EXPECT_TRUE(log.Contains("Localization"));
}

TEST_F(LocalizationSheetTest, ShippedSheetHasEveryLanguage) {
    // Replaces the temporary folder that SetUp chose; TearDown clears the root again, so later
    // tests are not affected.
    engine::Resources::SetRoot(PETPEN_ASSETS_DIR);
    engine::Device::SetLanguage(engine::SystemLanguage::ChineseTraditional);
    LocalizationSheet sheet;
    engine::LogCapture log;
    sheet.Read("Localization");
    // The streamed part is evaluated only when the expectation fails, so front() is not called on
    // an empty list.
    EXPECT_TRUE(log.Lines().empty()) << log.Lines().front();
    EXPECT_EQ(sheet.CurrentLanguage(), "tc");
    for (const char* code : {"ko", "en", "ja", "sc", "tc"}) {
        ASSERT_TRUE(sheet.AllTexts().contains(code)) << code;
        EXPECT_FALSE(sheet.AllTexts().at(code).at("message.cooltime").empty()) << code;
    }
}

} // namespace
} // namespace game
