/*
 * Runs a reset from question to reveal. Show fills the popup from the reset count, the reset
 * button hands over to a confirming alert, and only its confirmation reaches PlayReset. From there
 * the cover fades in, Covered resets the profile and refreshes the main screen out of sight, and
 * the fade-out brings up the earned trophy. m_resetting spans this whole path and is cleared at
 * the reveal.
 */
#include "game/ui/reset/UIResetPopup.h"

#include <utility>

#include "engine/core/Log.h"
#include "game/data/LogicDataManager.h"
#include "game/profile/UserManager.h"
#include "game/sound/SoundEffect.h"
#include "game/ui/main/UIMain.h"
#include "game/ui/reset/ResetRewardModels.h"
#include "game/ui/reset/UIResetEffect.h"
#include "game/ui/widgets/UIAlertPopup.h"

namespace game {

void UIResetPopup::OnEnable() {
    SoundEffect::Play(AudioClipType::open);
}

void UIResetPopup::OnDisable() {
    SoundEffect::Play(AudioClipType::open);
}

bool UIResetPopup::IsOpen() const {
    return gameObject().activeSelf();
}

// The contents are chosen before the object is activated, so the popup never opens on the previous
// state. With ten models, 10 resets leave no model on and switch to the star and its caption.
void UIResetPopup::Show() {
    const int resets = UserManager::Instance()->ResetCount();
    bool allEarned = false;
    if (ResetRewardModels* preview = resetRewardModels.Get()) {
        preview->ShowModel(resets);
        allEarned = resets >= static_cast<int>(preview->resetRewardModels.size());
    }
    for (const auto& [part, shown] :
         {std::pair{nextRewardCaption.Get(), !allEarned}, std::pair{allRewardsCaption.Get(), allEarned},
          std::pair{allRewardsMark.Get(), allEarned}}) {
        if (part != nullptr) {
            part->SetActive(shown);
        }
    }
    gameObject().SetActive(true);
}

// The popup closes before the alert opens, so cancelling returns to the main screen and not to
// this popup.
void UIResetPopup::OnClickResetButton() {
    SoundEffect::Play(AudioClipType::touch);
    gameObject().SetActive(false);
    UIMain* main = uiMain.Get();
    UIAlertPopup* alert = main != nullptr ? main->AlertPopup() : nullptr;
    if (alert == nullptr) {
        engine::Log::Warning("UIResetPopup OnClickResetButton >>> no alert popup, reset not asked");
        return;
    }
    // A reset cannot be undone: the player confirms it once more.
    StringBagStorage& bag = LogicDataManager::Instance()->StringBag();
    // The alert may outlive the popup, so its callback checks a Ref instead of keeping this.
    engine::Ref<UIResetPopup> self(this);
    // Titled as the popup it comes from, so it reads as the rebirth's own question.
    alert->SetNextTitle(bag.GetString("ui.reset.title"));
    alert->DrawPopup(
        bag.GetString("ui.reset.message"), true,
        [self] {
            if (UIResetPopup* popup = self.Get()) {
                popup->PlayReset();
            }
        },
        nullptr, bag.GetString("ui.reset.confirm"), bag.GetString("ui.cancel"));
}

void UIResetPopup::OnClickCloseButton() {
    SoundEffect::Play(AudioClipType::touch);
    gameObject().SetActive(false);
}

// A second confirmation while a reset is under way is dropped; otherwise the profile could be
// reset twice.
void UIResetPopup::PlayReset() {
    if (m_resetting) {
        return;
    }
    UIResetEffect* effect = resetEffect.Get();
    if (effect == nullptr) {
        // Without a transition the reset still happens, only uncovered.
        m_resetting = true;
        Covered();
        return;
    }
    m_resetting = true;
    engine::Ref<UIResetPopup> self(this);
    effect->FadeIn([self] {
        if (UIResetPopup* popup = self.Get()) {
            popup->Covered();
        }
    });
}

// The profile is reset first, so that the main screen's refreshes run on the new state. Without a
// main screen the reset still goes through.
void UIResetPopup::Covered() {
    UserManager::Instance()->PlayReset();
    UIMain* main = uiMain.Get();
    if (main != nullptr) {
        main->SetPurchaseButton();
        main->SetADAnimalButton();
        main->CheckADAnimalButton();
        main->UpdateCameraSizeForLayout();
        // The bar starts over from the first kind (shown again if the last kind had hidden it).
        main->RefreshProgress();
        main->DisplaySlider(true);
    }
    engine::Ref<UIResetPopup> self(this);
    const auto reveal = [self] {
        UIResetPopup* popup = self.Get();
        if (popup == nullptr) {
            return;
        }
        // Cleared whether or not there is a main screen, or no further reset could start.
        popup->m_resetting = false;
        if (UIMain* screen = popup->uiMain.Get()) {
            screen->EnableResetRewardObjects(true);
        }
    };
    if (UIResetEffect* effect = resetEffect.Get()) {
        // The reveal is passed as the part-way action, not the final one, so the trophy's
        // appearance begins while the cover is still clearing.
        effect->FadeOut(reveal, nullptr);
    } else {
        reveal();
    }
}

} // namespace game
