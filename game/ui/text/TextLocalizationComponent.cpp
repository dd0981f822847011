#include "game/ui/text/TextLocalizationComponent.h"

#include "game/data/LogicDataManager.h"
#include "game/data/TextFormat.h"

namespace game {

void TextLocalizationComponent::Awake() {
    if (!m_text) {
        m_text = GetComponent<engine::Text>();
    }
}

void TextLocalizationComponent::OnEnable() {
    Restart();
}

void TextLocalizationComponent::OnDisable() {
    StringBagStorage::LanguageChanged.Unsubscribe(m_token);
    m_token = 0;
    StopRoutine(kUpdateRoutine);
}

std::string TextLocalizationComponent::Compose() const {
    const StringBagStorage& bag = LogicDataManager::Instance()->StringBag();
    std::vector<std::string> texts;
    texts.reserve(m_keys.size());
    for (const std::string& key : m_keys) {
        texts.push_back(bag.GetString(key));
    }
    // No keys: a fixed message, not a format with missing places.
    return texts.empty() ? m_message : TextFormat::Format(m_message, texts);
}

void TextLocalizationComponent::Restart() {
    StopRoutine(kUpdateRoutine);
    StartRoutine(kUpdateRoutine, UpdateText());
}

engine::Routine TextLocalizationComponent::UpdateText() {
    // The data manager is made at start-up; a scene built before it waits for it.
    while (!LogicDataManager::HasInstance()) {
        co_await engine::NextFrame{};
    }
    // Listen only once the bag exists: its first load raises LanguageChanged while the manager
    // does not hold it yet, and a handler reading it then would make another.
    LogicDataManager::Instance()->StringBag();
    if (m_token == 0) {
        m_token = StringBagStorage::LanguageChanged.Subscribe([this](SupportLanguage) { Restart(); });
    }
    if (engine::Text* label = m_text.Get()) {
        label->SetText(Compose());
    }
}

} // namespace game
