#pragma once
// UIResetPopup — offers a reset (rebirth): previews the reward model the next reset earns, asks
// for confirmation in the alert popup, then plays the reset behind the full-screen transition so
// that the pen is rebuilt while the screen is covered. Opening and closing play the "open" sound.
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "game/ui/main/MainScreenPopup.h"

namespace game {

class ResetRewardModels;
class UIMain;
class UIResetEffect;

class UIResetPopup : public engine::Component, public MainScreenPopup {
public:
    engine::Ref<UIMain> uiMain;
    // The preview row (not the world row, which is uiMain's).
    engine::Ref<ResetRewardModels> resetRewardModels;
    engine::Ref<UIResetEffect> resetEffect;
    // What the preview says: the next trophy, or (every trophy earned, no model to preview) that
    // the player has them all, with a star in the empty plate. Optional.
    engine::Ref<engine::GameObject> nextRewardCaption;
    engine::Ref<engine::GameObject> allRewardsCaption;
    engine::Ref<engine::GameObject> allRewardsMark;

    void OnEnable() override;
    void OnDisable() override;

    bool IsOpen() const override;
    // Previews the next reward and opens the popup.
    void Show() override;
    // The back key closes it.
    void OnBackKey() override { OnClickCloseButton(); }
    // Closes the popup and asks in the alert popup; its first button resets.
    void OnClickResetButton();
    void OnClickCloseButton();

    // The reset: the profile part and the main screen's refresh run while the screen is covered;
    // the new reward model shows up with its effect while it uncovers. Ignored while one runs.
    void PlayReset();
    bool IsResetting() const { return m_resetting; }

private:
    void Covered();

    bool m_resetting = false;
};

} // namespace game
