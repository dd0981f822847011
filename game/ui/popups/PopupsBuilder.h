#pragma once
// PopupsBuilder — builds the new-pet, upgrade and collection popups into the main screen's popup
// slot, in the main screen's look, and plugs them into its UIMain. Each popup starts closed.
//
// Names the tests and the bot look for: "UINewPetPopup", "UIUpgradePopup", "UICollectionPopup",
// "Button NewPet Close", "Button Upgrade Video", "Button Upgrade Pet (Tutorial)" (the free one the
// tutorial's upgrade step lifts), "Button Upgrade Close",
// "Button Collection Close", "Collection Scroll", "Cell <k>".
#include "engine/core/GameObject.h"
#include "game/ui/main/MainScreenBuilder.h"

namespace game {

class UICollectionPopup;
class UINewPetPopup;
class UIUpgradePopup;

class PopupsBuilder {
public:
    struct Popups {
        UINewPetPopup* newPet = nullptr;
        UIUpgradePopup* upgrade = nullptr;
        UICollectionPopup* collection = nullptr;
    };

    PopupsBuilder() = delete;

    // Builds all three under screen.popupSlot and plugs them into screen.uiMain (once per screen:
    // it also makes the main screen hear of upgrades).
    static Popups Build(MainScreenBuilder::Screen& screen);

    // Each popup alone, under parent (closed), wired to uiMain.
    static UINewPetPopup* BuildNewPetPopup(engine::GameObject& parent, UIMain& uiMain);
    static UIUpgradePopup* BuildUpgradePopup(engine::GameObject& parent, UIMain& uiMain);
    static UICollectionPopup* BuildCollectionPopup(engine::GameObject& parent, UIMain& uiMain);
};

} // namespace game
