#pragma once
// LanguageRow — everything the game spells about one interface language, in one record. A
// language is added by adding its row to LanguageTable and its data (bag file, sheet column,
// the font of its region); nothing else spells languages.
#include <string>
#include <vector>

#include "engine/platform/SystemLanguage.h"
#include "game/data/SupportLanguage.h"

namespace game {

struct LanguageRow {
    SupportLanguage language = SupportLanguage::kInvalid; // stored under "StringBagLanguage"
    std::string bagSuffix;                                // "kr": the string bag "StringBag_kr"
    std::string sheetCode;  // "ko": its column in the sheets, --lang, the popup's button names
    std::string fontRegion; // "KR": the Noto Sans CJK region of its font; empty: the Latin font
    std::vector<engine::SystemLanguage> deviceLanguages; // device languages that choose it
    std::string pageTag;                                 // "ko": the web page's lang (BCP 47)

    // Key of the language's own name ("ui.language.ko"), shown in the language popup.
    std::string NameKey() const { return "ui.language." + sheetCode; }
    // The string bag's file name ("StringBag_kr").
    std::string BagFileName() const { return "StringBag_" + bagSuffix; }
};

} // namespace game
