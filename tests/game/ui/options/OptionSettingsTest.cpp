// The options configuration file: pages per language, https only, achievement identifiers.
#include <gtest/gtest.h>

#include "engine/core/Log.h"
#include "game/ui/options/OptionSettings.h"

namespace game {
namespace {

TEST(OptionSettingsTest, ReadsPagesPerLanguageAndAchievements) {
    // The input mixes a # line, a CRLF ending and keys with and without spaces around the equals
    // sign; the values expected below carry no stray spaces or carriage return.
    const OptionSettings s = OptionSettings::Parse("# pages\n"
                                                   "terms_ko = https://a.example/ko\r\n"
                                                   "terms = https://a.example/en\n"
                                                   "privacy_ja=https://b.example/ja\n"
                                                   "version = 2.0\n"
                                                   "achievement_level_30 = abcdefghijklmnop_-\n");
    EXPECT_EQ(s.TermsUrl(SupportLanguage::kKorean), "https://a.example/ko");
    // Chinese takes the unsuffixed page. Japanese has a key of its own, terms_ja, and does not
    // fall back to this page when that key is missing.
    EXPECT_EQ(s.TermsUrl(SupportLanguage::kChineseTw), "https://a.example/en");
    // A language without its own page that is not configured stays empty: nothing opens.
    EXPECT_EQ(s.TermsUrl(SupportLanguage::kJapanese), "");
    EXPECT_EQ(s.PrivacyUrl(SupportLanguage::kJapanese), "https://b.example/ja");
    EXPECT_EQ(s.version, "2.0");
    EXPECT_EQ(s.AchievementId(30), "abcdefghijklmnop_-");
    // Level 5 can have an identifier but the file gives none, and level 7 is no achievement level
    // in these tests; both answer with an empty string.
    EXPECT_EQ(s.AchievementId(5), "");
    EXPECT_EQ(s.AchievementId(7), "");
}

TEST(OptionSettingsTest, RefusesUnsafePagesAndMalformedValues) {
    // Keeps messages below Error off the console while lines are refused on purpose. The checks in
    // the loop are EXPECTs, which do not return early, so the level is set back at the end.
    engine::Log::SetConsoleLevel(engine::LogLevel::Error);
    // The achievement values break different rules: "short" has 5 characters, the second has 18
    // but ends in an exclamation mark, and the third has 19. The identifier accepted in the test
    // above has 18.
    const char* bad[] = {
        "terms = http://a.example/en",
        "terms = javascript:alert(1)",
        "terms = https://a.example/en --new-window",
        "terms = file:///etc/passwd",
        "terms = https://",
        "moregames = ftp://a.example",
        "achievement_level_1 = short",
        "achievement_level_1 = abcdefghijklmnopq!",
        "achievement_level_1 = abcdefghijklmnopqrs",
        "colour = red",
        "no equals sign",
    };
    for (const char* line : bad) {
        std::vector<std::string> problems;
        // The good line comes first, so the single problem counted below must stem from the bad
        // one.
        const OptionSettings s =
            OptionSettings::Parse(std::string("terms = https://ok.example\n") + line, &problems);
        EXPECT_EQ(problems.size(), 1u) << line;
        EXPECT_TRUE(s.moreGames.empty()) << line;
        EXPECT_TRUE(s.achievementIds[0].empty()) << line;
        // A refused line does not overwrite the good one before it.
        EXPECT_EQ(s.terms, "https://ok.example") << line;
    }
    engine::Log::SetConsoleLevel(engine::LogLevel::Info);
}

TEST(OptionSettingsTest, ThePackagedFileIsComplete) {
    // Read from the repository's assets: every page https, every identifier well formed.
    const OptionSettings s = OptionSettings::Load();
    // The pointers refer to members of s, so s has to outlive the loop.
    for (const std::string* page :
         {&s.termsKo, &s.termsJa, &s.terms, &s.privacyKo, &s.privacyJa, &s.privacy, &s.moreGames}) {
        EXPECT_TRUE(OptionSettings::IsHttpsUrl(*page)) << *page;
    }
    for (const std::string& id : s.achievementIds) {
        EXPECT_TRUE(OptionSettings::IsValidAchievementId(id)) << id;
    }
    EXPECT_FALSE(s.version.empty());
}

} // namespace
} // namespace game
