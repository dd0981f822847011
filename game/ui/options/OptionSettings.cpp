#include "game/ui/options/OptionSettings.h"

#include <algorithm>
#include <cctype>

#include "engine/core/Log.h"
#include "engine/resources/Resources.h"

namespace game {
namespace {

std::string_view Trim(std::string_view text) {
    const auto first = text.find_first_not_of(" \t\r");
    if (first == std::string_view::npos) {
        return {};
    }
    const auto last = text.find_last_not_of(" \t\r");
    return text.substr(first, last - first + 1);
}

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
    if (url.size() <= kScheme.size() || url.substr(0, kScheme.size()) != kScheme) {
        return false;
    }
    // No blanks or control characters: the address goes to the desktop's URL handler as is.
    return std::none_of(url.begin(), url.end(), [](char c) {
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
    int lineNumber = 0;
    auto problem = [&](const std::string& what) {
        std::string message = "OptionSettings line " + std::to_string(lineNumber) + " >>> " + what;
        engine::Log::Warning(message);
        if (problems != nullptr) {
            problems->push_back(message);
        }
    };
    while (!text.empty()) {
        ++lineNumber;
        const auto newline = text.find('\n');
        const std::string_view line = Trim(text.substr(0, newline));
        text = newline == std::string_view::npos ? std::string_view() : text.substr(newline + 1);
        if (line.empty() || line.front() == '#') {
            continue;
        }
        const auto equals = line.find('=');
        if (equals == std::string_view::npos) {
            problem("no '=' in \"" + std::string(line) + "\"");
            continue;
        }
        const std::string key(Trim(line.substr(0, equals)));
        const std::string value(Trim(line.substr(equals + 1)));
        std::string* page = key == "terms_ko"     ? &settings.termsKo
                            : key == "terms_ja"   ? &settings.termsJa
                            : key == "terms"      ? &settings.terms
                            : key == "privacy_ko" ? &settings.privacyKo
                            : key == "privacy_ja" ? &settings.privacyJa
                            : key == "privacy"    ? &settings.privacy
                            : key == "moregames"  ? &settings.moreGames
                                                  : nullptr;
        std::string* achievement = nullptr;
        for (std::size_t i = 0; i < kAchievementLevels.size(); ++i) {
            if (key == "achievement_level_" + std::to_string(kAchievementLevels[i])) {
                achievement = &settings.achievementIds[i];
            }
        }
        if (page != nullptr) {
            if (!value.empty() && !IsHttpsUrl(value)) {
                problem(key + " is not an https address: \"" + value + "\"");
                continue;
            }
            *page = value;
        } else if (achievement != nullptr) {
            if (!value.empty() && !IsValidAchievementId(value)) {
                problem(key + " is not an 18-character identifier: \"" + value + "\"");
                continue;
            }
            *achievement = value;
        } else if (key == "version") {
            settings.version = value;
        } else {
            problem("unknown key \"" + key + "\"");
        }
    }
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
