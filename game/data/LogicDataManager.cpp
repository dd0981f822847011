/*
 * Builds the string bag on first use; initializing drops any earlier bag first, so its tables are
 * loaded afresh.
 */
#include "game/data/LogicDataManager.h"

namespace game {

void LogicDataManager::Initialize() {
    m_stringBagStorage.reset();
    StringBag();
}

StringBagStorage& LogicDataManager::StringBag() {
    if (!m_stringBagStorage) {
        m_stringBagStorage = std::make_unique<StringBagStorage>(m_databasePath, false);
        m_stringBagStorage->LoadInitialLanguage();
    }
    return *m_stringBagStorage;
}

} // namespace game
