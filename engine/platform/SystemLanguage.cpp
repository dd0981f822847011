/*
 * Works out the language and region from a POSIX or BCP 47 style locale name. EnvironmentLocale
 * supplies the name, Subtags cuts it into parts, and ParseSystemLanguage and ParseLocaleCountry
 * interpret them; Chinese uses both, since the region can decide the script. The functions keep no
 * state, so a change in the environment shows at the next call.
 */
#include "engine/platform/SystemLanguage.h"

#include <cctype>
#include <cstdlib>
#include <vector>

namespace engine {
namespace {

std::string Lower(std::string_view text) {
    std::string out(text);
    for (char& c : out) {
        // The cast matters: tolower is undefined for negative values, which a plain char can hold
        // for non-ASCII bytes.
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    }
    return out;
}

// "zh_Hant_TW.UTF-8@x" → {"zh", "Hant", "TW"}: the part before the codeset and modifier, split at '_' and
// '-'.
std::vector<std::string> Subtags(std::string_view locale) {
    const std::size_t end = locale.find_first_of(".@");
    locale = locale.substr(0, end);
    std::vector<std::string> parts;
    std::size_t start = 0;
    // The <= lets an empty locale yield one empty part, so parts.front() in ParseSystemLanguage
    // has something to return. "en_" likewise gives "en" and an empty part.
    while (start <= locale.size()) {
        const std::size_t next = locale.find_first_of("_-", start);
        const std::size_t stop = next == std::string_view::npos ? locale.size() : next;
        parts.emplace_back(locale.substr(start, stop - start));
        if (next == std::string_view::npos) {
            break;
        }
        start = next + 1;
    }
    return parts;
}

bool IsAlpha(const std::string& s) {
    for (char c : s) {
        if (!std::isalpha(static_cast<unsigned char>(c))) {
            return false;
        }
    }
    return !s.empty();
}

// Two letters such as "KR", or three digits such as "419" in "es-419". A four-letter script like
// "Hant" does not match and is passed over.
bool IsRegion(const std::string& s) {
    if (s.size() == 2) {
        return IsAlpha(s);
    }
    return s.size() == 3 && std::isdigit(static_cast<unsigned char>(s[0])) &&
           std::isdigit(static_cast<unsigned char>(s[1])) && std::isdigit(static_cast<unsigned char>(s[2]));
}

} // namespace

SystemLanguage ParseSystemLanguage(std::string_view locale) {
    const std::vector<std::string> parts = Subtags(locale);
    const std::string language = Lower(parts.front());
    // "C.UTF-8", "POSIX" and an unset locale name no language, so they fall back to English rather
    // than Unknown.
    if (language.empty() || language == "c" || language == "posix") {
        return SystemLanguage::English;
    }
    struct Entry {
        const char* code;
        SystemLanguage language;
    };
    static constexpr Entry kLanguages[] = {
        {"en", SystemLanguage::English}, {"ko", SystemLanguage::Korean},     {"ja", SystemLanguage::Japanese},
        {"fr", SystemLanguage::French},  {"de", SystemLanguage::German},     {"es", SystemLanguage::Spanish},
        {"it", SystemLanguage::Italian}, {"pt", SystemLanguage::Portuguese}, {"ru", SystemLanguage::Russian},
    };
    for (const Entry& entry : kLanguages) {
        if (language == entry.code) {
            return entry.language;
        }
    }
    // A language outside the table, such as "nl_NL", is Unknown.
    if (language != "zh") {
        return SystemLanguage::Unknown;
    }
    // The script decides when given; else the regions that write Traditional characters.
    for (std::size_t i = 1; i < parts.size(); ++i) {
        const std::string part = Lower(parts[i]);
        if (part == "hant") {
            return SystemLanguage::ChineseTraditional;
        }
        if (part == "hans") {
            return SystemLanguage::ChineseSimplified;
        }
    }
    // Reached only without a script part: "zh_HK" is Traditional, "zh-Hans-HK" was already settled
    // as Simplified, and plain "zh" ends as Simplified.
    const std::string region = ParseLocaleCountry(locale);
    if (region == "TW" || region == "HK" || region == "MO") {
        return SystemLanguage::ChineseTraditional;
    }
    return SystemLanguage::ChineseSimplified;
}

std::string ParseLocaleCountry(std::string_view locale) {
    const std::vector<std::string> parts = Subtags(locale);
    // Starts after the language, because a two-letter code like "ko" would itself pass as a
    // region. The first match wins.
    for (std::size_t i = 1; i < parts.size(); ++i) {
        if (IsRegion(parts[i])) {
            std::string region = parts[i];
            for (char& c : region) {
                c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
            }
            return region;
        }
    }
    return {};
}

std::string EnvironmentLocale() {
    // The POSIX order of precedence. An empty variable counts as unset, so an empty LC_ALL still
    // lets LANG decide.
    for (const char* name : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
        const char* value = std::getenv(name);
        if (value != nullptr && *value != '\0') {
            return value;
        }
    }
    return {};
}

const char* LanguageName(SystemLanguage language) {
    // There is no default case, so compilers can warn when a new enumerator is not handled; the
    // return after the switch covers values outside the enum.
    switch (language) {
    case SystemLanguage::Unknown:
        return "Unknown";
    case SystemLanguage::English:
        return "English";
    case SystemLanguage::Korean:
        return "Korean";
    case SystemLanguage::Japanese:
        return "Japanese";
    case SystemLanguage::Chinese:
        return "Chinese";
    case SystemLanguage::ChineseSimplified:
        return "ChineseSimplified";
    case SystemLanguage::ChineseTraditional:
        return "ChineseTraditional";
    case SystemLanguage::French:
        return "French";
    case SystemLanguage::German:
        return "German";
    case SystemLanguage::Spanish:
        return "Spanish";
    case SystemLanguage::Italian:
        return "Italian";
    case SystemLanguage::Portuguese:
        return "Portuguese";
    case SystemLanguage::Russian:
        return "Russian";
    }
    return "Unknown";
}

} // namespace engine
