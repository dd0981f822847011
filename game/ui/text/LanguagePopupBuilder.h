#pragma once
// LanguagePopupBuilder — lays out the language popup on a canvas: a dim that swallows taps, a
// card with the title, one button per language (each named in its own script and font) and a
// close button. The popup starts hidden; Show() opens it.
#include <string>

#include "engine/core/GameObject.h"

namespace game {

class UILanguagePopup;

class LanguagePopupBuilder {
public:
    LanguagePopupBuilder() = delete;

    static constexpr const char* kRootName = "UILanguagePopup";
    static constexpr const char* kCloseButtonName = "Button Language Close";
    // Name of a language's button object by its sheet code: "Button Language en".
    static std::string ButtonName(const std::string& code);

    // Builds the popup under parent (a canvas or an element of one), hidden.
    static UILanguagePopup* Build(engine::GameObject& parent);
    // Builds it and opens it at once.
    static UILanguagePopup* BuildAndShow(engine::GameObject& parent);
};

} // namespace game
