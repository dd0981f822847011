#pragma once
// MainScreenBuilder — builds the "Game" scene's interface in code for a 750 × 1334 portrait
// reference: the main canvas (menu layout, stage layout, clear and fail panels, alert and quit
// popups, logo overlay, a slot for the other folders' popups), the toast and the busy indicator on
// canvases of their own, and the UIMain that drives them. Texts show the string-bag texts of their
// keys. The pen (TumbleAnimalSystem) must exist first: UIMain plugs into it when it wakes.
//
// The names the tutorial, the bot, the tour and the tests look for are in ObjectNames.
#include "engine/core/GameObject.h"
#include "engine/core/Vector2.h"
#include "engine/render/Camera.h"
#include "engine/ui/Canvas.h"

namespace game {

class UIAlertPopup;
class UIClear;
class UIFail;
class UIIndicator;
class UIMain;
class UIQuitGamePopup;
class UIToastMessage;

class MainScreenBuilder {
public:
    static constexpr engine::Vector2 kReferenceSize{750.0f, 1334.0f};
    // Side of the logo picture, in reference units: the logo scene's and the overlay's.
    static constexpr float kLogoSize = 520.0f;

    struct Screen {
        UIMain* uiMain = nullptr;
        engine::Canvas* canvas = nullptr;
        UIClear* clear = nullptr;
        UIFail* fail = nullptr;
        UIAlertPopup* alert = nullptr;
        UIQuitGamePopup* quit = nullptr;
        // The one toast and indicator (a scene reload keeps the first ones).
        UIToastMessage* toast = nullptr;
        UIIndicator* indicator = nullptr;
        // Where the options, language, collection, new-pet, upgrade and reset popups go; it
        // draws above the layouts and below the alert and quit popups.
        engine::GameObject* popupSlot = nullptr;
    };

    MainScreenBuilder() = delete;

    // Builds the interface; worldCamera is the pen camera whose colour and zoom UIMain sets. Also
    // installs the on-screen ad feedback (indicator and toast).
    // debug: with the runtime-hierarchy button and panel (development builds only).
    static Screen Build(engine::Camera& worldCamera, bool debug = false);
};

} // namespace game
