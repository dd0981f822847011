#include "game/ui/text/LocalizedText.h"

#include "game/data/LogicDataManager.h"

namespace game {

void LocalizedText::Awake() {
    if (!text) {
        text = GetComponent<engine::Text>();
    }
}

void LocalizedText::OnEnable() {
    // Refresh first: it makes the string bag, whose first load raises LanguageChanged.
    Refresh();
    m_token = StringBagStorage::LanguageChanged.Subscribe([this](SupportLanguage) { Refresh(); });
}

void LocalizedText::OnDisable() {
    StringBagStorage::LanguageChanged.Unsubscribe(m_token);
    m_token = 0;
}

void LocalizedText::Refresh() {
    if (engine::Text* label = text.Get(); label && !LocalizationKey.empty()) {
        label->SetText(LogicDataManager::Instance()->StringBag().GetString(LocalizationKey));
    }
}

} // namespace game
