#pragma once
// LocalizationSheet — texts of the comma-separated sheets in the "Localization" resource folder,
// one column per language code (the sheet codes of the language table). Its language follows the
// device language and never the player's choice. Read once per run.
#include "engine/platform/Device.h"
#include "game/data/LanguageTable.h"
#include "game/data/SheetParser.h"

#include <map>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace game {

class LocalizationSheet {
public:
    // language code → key → text
    using Texts = std::map<std::string, std::map<std::string, std::string>>;

    static constexpr std::string_view kFolder = "Localization";

    // The languages (which must outlive the sheet) give the codes of the device languages; the
    // base language's column is the one to fall back to.
    explicit LocalizationSheet(const LanguageTable& languages = LanguageTable::Shipped())
        : m_languages(&languages), m_currentLanguage(languages.Base().sheetCode) {}

    // Reads every sheet of the resource folder, then takes the device language. Does nothing
    // when some language is loaded already.
    void Read(const std::string& path);

    // Adds one sheet's texts. A key that a language already has keeps its first text; that and
    // every other fault of the data is logged with the sheet's name and line. Returns the faults.
    std::vector<SheetProblem> AddSheet(std::string_view sheetName, std::string_view text);
    // Adds a parsed sheet to texts without logging; the first text of a key wins. Returns the
    // sheet's faults and the keys defined twice.
    static std::vector<SheetProblem> Merge(Texts& texts, ParsedSheet sheet);

    // Picks the language code of a device language.
    void ChooseLanguage(engine::SystemLanguage language) { m_currentLanguage = LanguageCode(language); }
    std::string LanguageCode(engine::SystemLanguage language) const {
        return m_languages->ForDevice(language).sheetCode;
    }
    // The column used when the sheets lack the current language ("en").
    const std::string& FallbackLanguage() const { return m_languages->Base().sheetCode; }

    // The text of key in the current language, or the empty text when there is none. Reads the
    // sheets first if nothing is loaded; falls back to the base language's column ("en") when the
    // sheets lack the language.
    std::string Localize(const std::string& key);
    // The same with "{0}", "{1}", … filled by args.
    std::string Localize(const std::string& key, std::span<const std::string> args);

    bool HasLanguages() const { return !m_texts.empty(); }
    const std::string& CurrentLanguage() const { return m_currentLanguage; }
    const Texts& AllTexts() const { return m_texts; }

private:
    const LanguageTable* m_languages;
    Texts m_texts;
    std::string m_currentLanguage;
};

} // namespace game
