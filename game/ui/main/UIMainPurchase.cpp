/*
 * Runs the purchase button: a stock of purchases refills over time, and each tap spends one to
 * drop a pet of the current kind into the pen. UpdatePurchaseAnimal advances the cooltime and adds
 * to the stock, while TryPurchaseAnimal checks the limits, takes one and calls AddCurrentPet, a
 * second time after a delay in double-summon mode. Stock and cooltime live in UserManager, so the
 * display methods read them from there. The models on the button are placed and animated here too.
 */
#include "game/ui/main/UIMainPurchase.h"

#include <cstdio>

#include "engine/core/Log.h"
#include "engine/core/Prefab.h"
#include "engine/core/Time.h"
#include "engine/prefs/Prefs.h"
#include "engine/tween/Tweens.h"
#include "game/data/AnimalListObject.h"
#include "game/data/ConstValueObject.h"
#include "game/data/LogicDataManager.h"
#include "game/profile/UserManager.h"
#include "game/sound/SoundEffect.h"
#include "game/sound/Vibration.h"
#include "game/ui/main/UIMain.h"
#include "game/ui/widgets/UIToastMessage.h"
#include "game/world/AnimalComponent.h"
#include "game/world/InstantiationHelper.h"
#include "game/world/SummonDrop.h"
#include "game/world/TumbleAnimalSystem.h"

namespace game {

// Meant to run once per frame, as it adds the frame's deltaTime. At full stock the cooltime stands
// still.
void UIMainPurchase::UpdatePurchaseAnimal() {
    UserManager* profile = UserManager::Instance();
    const ConstValueObject& values = ConstValueObject::Instance();
    if (profile->PurchaseAnimalCount() < values.MaximumPurchaseAnimalCount) {
        const float dt = engine::Time::deltaTime();
        profile->SetPurchaseAnimalCooltime(profile->PurchaseAnimalCooltime() + dt);
        currentCooltimeSaveTime += dt;
        // Saved at intervals rather than on every frame; a sudden exit loses at most about one
        // interval of refill.
        if (currentCooltimeSaveTime >= cooltimeSaveTime) {
            currentCooltimeSaveTime = 0.0f;
            profile->SavePurchaseAnimalCooltime();
        }
        // Time beyond the cooltime is dropped, not carried over: with a cooltime of 10, reaching
        // 10.3 or 25 adds one purchase and restarts at 0.
        if (profile->PurchaseAnimalCooltime() >= values.AnimalCooltime) {
            profile->SetPurchaseAnimalCooltime(0.0f);
            profile->SavePurchaseAnimalCooltime();
            profile->SetPurchaseAnimalCount(profile->PurchaseAnimalCount() + 1);
        }
    }
    imageFilledPurchaseAnimal->SetColor(colorDefaultButton);
    textPurchaseAnimalCount->gameObject().SetActive(true);
    textPurchaseAnimalFever->gameObject().SetActive(false);
    SetPurchaseAnimalDelay(profile->PurchaseAnimalCooltime());
}

void UIMainPurchase::SetPurchaseAnimalDelay(float currentTime) {
    const ConstValueObject& values = ConstValueObject::Instance();
    const bool refilling = UserManager::Instance()->PurchaseAnimalCount() < values.MaximumPurchaseAnimalCount;
    // A full stock shows a full button; the test for a positive cooltime also keeps the division
    // from running on zero.
    imageFilledPurchaseAnimal->SetFillAmount(
        refilling && values.AnimalCooltime > 0.0f ? currentTime / values.AnimalCooltime : 1.0f);
}

void UIMainPurchase::UpdatePurchaseAnimalCount() {
    // Two ints of up to 11 characters, the slash and the terminator need 24, so 32 is enough.
    char text[32];
    std::snprintf(text, sizeof text, "%d/%d", UserManager::Instance()->PurchaseAnimalCount(),
                  ConstValueObject::Instance().MaximumPurchaseAnimalCount);
    textPurchaseAnimalCount->SetText(text);
}

void UIMainPurchase::PurchaseAnimalCountChanged(int /*count*/) {
    UpdatePurchaseAnimalCount();
}

// The argument is ignored and the profile read instead, so the button shows the stored value.
void UIMainPurchase::PurchaseAnimalCooltimeChanged(float /*cooltime*/) {
    SetPurchaseAnimalDelay(UserManager::Instance()->PurchaseAnimalCooltime());
}

void UIMainPurchase::AddPurchasePetGuage(float amount) {
    UserManager* profile = UserManager::Instance();
    // Only moves the cooltime on; the purchase itself is granted by the next UpdatePurchaseAnimal
    // that finds it reached.
    profile->SetPurchaseAnimalCooltime(profile->PurchaseAnimalCooltime() + amount);
}

void UIMainPurchase::OnClickPurchaseAnimalButton() {
    if (Is3DTutorial()) {
        return;
    }
    SoundEffect::Play(AudioClipType::touch);
    TryPurchaseAnimal();
    // The tutorial hears of the tap after the purchase was tried, even if it was refused.
    if (IsTutorial()) {
        Tutorial()->PurchasePetButtonClicked();
    }
}

void UIMainPurchase::TryPurchaseAnimal() {
    UserManager* profile = UserManager::Instance();
    const ConstValueObject& values = ConstValueObject::Instance();
    // Both refusals return before anything is spent, so a refused tap costs no purchase.
    if (profile->PurchaseAnimalCount() < 1) {
        UIToastMessage::ShowLocalized("message.cooltime");
        return;
    }
    if (static_cast<int>(profile->PetIDs().size()) >= values.MaximumAnimalCount) {
        UIToastMessage::ShowLocalized("message.toomanypets");
        return;
    }
    // This tap starts the refill, so it begins at zero and time added while the stock was full
    // does not count. It has to come before the decrement, after which the stock is no longer
    // full.
    if (profile->PurchaseAnimalCount() >= values.MaximumPurchaseAnimalCount) {
        profile->SetPurchaseAnimalCooltime(0.0f);
        profile->SavePurchaseAnimalCooltime();
    }
    profile->SetPurchaseAnimalCount(profile->PurchaseAnimalCount() - 1);
    AddCurrentPet();
    engine::Prefs::Sync();
    // The second pet takes nothing from the stock: one purchase brings two.
    if (Screen().Boosters().Is2XModeEnabled()) {
        StartRoutine(UIMain::kAddCurrentPetRoutine, AddCurrentPetRoutine());
    }
}

void UIMainPurchase::AddCurrentPet() {
    TumbleAnimalSystem* pen = TumbleAnimalSystem::Instance();
    if (UIProgressFill* fill = Screen().NextKindBar().Refs().progressFill.Get()) {
        fill->HoldRise(SummonDrop::kFallSeconds); // the bar fills as the pet lands
    }
    AnimalComponent* pet = pen->SummonAnimal(UserManager::Instance()->CurrentPetId(), true);
    // Without a pet only the drop is skipped; the vibration and the sound still play.
    if (pet != nullptr) {
        // It drops in from above its spot; the puff comes as it touches the ground, and it can be
        // touched once it stands.
        pet->StopAll();
        auto* drop = pet->gameObject().AddComponent<SummonDrop>();
        // The callbacks fire later, during the fall, when the pet may be gone, so they hold a Ref
        // and check it.
        engine::Ref<AnimalComponent> dropped(pet);
        drop->touchedDown = [dropped] {
            if (dropped && TumbleAnimalSystem::HasInstance()) {
                TumbleAnimalSystem::Instance()->ShowSummonEffect(dropped->transform());
            }
        };
        drop->landed = [dropped] {
            if (dropped) {
                // Starts the pet's behaviour again, which StopAll halted for the fall.
                dropped->PlayAIRoutine(0.0f);
            }
        };
    }
    Vibration::PlayVibrate(UIMain::kPurchaseVibrateMilliseconds);
    SoundEffect::Play(AudioClipType::spawn);
}

engine::Routine UIMainPurchase::AddCurrentPetRoutine() {
    co_await engine::WaitSeconds{UIMain::kSecondPetDelay};
    // The kind is read only now, so an upgrade made during the delay decides the second pet.
    AddCurrentPet();
}

// The old models go first, so an unknown kind or a missing model leaves the anchor empty apart
// from a logged error.
void UIMainPart::PlaceKindModel(engine::GameObject& anchor, int kind) {
    engine::Transform& parent = anchor.transform();
    // A copy of the list, so destroying children cannot disturb the loop.
    const std::vector<engine::Transform*> children = parent.children();
    for (engine::Transform* child : children) {
        engine::Destroy(&child->gameObject());
    }
    const AnimalObject* entry = AnimalListObject::Instance().Kind(kind);
    if (entry == nullptr) {
        engine::Log::Error("UIMain >>> no pet kind " + std::to_string(kind));
        return;
    }
    engine::GameObject* copy =
        InstantiationHelper::Instantiate(engine::Prefab::Find(entry->modelOnUI), &parent, true);
    if (copy == nullptr) {
        engine::Log::Error("UIMain >>> no interface model \"" + entry->modelOnUI + "\"");
        return;
    }
    if (AnimalComponent* pet = copy->GetComponent<AnimalComponent>()) {
        pet->SetUIMode();
    }
}

void UIMainPurchase::SetPurchaseButton() {
    const int kind = UserManager::Instance()->CurrentPetId();
    PlaceKindModel(*parentPurchaseAnimalButton, kind);
    // The upgrade button is optional in the layout and is hidden once the current kind is the last
    // one.
    if (objectUpgradeButton) {
        objectUpgradeButton->SetActive(kind < AnimalListObject::Instance().KindCount());
    }
}

// Call it after SetPurchaseButton, so that the model it finds is the new one.
void UIMainPurchase::CelebrateNewPurchaseKind() {
    // The new kind pops onto the button out of a burst: what the upgrade bought is seen at once.
    if (upgradeBurst) {
        upgradeBurst->Play();
    }
    engine::Transform& anchor = parentPurchaseAnimalButton->transform();
    for (engine::Transform* model : anchor.children()) {
        // A replaced model may still be listed as a child while it is being destroyed.
        if (model->gameObject().IsDestroying()) {
            continue;
        }
        // The placed scale is the tween's target: a model at 2 drops to 0.1 and grows back to 2.
        // Shrinking it before the tween keeps it small during the 0.08 delay instead of flashing
        // at full size.
        const engine::Vector3 size = model->localScale();
        model->SetLocalScale(size * 0.05f);
        engine::Tweens::DoScale(*model, size, UIMain::kNewKindPopSeconds)
            .SetDelay(0.08f)
            .SetEase(engine::Ease::OutBack, 2.2f)
            .SetUpdate(true);
    }
}

} // namespace game
