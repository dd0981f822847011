#pragma once
// UpgradePopupTutorial — what the upgrade popup reports to the tutorial's upgrade step. The
// tutorial plugs itself in with UIUpgradePopup::SetTutorial; without one nothing is reported.
namespace game {

class UpgradePopupTutorial {
public:
    virtual ~UpgradePopupTutorial() = default;

    // The popup has been on screen for a moment during a tutorial.
    virtual void UpgradePopupOpened() = 0;
    // The free upgrade of the tutorial was taken.
    virtual void UpgradePetButtonClicked() = 0;
};

} // namespace game
