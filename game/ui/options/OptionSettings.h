#pragma once
// OptionSettings — the options popup's configuration, read from the key=value resource
// "Config/Options" (assets/Config/Options.settings): the terms and privacy pages per interface
// language, the publisher's page, the browser build's rating page, the version label and the five
// achievement identifiers.
//
//     # comment
//     terms_ko = https://example.com/ko/terms
//     achievement_level_1 = CgkIabcdefghijklmn
//
// Pages must be https addresses; achievement identifiers are 18 letters, digits, '_' or '-'.
#include <array>
#include <string>
#include <string_view>
#include <vector>

#include "game/data/SupportLanguage.h"

namespace game {

struct OptionSettings {
    static constexpr std::string_view kResourcePath = "Config/Options";
    static constexpr std::size_t kAchievementIdLength = 18;
    // Player level from which each achievement is earned, in report order.
    static constexpr std::array<int, 5> kAchievementLevels{1, 5, 10, 30, 50};

    // Pages: Korean, Japanese, and every other language. Empty: not configured.
    std::string termsKo;
    std::string termsJa;
    std::string terms;
    std::string privacyKo;
    std::string privacyJa;
    std::string privacy;
    std::string moreGames;
    // Where the browser build's rating prompt sends the player (key "rating_web"). Empty: the
    // browser build shows no rating prompt (a store listing is no place for a web player).
    std::string webRating;
    // The deployment's version note; the popup's label shows the program's own version.
    std::string version;
    // Parallel to kAchievementLevels; empty: not configured.
    std::array<std::string, 5> achievementIds;

    // The terms / privacy page for an interface language.
    const std::string& TermsUrl(SupportLanguage language) const;
    const std::string& PrivacyUrl(SupportLanguage language) const;
    // The identifier of the achievement earned at level (one of kAchievementLevels), or "".
    const std::string& AchievementId(int level) const;

    // Reads the text; faults (unknown keys, pages that are not https, malformed identifiers) are
    // logged with their line, collected in problems, and leave
    // the value as it was.
    static OptionSettings Parse(std::string_view text, std::vector<std::string>* problems = nullptr);
    // Parse of the resource; everything empty when it is missing.
    static OptionSettings Load(const std::string& path = std::string(kResourcePath));

    static bool IsHttpsUrl(std::string_view url);
    static bool IsValidAchievementId(std::string_view id);
};

} // namespace game
