#include "game/data/LogicDataManager.h"

namespace game {

void LogicDataManager::Initialize() {
    m_stringBagStorage.reset();
    StringBag();
}

StringBagStorage& LogicDataManager::StringBag() {
    if (!m_stringBagStorage) {
        m_stringBagStorage = std::make_unique<StringBagStorage>(m_databasePath, false, m_languages);
        // Bags and sheets share their keys: with no bag at all, a label reads the sheet's text in
        // the bag's language, or in English, rather than "String Bag Key Not Found".
        m_stringBagStorage->SetFallback([this](std::string_view key, SupportLanguage language) {
            m_sheet.Read(std::string(LocalizationSheet::kFolder));
            const LocalizationSheet::Texts& texts = m_sheet.AllTexts();
            for (const std::string& code :
                 {m_languages.RowOrBase(language).sheetCode, m_sheet.FallbackLanguage()}) {
                const auto column = texts.find(code);
                if (column == texts.end()) {
                    continue;
                }
                const auto text = column->second.find(std::string(key));
                if (text != column->second.end() && !text->second.empty()) {
                    return std::optional<std::string>(text->second);
                }
            }
            return std::optional<std::string>();
        });
        m_stringBagStorage->LoadInitialLanguage();
    }
    return *m_stringBagStorage;
}

void LogicDataManager::SetLanguages(LanguageTable languages) {
    m_stringBagStorage.reset();
    m_languages = std::move(languages);
    m_sheet = LocalizationSheet(m_languages);
}

} // namespace game
