/*
 * Pins the style findings for game texts, first by calling TextStyle::Findings directly and then
 * through a whole DataCheck::Run over a small folder on disk. The direct tests are mostly tables:
 * a row pairs a language and a text with a fragment of the single line it must yield, or null when
 * it must yield none. The folder test shows the same findings arriving among the report's
 * warnings, with file, key and language code in front, and keeps them out of its problems. The
 * resource root is process-wide state there, so the fixture replaces it after the test.
 */
#include "tools/petpen-data/TextStyle.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/resources/Resources.h"
#include "tools/petpen-data/DataCheck.h"

namespace datatool {
namespace {

namespace fs = std::filesystem;
using game::SupportLanguage;

std::string Joined(const std::vector<std::string>& lines) {
    std::string out;
    for (const std::string& line : lines) {
        out += line + "\n";
    }
    return out;
}

// The number may be a format place such as {0}, an integer or a decimal, and a space may stand
// before the letters, as in "30 sec". Where the language has a word for the unit, the advice ends
// with it; the "pcs" row asks for the advice without one.
TEST(TextStyleTest, LatinUnitsAfterNumbersInCjkTexts) {
    struct Case {
        SupportLanguage language;
        const char* text;
        const char* finding; // a part of the one expected line, or null for none
    };
    const std::vector<Case> cases = {
        {SupportLanguage::kChineseCn, "{0}s后获得奖励",
         "Latin unit \"s\" after a number (\"{0}s\"); write the unit in the text's own script (秒)"},
        {SupportLanguage::kJapanese, "あと{0}sでごほうび", "(\"{0}s\")"},
        {SupportLanguage::kKorean, "30 sec", "(\"30 sec\"); write the unit in the text's own script (초)"},
        {SupportLanguage::kChineseTw, "7.5s", "(\"7.5s\")"},
        {SupportLanguage::kJapanese, "2xボタン", "(倍)"},
        {SupportLanguage::kKorean, "5 min", "(분)"},
        {SupportLanguage::kChineseCn, "10pcs",
         "Latin unit \"pcs\" after a number (\"10pcs\"); write the unit in the text's own script"},
        // Written the language's way, or no number before the letters.
        {SupportLanguage::kChineseCn, "{0}秒后获得奖励", nullptr},
        {SupportLanguage::kKorean, "{0}초 후 보상", nullptr},
        {SupportLanguage::kJapanese, "ペット10匹", nullptr},
        {SupportLanguage::kJapanese, "OK", nullptr},
        {SupportLanguage::kChineseTw, "ver. 0.1.0", nullptr},
        {SupportLanguage::kKorean, "MP3 파일", nullptr}, // a number inside a Latin word
        {SupportLanguage::kChineseCn, "{x}s", nullptr},  // not a format place
        // English writes Latin units.
        {SupportLanguage::kEnglish, "Reward in {0}s", nullptr},
    };
    // The key is no pet name, so the katakana rule stays out of these rows and "OK" can pass for
    // Japanese.
    for (const Case& c : cases) {
        const std::vector<std::string> found = TextStyle::Findings(c.language, "ui.some.key", c.text);
        if (c.finding == nullptr) {
            EXPECT_TRUE(found.empty()) << c.text << ":\n" << Joined(found);
            continue;
        }
        // ASSERT leaves the whole test, not just this row, because found[0] must not be read from
        // an empty vector.
        ASSERT_EQ(found.size(), 1u) << c.text << ":\n" << Joined(found);
        EXPECT_NE(found[0].find(c.finding), std::string::npos) << c.text << ": " << found[0];
    }
}

// Matching depends on the script. English ignores case and a plural s, so "GIFTS" names gift, but
// it wants a whole word, so "giftwrap" passes. In Japanese ペン counts on its own and not as the
// start of ペンギン. Formal endings such as 습니다 and ます are looked up like words, which is how the
// register is tested.
TEST(TextStyleTest, GlossaryWordsAndRegister) {
    struct Case {
        SupportLanguage language;
        const char* text;
        const char* word; // the word the one expected line names, or null for none
    };
    const std::vector<Case> cases = {
        {SupportLanguage::kKorean, "펜에 놓일 트로피", "펜"},
        {SupportLanguage::kKorean, "펫을 터치하면 더 빨라져요.", "터치"},
        {SupportLanguage::kKorean, "잠시 후 다시 시도해 주십시오.", "십시오"},
        {SupportLanguage::kKorean, "저장할 수 없습니다.", "습니다"},
        {SupportLanguage::kKorean, "펭귄", nullptr},
        {SupportLanguage::kKorean, "잠시 후 다시 시도해 주세요.", nullptr},
        {SupportLanguage::kEnglish, "Win a special prize!", "prize"},
        {SupportLanguage::kEnglish, "Daily GIFTS are here", "gift"},
        {SupportLanguage::kEnglish, "Leave Stage", "stage"},
        {SupportLanguage::kEnglish, "Backstages and giftwrap", nullptr}, // inside longer words
        {SupportLanguage::kEnglish, "Collect your reward!", nullptr},
        {SupportLanguage::kJapanese, "ペンにかざるトロフィー", "ペン"},
        {SupportLanguage::kJapanese, "ペンギンとペン", "ペン"}, // the second one
        {SupportLanguage::kJapanese, "ペンギン", nullptr},
        {SupportLanguage::kJapanese, "いまは保存できないよ", "いま"},
        {SupportLanguage::kJapanese, "よければ評価をお願いします！", "ます"},
        {SupportLanguage::kJapanese, "今は動画がないよ。あとでまた試してね！", nullptr},
        {SupportLanguage::kChineseCn, "宠物会自己合并！", "合并"},
        {SupportLanguage::kChineseCn, "不看了", "不看了"},
        {SupportLanguage::kChineseCn, "退出游戏", nullptr}, // fine on the mainland
        {SupportLanguage::kChineseTw, "退出遊戲", "退出"},
        {SupportLanguage::kChineseTw, "離開遊戲", nullptr},
    };
    for (const Case& c : cases) {
        const std::vector<std::string> found = TextStyle::Findings(c.language, "ui.some.key", c.text);
        if (c.word == nullptr) {
            EXPECT_TRUE(found.empty()) << c.text << ":\n" << Joined(found);
            continue;
        }
        ASSERT_EQ(found.size(), 1u) << c.text << ":\n" << Joined(found);
        // The quotes belong to the search, so a finding that names "gifts" would not satisfy a row
        // that expects "gift".
        EXPECT_NE(found[0].find("says \"" + std::string(c.word) + "\" where the glossary has"),
                  std::string::npos)
            << c.text << ": " << found[0];
    }
}

// A name must be katakana throughout: hiragana fails, kanji fails, and ネコ科 fails for its last
// character alone.
TEST(TextStyleTest, JapanesePetNamesAreKatakana) {
    EXPECT_TRUE(TextStyle::Findings(SupportLanguage::kJapanese, "pet.tiger", "トラ").empty());
    EXPECT_TRUE(TextStyle::Findings(SupportLanguage::kJapanese, "pet.hamster", "ハムスター").empty());
    for (const char* name : {"ぞう", "金魚", "ネコ科"}) {
        const auto found = TextStyle::Findings(SupportLanguage::kJapanese, "pet.x", name);
        ASSERT_EQ(found.size(), 1u) << name;
        EXPECT_NE(found[0].find("not in katakana"), std::string::npos) << found[0];
    }
    // Only pet names: other texts mix scripts, and other languages have no such rule.
    EXPECT_TRUE(TextStyle::Findings(SupportLanguage::kJapanese, "ui.reset.reward", "ごほうび").empty());
    EXPECT_TRUE(TextStyle::Findings(SupportLanguage::kChineseCn, "pet.cat", "小猫").empty());
}

// Gives a test a resource folder of its own, which Write fills and TearDown deletes.
class TextStyleFolderTest : public ::testing::Test {
protected:
    void SetUp() override {
        // mkdtemp replaces the six X characters in place, so the pattern has to be a mutable
        // string. The unique name keeps test processes that run side by side apart.
        std::string pattern = (fs::temp_directory_path() / "petpen-textstyle-XXXXXX").string();
        ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
        root = pattern;
    }
    void TearDown() override {
        // DataCheck::Run has pointed the process-wide root at this folder, so the root is changed
        // before the folder goes.
        engine::Resources::SetRoot("");
        std::error_code ignored;
        // The overload with an error_code reports a failed delete there instead of throwing, so
        // cleanup cannot fail the test.
        fs::remove_all(root, ignored);
    }
    // An ofstream does not create folders, so the parents are made first. Binary mode keeps line
    // ends as given.
    void Write(const std::string& file, const std::string& bytes) {
        fs::create_directories((root / file).parent_path());
        std::ofstream(root / file, std::ios::binary) << bytes;
    }
    static std::string Bag(const std::string& body) {
        return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<plist version=\"1.0\">\n<dict>\n" + body +
               "</dict>\n</plist>\n";
    }
    fs::path root;
};

TEST_F(TextStyleFolderTest, BagsAndSheetsAreWarnedAboutButTheCheckStillPasses) {
    // The "2x" in the second entry must yield nothing: its key names a language, and the style
    // check skips such keys.
    Write("LogicData/StringBag_cn.xml", Bag("<key>ui.video.rewardin</key><string>{0}s后获得奖励</string>\n"
                                            "<key>ui.language.en</key><string>English 2x</string>\n"));
    Write("LogicData/StringBag_jp.xml", Bag("<key>pet.cat</key><string>ねこ</string>\n"));
    Write("Localization/Main.csv", "key,ko,en,ja,sc,tc\n"
                                   "ui.video.skip,그만 보기,Skip,スキップ,跳过,不看了\n");
    const DataCheck::Report report = DataCheck::Run(root.string());
    // The order is part of the test. Bags come before sheets, and jp comes before cn because bags
    // are visited by language value, not by file name.
    const std::vector<std::string> expected = {
        "LogicData/StringBag_jp: key \"pet.cat\" (\"jp\") is a pet name \"ねこ\" not in katakana; every pet "
        "name is katakana",
        "LogicData/StringBag_cn: key \"ui.video.rewardin\" (\"cn\") has a Latin unit \"s\" after a number "
        "(\"{0}s\"); write the unit in the text's own script (秒)",
        "Localization: key \"ui.video.skip\" (\"ko\") says \"그만 보기\" where the glossary has 건너뛰기",
        "Localization: key \"ui.video.skip\" (\"tc\") says \"不看了\" where the glossary has 跳過",
    };
    EXPECT_EQ(report.warnings, expected) << Joined(report.warnings);
    // The folder lacks clips, fonts and records, so other problems are expected here; the loop
    // asks only that none comes from a style rule.
    for (const std::string& problem : report.problems) {
        EXPECT_EQ(problem.find("glossary"), std::string::npos) << "a style slip is no problem: " << problem;
        EXPECT_EQ(problem.find("Latin unit"), std::string::npos) << "a style slip is no problem: " << problem;
        EXPECT_EQ(problem.find("katakana"), std::string::npos) << "a style slip is no problem: " << problem;
    }
}

} // namespace
} // namespace datatool
