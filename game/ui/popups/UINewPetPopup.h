#pragma once
// UINewPetPopup — announces a pet kind the player owns for the first time: the kind's interface
// model and its name. Opened through the main screen's popup queue; closed by its button or the
// back key. Closing changes the pen's background colour and, for one configured kind, asks for a
// store rating.
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/ui/Text.h"
#include "game/ui/main/MainScreenNewPetPopup.h"

namespace game {

class UIMain;

class UINewPetPopup : public engine::Component, public MainScreenNewPetPopup {
public:
    // Layout references.
    engine::Ref<engine::GameObject> parent; // anchor of the model
    engine::Ref<engine::Text> textName;
    engine::Ref<UIMain> uiMain;
    // The line under the name: a new friend, or (for a kind already met in stages that the
    // purchase button now buys) the new purchase kind. Optional; exactly one is shown.
    engine::Ref<engine::GameObject> messageNewFriend;
    engine::Ref<engine::GameObject> messageNewPurchase;

    // The kind shown (1-based) and the model copy now shown.
    int currentId = 0;
    engine::Ref<engine::GameObject> beforeAnimalObject;

    // Fills the popup with kind id and opens it.
    void ShowNewAnimal(int id) override;
    // Whether kind id is one the player already met (unlocked by stage clears) that the purchase
    // button now buys: then it is news of the purchase, not of a new friend.
    static bool IsNewPurchaseKind(int id);
    void OnClickCloseButton();
    // Removes the model copy if there is one.
    void DestroyBeforeObject();

    void OnEnable() override;
    void OnDisable() override;

    // MainScreenPopup.
    bool IsOpen() const override;
    // Shows the current kind again.
    void Show() override { ShowNewAnimal(currentId); }
    void OnBackKey() override { OnClickCloseButton(); }
};

} // namespace game
