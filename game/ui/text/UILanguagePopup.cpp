/*
 * Switches the string bag's language and keeps the button images in step with it. The popup stores
 * no copy of the choice: UpdateBackgrounds reads it from the bag at start, at each enabling and
 * after a change. Opening and closing only flip the object's active flag, so the open sound and
 * the repaint hang on OnEnable and OnDisable rather than on Show or the close button.
 */
#include "game/ui/text/UILanguagePopup.h"

#include "engine/core/GameObject.h"
#include "game/data/LogicDataManager.h"
#include "game/sound/SoundEffect.h"

namespace game {

// kInvalid shares the "en" result, so NameKey still forms a usable key for it.
std::string UILanguagePopup::LanguageCode(SupportLanguage language) {
    switch (language) {
    case SupportLanguage::kKorean:
        return "ko";
    case SupportLanguage::kJapanese:
        return "ja";
    case SupportLanguage::kChineseCn:
        return "sc";
    case SupportLanguage::kChineseTw:
        return "tc";
    case SupportLanguage::kEnglish:
    case SupportLanguage::kInvalid:
        break;
    }
    return "en";
}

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

// An inactive parent counts as closed too, even while the popup's own flag is set.
bool UILanguagePopup::IsOpen() const {
    return gameObject().activeInHierarchy();
}

void UILanguagePopup::Show() {
    gameObject().SetActive(true);
}

void UILanguagePopup::ChangeLanguage(SupportLanguage language) {
    SoundEffect::Play(AudioClipType::touch);
    StringBagStorage& bag = LogicDataManager::Instance()->StringBag();
    // Tapping the current language gives the touch sound but leaves the bag alone, so nothing is
    // reloaded or repainted.
    if (language == bag.CurrentLanguage()) {
        return;
    }
    bag.ChangeLanguage(language);
    UpdateBackgrounds();
}

void UILanguagePopup::OnClickCloseButton() {
    SoundEffect::Play(AudioClipType::touch);
    if (MainScreenPopup* options = optionPopup.Get()) {
        options->Show();
    }
    // Comes last and triggers OnDisable, so closing plays the touch sound first and the open sound
    // after it.
    gameObject().SetActive(false);
}

engine::Image* UILanguagePopup::Background(SupportLanguage language) const {
    switch (language) {
    case SupportLanguage::kEnglish:
        return background_en.Get();
    case SupportLanguage::kKorean:
        return background_ko.Get();
    case SupportLanguage::kJapanese:
        return background_ja.Get();
    case SupportLanguage::kChineseCn:
        return background_sc.Get();
    case SupportLanguage::kChineseTw:
        return background_tc.Get();
    case SupportLanguage::kInvalid:
        break;
    }
    return nullptr;
}

void UILanguagePopup::UpdateBackgrounds() {
    const SupportLanguage current = LogicDataManager::Instance()->StringBag().CurrentLanguage();
    for (SupportLanguage language : kLanguages) {
        if (engine::Image* background = Background(language)) {
            const bool chosen = language == current;
            background->SetSprite(chosen ? spriteEnableBackground : spriteDisableBackground);
            background->SetColor(chosen ? colorEnableBackground : colorDisableBackground);
        }
    }
}

} // namespace game
