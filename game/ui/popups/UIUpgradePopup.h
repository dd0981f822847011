#pragma once
// UIUpgradePopup — raises the purchase kind by one for a rewarded video (free during the
// tutorial), with the current and the next kind side by side. Raises CurrentPetChanged with the
// new kind; the main screen then rebuilds its button models and tops up the lower kinds. There is
// no next kind at the last kind, so the popup does not open there.
#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/routine/Routine.h"
#include "game/ui/main/MainScreenPopup.h"
#include "game/ui/main/PlugRef.h"
#include "game/ui/popups/UpgradePopupTutorial.h"

namespace game {

class UIMain;

class UIUpgradePopup : public engine::Component, public MainScreenPopup {
public:
    static constexpr const char* kAdPlacement = "upgrade";
    static constexpr const char* kOpenAnimationDoneRoutine = "OpenAnimationDoneRoutine";
    // Seconds after opening before the tutorial hears of the popup.
    static constexpr float kOpenAnimationSeconds = 0.5f;

    // Raised with the new purchase kind after every upgrade.
    static inline engine::Event<int> CurrentPetChanged;

    // Layout references.
    engine::Ref<engine::GameObject> parentCurrentPet;
    engine::Ref<engine::GameObject> parentNextPet;
    // Exactly one is shown: the free button during a tutorial, the video button otherwise.
    engine::Ref<engine::GameObject> objectTutorialButton;
    engine::Ref<engine::GameObject> objectDefaultButton;
    // Tells whether a tutorial runs.
    engine::Ref<UIMain> uiMain;

    // Plugs the tutorial's upgrade step in (lifetime: the object whose destruction unplugs it).
    void SetTutorial(UpgradePopupTutorial* tutorial, engine::Object* lifetime = nullptr) {
        m_tutorial.Set(tutorial, lifetime);
    }

    // Shows the current and the next kind and opens; nothing (logged) at the last kind.
    void ShowUpgrade();
    void SetTutorialMode(bool isTutorial);
    void OnClickUpgradeButton();
    void OnClickCloseButton();
    // The purchase kind + 1, stored; CurrentPetChanged; the popup closes.
    void Upgrade();

    void OnEnable() override;
    void OnDisable() override;

    // MainScreenPopup.
    bool IsOpen() const override;
    void Show() override { ShowUpgrade(); }
    void OnBackKey() override { OnClickCloseButton(); }

private:
    bool IsTutorial() const;
    engine::Routine OpenAnimationDoneRoutine();

    PlugRef<UpgradePopupTutorial> m_tutorial;
};

} // namespace game
