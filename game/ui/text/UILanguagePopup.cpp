/*
 * Lets the player pick the interface language and marks the current one. ChangeLanguage asks
 * LateFiles for the language's font and switches the string bag only in the callback, with
 * m_pending telling which tap is still wanted; UpdateBackgrounds then repaints the buttons from
 * the bag's language. Visibility is the object's active state, so showing and hiding run OnEnable
 * and OnDisable with their sound.
 */
#include "game/ui/text/UILanguagePopup.h"

#include "engine/core/GameObject.h"
#include "engine/resources/LateFiles.h"
#include "game/data/LogicDataManager.h"
#include "game/sound/SoundEffect.h"
#include "game/ui/text/FontSlots.h"
#include "game/ui/widgets/UIToastMessage.h"

namespace game {

void UILanguagePopup::Start() {
    UpdateBackgrounds();
}

void UILanguagePopup::OnEnable() {
    SoundEffect::Play(AudioClipType::open);
    UpdateBackgrounds();
}

void UILanguagePopup::OnDisable() {
    SoundEffect::Play(AudioClipType::open);
}

bool UILanguagePopup::IsOpen() const {
    return gameObject().activeInHierarchy();
}

void UILanguagePopup::Show() {
    gameObject().SetActive(true);
}

void UILanguagePopup::ChangeLanguage(SupportLanguage language) {
    SoundEffect::Play(AudioClipType::touch);
    StringBagStorage& bag = LogicDataManager::Instance()->StringBag();
    if (language == bag.CurrentLanguage()) {
        return;
    }
    // A font that is fetched when needed (the browser's) comes first; the last tap wins. Without
    // a network the language stays and a toast says why.
    m_pending = language;
    // The callback may run after the popup is gone, so it holds a Ref and checks it first.
    const engine::Ref<UILanguagePopup> self(this);
    engine::LateFiles::Need(FontSlots::Instance()->FontFor(language), [self, language](bool fetched) {
        UILanguagePopup* popup = self.Get();
        // Tap Korean, then Japanese, before either font arrives: m_pending is Japanese, so the
        // Korean callback leaves without switching.
        if (popup == nullptr || popup->m_pending != language) {
            return;
        }
        popup->m_pending = SupportLanguage::kInvalid;
        StringBagStorage& strings = LogicDataManager::Instance()->StringBag();
        if (!fetched) {
            UIToastMessage::Instance()->ShowMessage(strings.GetString(kOfflineKey));
            return;
        }
        strings.ChangeLanguage(language);
        popup->UpdateBackgrounds();
    });
}

void UILanguagePopup::OnClickCloseButton() {
    SoundEffect::Play(AudioClipType::touch);
    if (MainScreenPopup* options = optionPopup.Get()) {
        options->Show();
    }
    // Closing leaves m_pending as it is, so a fetch under way can still switch the language
    // afterwards.
    gameObject().SetActive(false);
}

engine::Image* UILanguagePopup::Background(SupportLanguage language) const {
    const std::size_t index = LogicDataManager::Instance()->Languages().IndexOf(language);
    return index < backgrounds.size() ? backgrounds[index].Get() : nullptr;
}

void UILanguagePopup::UpdateBackgrounds() {
    LogicDataManager& data = *LogicDataManager::Instance();
    const SupportLanguage current = data.StringBag().CurrentLanguage();
    const std::vector<LanguageRow>& rows = data.Languages().Rows();
    // Stops at the shorter list, so a popup with fewer images than languages paints those it has.
    for (std::size_t i = 0; i < rows.size() && i < backgrounds.size(); ++i) {
        if (engine::Image* background = backgrounds[i].Get()) {
            const bool chosen = rows[i].language == current;
            background->SetSprite(chosen ? spriteEnableBackground : spriteDisableBackground);
            background->SetColor(chosen ? colorEnableBackground : colorDisableBackground);
        }
    }
}

} // namespace game
