#pragma once
// LogicDataManager — owner of the loaded data tables: the string bag (the player's language) and
// the localization sheet (the device language), and of the language table both read. Created at
// start-up; lives for the whole run.
#include "game/core/ComponentSingleton.h"
#include "game/data/LanguageTable.h"
#include "game/data/LocalizationSheet.h"
#include "game/data/StringBagStorage.h"

#include <memory>
#include <string>
#include <string_view>

namespace game {

class LogicDataManager : public ComponentSingleton<LogicDataManager> {
public:
    // Resource folder of the tables.
    static constexpr std::string_view kDatabasePath = "LogicData/";

    // Makes and loads the string bag.
    void Initialize() override;

    // The string bag; made (and loaded) first when there is none. Every reader of string-bag
    // texts goes through here.
    StringBagStorage& StringBag();
    // The sheet texts; read by the start-up sequence (Read("Localization")).
    LocalizationSheet& Sheet() { return m_sheet; }

    // The interface languages: the bag, the sheet, the fonts and the language popup read them.
    const LanguageTable& Languages() const { return m_languages; }
    // Runs with other languages (a test's table): drops the bag and the sheet's texts, so both
    // are made again from the new table when next asked for.
    void SetLanguages(LanguageTable languages);

    const std::string& DatabasePath() const { return m_databasePath; }

private:
    std::string m_databasePath{kDatabasePath};
    LanguageTable m_languages{LanguageTable::Shipped()};
    std::unique_ptr<StringBagStorage> m_stringBagStorage;
    LocalizationSheet m_sheet{m_languages};
};

} // namespace game
