#pragma once
// UILanguagePopup — the five interface languages. Tapping one switches the string bag (and with
// it the bound texts and fonts); the chosen language's button shows the enabled background.
// Opening and closing play the "open" sound; closing returns to the options popup.
#include <array>
#include <string>

#include "engine/core/Color.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/ui/Image.h"
#include "game/data/SupportLanguage.h"
#include "game/ui/main/MainScreenPopup.h"
#include "game/ui/main/PlugRef.h"

namespace game {

class UILanguagePopup : public engine::Component, public MainScreenPopup {
public:
    // The languages in button order.
    static constexpr std::array<SupportLanguage, 5> kLanguages{
        SupportLanguage::kEnglish, SupportLanguage::kKorean, SupportLanguage::kJapanese,
        SupportLanguage::kChineseCn, SupportLanguage::kChineseTw};

    // The language's code in the layout and the sheets ("en", "ko", "ja", "sc", "tc").
    static std::string LanguageCode(SupportLanguage language);
    // Key of the language's own name ("ui.language.ja"). The popup draws each name in its own
    // language's font, whatever the interface language is.
    static std::string NameKey(SupportLanguage language) { return "ui.language." + LanguageCode(language); }

    // The popup shown again when this one closes; none: closing only hides this one.
    PlugRef<MainScreenPopup> optionPopup;
    engine::Ref<engine::Image> background_en;
    engine::Ref<engine::Image> background_ko;
    engine::Ref<engine::Image> background_ja;
    engine::Ref<engine::Image> background_sc;
    engine::Ref<engine::Image> background_tc;
    std::string spriteEnableBackground = "UI/language_pill_on";
    std::string spriteDisableBackground = "UI/language_pill_off";
    // Tints that go with the two sprites, so the choice shows with the procedural shapes too.
    engine::Color colorEnableBackground = engine::Color::White();
    engine::Color colorDisableBackground = engine::Color::White();

    void Start() override;
    void OnEnable() override;
    void OnDisable() override;

    bool IsOpen() const override;
    void Show() override;
    void OnBackKey() override { OnClickCloseButton(); }

    // Bound to the five buttons.
    void ChangeLanguage(SupportLanguage language);
    void OnClickCloseButton();

    // Sets every background to the enabled or disabled look by the current string-bag language.
    void UpdateBackgrounds();
    engine::Image* Background(SupportLanguage language) const;
};

} // namespace game
