#pragma once
// UIMainTutorial — what the main screen reads from and reports to the tutorial. The tutorial plugs
// itself in with UIMain::SetTutorial; without one the screen acts as if no tutorial were running.
#include <functional>
#include <string>

namespace game {

class UIMainTutorial {
public:
    virtual ~UIMainTutorial() = default;

    // A tutorial is in progress / its merge (3D) step runs.
    virtual bool IsTutorial() const = 0;
    virtual bool Is3DTutorial() const = 0;
    // Runs start unless the step under flagKey was started before; stores the flag first.
    virtual void CheckAndStartTutorial(const std::string& flagKey, std::function<void()> start) = 0;
    // The step that points at the play button ("tutorial_purchasepet").
    virtual void StartPurchasePetButtonTutorial() = 0;
    // The step that points at the ad-pet button ("tutorial_purchasepets").
    virtual void StartPurchasePetsButtonTutorial() = 0;
    // Shows or hides the 2D overlay.
    virtual void DisplayTutorial(bool display, bool useBackground) = 0;
    // Ends the running tutorial: no step, not running, no 3D step.
    virtual void StopTutorial() = 0;
    // Reports.
    virtual void OnClickPlay() = 0;
    virtual void PurchasePetButtonClicked() = 0;
    virtual void X2ButtonClicked() = 0;
    virtual void UpgradeButtonClicked() = 0;
};

} // namespace game
