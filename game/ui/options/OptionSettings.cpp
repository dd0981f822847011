/*
 * Turns the options text into an OptionSettings and answers lookups by language and by player
 * level. Load fetches the resource and passes its text to Parse, which checks each entry before
 * storing it, so a rejected entry leaves its field untouched. An empty string stands for "not
 * configured" throughout and passes the checks. The lookups return references into the object,
 * which therefore has to outlive them.
 */
#include "game/ui/options/OptionSettings.h"

#include <algorithm>
#include <cctype>

#include "engine/core/Log.h"
#include "engine/resources/Resources.h"
#include "game/data/SettingsText.h"

namespace game {
namespace {

// Returns one of its own arguments by reference, so callers must pass strings that live on, as the
// members below do.
const std::string& ByLanguage(SupportLanguage language, const std::string& ko, const std::string& ja,
                              const std::string& other) {
    switch (language) {
    case SupportLanguage::kKorean:
        return ko;
    case SupportLanguage::kJapanese:
        return ja;
    default:
        return other;
    }
}

} // namespace

const std::string& OptionSettings::TermsUrl(SupportLanguage language) const {
    return ByLanguage(language, termsKo, termsJa, terms);
}

const std::string& OptionSettings::PrivacyUrl(SupportLanguage language) const {
    return ByLanguage(language, privacyKo, privacyJa, privacy);
}

// Only an exact level matches: 10 gives the third identifier, 12 gives the empty string. That
// string is static so the returned reference stays valid.
const std::string& OptionSettings::AchievementId(int level) const {
    static const std::string kNone;
    for (std::size_t i = 0; i < kAchievementLevels.size(); ++i) {
        if (kAchievementLevels[i] == level) {
            return achievementIds[i];
        }
    }
    return kNone;
}

bool OptionSettings::IsHttpsUrl(std::string_view url) {
    constexpr std::string_view kScheme = "https://";
    // The scheme alone, 8 characters, is too short to pass, and the comparison is case-sensitive.
    if (url.size() <= kScheme.size() || url.substr(0, kScheme.size()) != kScheme) {
        return false;
    }
    // No blanks or control characters: the address goes to the desktop's URL handler as is.
    return std::none_of(url.begin(), url.end(), [](char c) {
        // Where char is signed, bytes from 0x80 up would be negative and count as control
        // characters without this cast.
        const auto u = static_cast<unsigned char>(c);
        return u <= 0x20 || u == 0x7f;
    });
}

bool OptionSettings::IsValidAchievementId(std::string_view id) {
    return id.size() == kAchievementIdLength && std::all_of(id.begin(), id.end(), [](char c) {
               return std::isalnum(static_cast<unsigned char>(c)) != 0 || c == '_' || c == '-';
           });
}

OptionSettings OptionSettings::Parse(std::string_view text, std::vector<std::string>* problems) {
    OptionSettings settings;
    SettingsText::Read(
        text, "OptionSettings", problems,
        [&](const std::string& key, const std::string& value, const SettingsText::Problem& problem) {
            // Points at the field the key belongs to, so one check and one assignment serve all
            // eight addresses.
            std::string* page = key == "terms_ko"     ? &settings.termsKo
                                : key == "terms_ja"   ? &settings.termsJa
                                : key == "terms"      ? &settings.terms
                                : key == "privacy_ko" ? &settings.privacyKo
                                : key == "privacy_ja" ? &settings.privacyJa
                                : key == "privacy"    ? &settings.privacy
                                : key == "moregames"  ? &settings.moreGames
                                : key == "rating_web" ? &settings.webRating
                                                      : nullptr;
            std::string* achievement = nullptr;
            for (std::size_t i = 0; i < kAchievementLevels.size(); ++i) {
                // The key carries the level, not the index: "achievement_level_30" selects entry
                // 3.
                if (key == "achievement_level_" + std::to_string(kAchievementLevels[i])) {
                    achievement = &settings.achievementIds[i];
                }
            }
            if (page != nullptr) {
                // An empty value skips the check and clears the field.
                if (!value.empty() && !IsHttpsUrl(value)) {
                    problem(key + " is not an https address: \"" + value + "\"");
                    return;
                }
                *page = value;
            } else if (achievement != nullptr) {
                if (!value.empty() && !IsValidAchievementId(value)) {
                    problem(key + " is not an 18-character identifier: \"" + value + "\"");
                    return;
                }
                *achievement = value;
            } else if (key == "version") {
                settings.version = value;
            } else {
                problem("unknown key \"" + key + "\"");
            }
        });
    return settings;
}

OptionSettings OptionSettings::Load(const std::string& path) {
    const auto text = engine::Resources::LoadText(path);
    if (!text) {
        return OptionSettings{};
    }
    return Parse(*text);
}

} // namespace game
