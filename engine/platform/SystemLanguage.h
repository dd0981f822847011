#pragma once
// SystemLanguage — the language the device is set to, read from the POSIX locale
// (LC_ALL, then LC_MESSAGES, then LANG; the first one set and non-empty wins).
#include <string>
#include <string_view>

namespace engine {

enum class SystemLanguage {
    Unknown,
    English,
    Korean,
    Japanese,
    Chinese, // unspecified script; never produced by the locale parser (plain "zh" is Simplified)
    ChineseSimplified,
    ChineseTraditional,
    French,
    German,
    Spanish,
    Italian,
    Portuguese,
    Russian,
};

// The language of a locale name such as "ko_KR.UTF-8", "zh_TW", "zh-Hant-HK", "de". "C",
// "POSIX" and "" are English; a language we do not name is Unknown.
SystemLanguage ParseSystemLanguage(std::string_view locale);
// The region of a locale name in upper case ("ko_KR.UTF-8" → "KR", "zh-Hant-TW" → "TW"), or "".
std::string ParseLocaleCountry(std::string_view locale);
// The locale name the environment selects for messages, or "" when none is set.
std::string EnvironmentLocale();
// The enumerator's name: "Korean", "ChineseTraditional", ...
const char* LanguageName(SystemLanguage language);

} // namespace engine
