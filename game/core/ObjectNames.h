#pragma once
// ObjectNames — names of the interface objects that code looks up by name: the tutorial points at
// them, the play bot, the screen tour and the browser probe press them, tests tap them. The
// builders name the objects with the same constants, so a renamed button is one edit here.
namespace game {

class ObjectNames {
public:
    ObjectNames() = delete;

    // Menu.
    static constexpr const char* kPlayButton = "PlayButton";
    static constexpr const char* kPurchaseButton = "Button Purchase";
    static constexpr const char* kSpeedButton = "Button Speed";
    static constexpr const char* kAutoButton = "Button Auto";
    static constexpr const char* kUpgradeButton = "Button Upgrade";
    static constexpr const char* kAdAnimalButton = "Button AD Animal";
    static constexpr const char* kCollectionButton = "Button Collection";
    static constexpr const char* kResetButton = "Button Reset";
    static constexpr const char* kOptionsButton = "Button Options";
    // Stage, clear and fail panels.
    static constexpr const char* kHintButton = "Button Hint";
    static constexpr const char* kHintAdButton = "Button Hint AD";
    static constexpr const char* kNextButton = "Button Next";
    static constexpr const char* kHomeButton = "Button Home";
    static constexpr const char* kContinueButton = "Button Continue";
    static constexpr const char* kGiveUpButton = "Button GiveUp";
    // Alert and quit popups.
    static constexpr const char* kCancelButton = "Button Cancel";
    static constexpr const char* kQuitCloseButton = "Button Close";
    // Moving progress (options).
    static constexpr const char* kMoveProgressButton = "Button Move Progress";
    static constexpr const char* kCopyCodeButton = "Button Copy Code";
    static constexpr const char* kEnterCodeButton = "Button Enter Code";
    // Where the other folders' popups are put.
    static constexpr const char* kPopupSlot = "Popups";
};

} // namespace game
