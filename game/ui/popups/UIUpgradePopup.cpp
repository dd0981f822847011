/*
 * Offers the step from the current pet kind to the next one, showing both models side by side. A
 * click upgrades at once in the tutorial and otherwise only after a rewarded video succeeds; both
 * ways end in Upgrade, which stores the new kind, raises CurrentPetChanged and closes the popup.
 * The tutorial object, if set, hears of the opening after a delay and of the click.
 */
#include "game/ui/popups/UIUpgradePopup.h"

#include "engine/core/Log.h"
#include "game/data/AnimalListObject.h"
#include "game/profile/UserManager.h"
#include "game/services/ADManager.h"
#include "game/sound/SoundEffect.h"
#include "game/ui/main/UIMain.h"
#include "game/ui/popups/PopupPetModel.h"
#include "game/world/AnimalComponent.h"

namespace game {
namespace {

// An interface-mode copy of kind's interface model under anchor.
void PlaceKind(engine::GameObject& anchor, int kind) {
    engine::GameObject* copy = PopupPetModel::Place(PopupPetModel::InterfaceTemplate(kind), anchor);
    if (copy == nullptr) {
        return;
    }
    if (auto* pet = copy->GetComponent<AnimalComponent>()) {
        pet->SetUIMode();
    }
}

// Kinds count from 1, so the last one equals KindCount: with 10 kinds, 9 has a next kind and 10
// has none.
bool HasNextKind() {
    return UserManager::Instance()->CurrentPetId() < AnimalListObject::Instance().KindCount();
}

} // namespace

void UIUpgradePopup::ShowUpgrade() {
    if (!HasNextKind()) {
        engine::Log::Warning("UIUpgradePopup ShowUpgrade >>> the purchase kind is the last kind");
        return;
    }
    // Both anchors are emptied first, since each opening places new copies that would otherwise
    // pile up on the old ones.
    PopupPetModel::Clear(*parentCurrentPet);
    PopupPetModel::Clear(*parentNextPet);
    const int current = UserManager::Instance()->CurrentPetId();
    PlaceKind(*parentCurrentPet, current);
    PlaceKind(*parentNextPet, current + 1);
    SetTutorialMode(IsTutorial());
    gameObject().SetActive(true);
}

void UIUpgradePopup::SetTutorialMode(bool isTutorial) {
    objectTutorialButton->SetActive(isTutorial);
    objectDefaultButton->SetActive(!isTutorial);
}

void UIUpgradePopup::OnClickUpgradeButton() {
    SoundEffect::Play(AudioClipType::touch);
    if (IsTutorial()) {
        Upgrade();
        // Told after Upgrade, when the new kind is already stored and the popup closed.
        if (UpgradePopupTutorial* tutorial = m_tutorial.Get()) {
            tutorial->UpgradePetButtonClicked();
        }
        return;
    }
    // The video's result can come after this popup is gone, so the callback holds a Ref and checks
    // it instead of capturing this.
    engine::Ref<UIUpgradePopup> self(this);
    ADManager::Instance()->ShowRewardedVideo(
        kAdPlacement,
        [self](bool success) {
            if (UIUpgradePopup* popup = self.Get(); success && popup != nullptr) {
                popup->Upgrade();
            }
        },
        nullptr, 0.0f);
}

void UIUpgradePopup::Upgrade() {
    // A second reward (or a tap) at the last kind has no kind to give.
    if (!HasNextKind()) {
        engine::Log::Warning("UIUpgradePopup Upgrade >>> no kind after the last");
        gameObject().SetActive(false);
        return;
    }
    const int next = UserManager::Instance()->CurrentPetId() + 1;
    // Stored before the event is raised, so a handler that asks UserManager already gets the new
    // kind.
    UserManager::Instance()->SetCurrentPetId(next);
    CurrentPetChanged.Raise(next);
    gameObject().SetActive(false);
}

void UIUpgradePopup::OnClickCloseButton() {
    SoundEffect::Play(AudioClipType::touch);
    gameObject().SetActive(false);
}

void UIUpgradePopup::OnEnable() {
    SoundEffect::Play(AudioClipType::open);
    if (IsTutorial()) {
        StopRoutine(kOpenAnimationDoneRoutine);
        StartRoutine(kOpenAnimationDoneRoutine, OpenAnimationDoneRoutine());
    }
}

void UIUpgradePopup::OnDisable() {
    // Closing before the delay is over cancels the routine, so the tutorial is not told of an
    // opening that has already ended.
    StopRoutine(kOpenAnimationDoneRoutine);
    if (!gameObject().IsDestroying()) {
        SoundEffect::Play(AudioClipType::open);
    }
}

bool UIUpgradePopup::IsOpen() const {
    return gameObject().activeSelf();
}

bool UIUpgradePopup::IsTutorial() const {
    const UIMain* screen = uiMain.Get();
    // Without a main screen this counts as no tutorial, which leads to the video button.
    return screen != nullptr && screen->IsTutorial();
}

engine::Routine UIUpgradePopup::OpenAnimationDoneRoutine() {
    co_await engine::WaitSeconds{kOpenAnimationSeconds};
    if (UpgradePopupTutorial* tutorial = m_tutorial.Get()) {
        tutorial->UpgradePopupOpened();
    }
}

} // namespace game
