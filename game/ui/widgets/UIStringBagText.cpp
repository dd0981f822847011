#include "game/ui/widgets/UIStringBagText.h"

#include "game/data/LogicDataManager.h"

namespace game {

void UIStringBagText::Awake() {
    if (!text) {
        text = GetComponent<engine::Text>();
    }
}

void UIStringBagText::OnEnable() {
    // Refresh first: it makes the string bag, whose first load raises LanguageChanged.
    Refresh();
    m_token = StringBagStorage::LanguageChanged.Subscribe([this](SupportLanguage) { Refresh(); });
}

void UIStringBagText::OnDisable() {
    StringBagStorage::LanguageChanged.Unsubscribe(m_token);
    m_token = 0;
}

void UIStringBagText::Refresh() {
    if (engine::Text* label = text.Get()) {
        label->SetText(LogicDataManager::Instance()->StringBag().GetString(key));
    }
}

} // namespace game
