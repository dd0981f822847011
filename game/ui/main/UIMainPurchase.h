#pragma once
// UIMainPurchase — the purchase button of the main screen: charges that refill on a cooldown, the
// fill and the counter, the purchase and the double-summon booster's second pet, the button's pet
// model and the upgrade's reward moment on it.
#include "engine/core/Color.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/routine/Routine.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/ui/main/UIMainPart.h"
#include "game/ui/widgets/UIBurst.h"

namespace game {

// The purchase button's layout references, set by the scene builder.
struct UIMainPurchaseLayout {
    engine::Ref<engine::Image> imageFilledPurchaseAnimal;
    engine::Ref<engine::Text> textPurchaseAnimalCount;
    engine::Ref<engine::Text> textPurchaseAnimalFever;
    engine::Ref<engine::GameObject> parentPurchaseAnimalButton;
    // Hidden once the purchase kind is the last kind: there is nothing to upgrade to.
    engine::Ref<engine::GameObject> objectUpgradeButton;
    engine::Color colorDefaultButton = engine::Color::White();
    // Bursts over the button when an upgrade brings a new purchase kind; optional.
    engine::Ref<UIBurst> upgradeBurst;
};

class UIMainPurchase : public UIMainPart, private UIMainPurchaseLayout {
public:
    using Layout = UIMainPurchaseLayout;
    explicit UIMainPurchase(UIMain& screen) : UIMainPart(screen) {}

    void Bind(const Layout& layout) { static_cast<Layout&>(*this) = layout; }
    // What the button shows, for the screen's tests and tools.
    const Layout& Refs() const { return *this; }

    void OnClickPurchaseAnimalButton();
    void TryPurchaseAnimal();
    void AddCurrentPet();
    engine::Routine AddCurrentPetRoutine();
    void UpdatePurchaseAnimal();
    void SetPurchaseAnimalDelay(float currentTime);
    void UpdatePurchaseAnimalCount();
    void PurchaseAnimalCountChanged(int count);
    void PurchaseAnimalCooltimeChanged(float cooltime);
    void AddPurchasePetGuage(float amount);
    void SetPurchaseButton();
    // The upgrade's reward moment on the button: a burst and the new kind popping in.
    void CelebrateNewPurchaseKind();

private:
    // Seconds between saves of the refill progress, and those gathered since the last save.
    float cooltimeSaveTime = 1.0f;
    float currentCooltimeSaveTime = 0.0f;
};

} // namespace game
