#pragma once
// UILanguagePopup — the interface languages, one button each in the order of the language table.
// Tapping one switches the string bag (and with it the bound texts and fonts); the chosen
// language's button shows the enabled background.
// Opening and closing play the "open" sound; closing returns to the options popup. A language
// whose font is fetched when needed switches once the font is here, or stays with a toast.
#include <string>
#include <vector>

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
    // The popup shown again when this one closes; none: closing only hides this one.
    PlugRef<MainScreenPopup> optionPopup;
    // The button backgrounds, one per row of the language table and in its order.
    std::vector<engine::Ref<engine::Image>> backgrounds;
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

    // What the toast says when a language's font cannot be fetched (no network).
    static constexpr const char* kOfflineKey = "ui.language.offline";

    // Bound to the language buttons. A language whose font is still to be fetched switches once it is.
    void ChangeLanguage(SupportLanguage language);
    void OnClickCloseButton();

    // Sets every background to the enabled or disabled look by the current string-bag language.
    void UpdateBackgrounds();
    // The background of a language's button; null for a language the table does not have.
    engine::Image* Background(SupportLanguage language) const;

private:
    SupportLanguage m_pending = SupportLanguage::kInvalid; // waiting for its font
};

} // namespace game
