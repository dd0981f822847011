/*
 * Applies the font FontSlots picks for the current language to one text, and again at each
 * LanguageChanged while enabled.
 */
#include "game/ui/text/FontChanger.h"

#include "engine/core/GameObject.h"
#include "game/data/LogicDataManager.h"
#include "game/ui/text/FontSlots.h"

namespace game {

void FontChanger::SetDefaultFontFile() {
    // Only fills the slots and raises no event: texts already on screen keep their font until
    // their next Apply.
    FontSlots::Instance()->SetFonts(std::string(FontSlots::kEnglishFont), std::string(FontSlots::kOtherFont));
}

FontChanger* FontChanger::Bind(engine::Text& target) {
    auto* changer = target.gameObject().AddComponent<FontChanger>();
    changer->text = &target;
    changer->Apply(LogicDataManager::Instance()->StringBag().CurrentLanguage());
    return changer;
}

void FontChanger::Awake() {
    if (!text) {
        text = GetComponent<engine::Text>();
    }
}

void FontChanger::OnEnable() {
    // The string bag first: making it raises LanguageChanged before we listen.
    Apply(LogicDataManager::Instance()->StringBag().CurrentLanguage());
    m_token =
        StringBagStorage::LanguageChanged.Subscribe([this](SupportLanguage language) { Apply(language); });
}

void FontChanger::OnDisable() {
    // The handler captures this, so it must not outlive the enabled state.
    StringBagStorage::LanguageChanged.Unsubscribe(m_token);
    m_token = 0;
}

void FontChanger::Apply(SupportLanguage language) {
    if (engine::Text* label = text.Get()) {
        label->SetFont(FontSlots::Instance()->FontFor(language));
    }
}

} // namespace game
