/*
 * Runs the settings popup: each toggle handler changes a stored setting and then redraws its own
 * image, while Refresh redraws them all whenever the popup is enabled. Sub-screens (move progress,
 * achievements, game services) open over it and the back key closes them first; the language popup
 * takes its place instead. The popup also shares the pause with the main screen: closing or
 * leaving it during a paused stage must release the Game pause hold, and only the pen's PAUSE
 * state tells that such a hold is there. Achievements go through sign-in, then progress reports,
 * then the achievements screen.
 */
#include "game/ui/options/UIOptionPopup.h"

#include <cmath>
#include <cstddef>

#include "engine/core/Log.h"
#include "engine/platform/Device.h"
#include "engine/platform/PauseHolds.h"
#include "engine/prefs/Prefs.h"
#include "engine/ui/RectTransform.h"
#include "game/core/ProgramVersion.h"
#include "game/data/LogicDataManager.h"
#include "game/profile/UserManager.h"
#include "game/services/AnalyticsController.h"
#include "game/services/LocalNotification.h"
#include "game/sound/SoundEffect.h"
#include "game/sound/SoundManager.h"
#include "game/ui/main/UIMain.h"
#include "game/ui/options/UIAchievementsPopup.h"
#include "game/ui/options/UIMoveProgressPopup.h"
#include "game/world/TumbleAnimalSystem.h"

namespace game {

// A missing key counts as on, so reminders are on until the player turns them off. Any stored
// integer other than 1 reads as off.
bool UIOptionPopup::Push() {
    return engine::Prefs::GetInt(kPushKey, 1) == 1;
}

void UIOptionPopup::SetPush(bool on) {
    engine::Prefs::SetInt(kPushKey, on ? 1 : 0);
}

// Refreshing here rather than in Show means the images are also right when the popup is activated
// by other code, such as on return from the language popup.
void UIOptionPopup::OnEnable() {
    Refresh();
    SoundEffect::Play(AudioClipType::open);
}

void UIOptionPopup::OnDisable() {
    SoundEffect::Play(AudioClipType::open);
}

bool UIOptionPopup::IsOpen() const {
    return gameObject().activeSelf();
}

void UIOptionPopup::Show() {
    if (ExitBt) {
        ExitBt->SetActive(TumbleAnimalSystem::Instance()->State == STATE::PAUSE);
    }
    // Opens on its main page, whatever was left open when it last closed.
    if (gameServicePanel) {
        gameServicePanel->SetActive(false);
    }
    if (achievementsPopup) {
        achievementsPopup->gameObject().SetActive(false);
    }
    if (movePopup) {
        movePopup->gameObject().SetActive(false);
    }
    gameObject().SetActive(true);
}

// Asks the sub-screens in turn and handles only the first open one, so each press goes back one
// step. The move-progress popup has pages of its own and decides itself whether to step back or
// close.
void UIOptionPopup::OnBackKey() {
    if (movePopup && movePopup->IsOpen()) {
        movePopup->OnBackKey();
    } else if (achievementsPopup && achievementsPopup->IsOpen()) {
        achievementsPopup->OnClickCloseButton();
    } else if (gameServicePanel && gameServicePanel->activeSelf()) {
        OnClickCloseGamecenter();
    } else {
        OnClickCloseButton();
    }
}

void UIOptionPopup::Refresh() {
    const SoundManager* sound = SoundManager::Instance();
    // The music's mute stands for all three channels, since OnClickSound sets them together; it is
    // inverted because the image shows sound on, not mute on.
    SetToggle(imageSound.Get(), !sound->BGMMute());
    SetToggle(imageVibration.Get(), sound->Vibrate());
    SetToggle(imagePush.Get(), Push());
    SetToggle(imageAnalytics.Get(), AnalyticsController::AnalyticsEnabled());
    // A toggle for reminders that can never arrive would be a switch that does nothing.
    const bool reminders = LocalNotification::Instance()->RemindersAvailable();
    if (pushRow) {
        pushRow->SetActive(reminders);
    }
    if (pushUnavailableNote) {
        pushUnavailableNote->SetActive(!reminders);
    }
    if (imageGoogle) {
        imageGoogle->gameObject().SetActive(true);
    }
    if (imageApple) {
        imageApple->gameObject().SetActive(false);
    }
    if (textVersion) {
        // The program's own version: a deployment file can fall behind the build.
        textVersion->SetText("ver. " + std::string(ProgramVersion()));
    }
}

// A null image is skipped, so a layout may leave out any toggle.
void UIOptionPopup::SetToggle(engine::Image* image, bool on) const {
    if (image == nullptr) {
        return;
    }
    image->SetSprite(on ? spriteEnableButton : spriteDisableButton);
    image->SetColor(on ? colorEnableButton : colorDisableButton);
    // A knob, when the layout has one, sits on the side of the state so it reads without colour.
    if (engine::Transform* knob = image->transform().Find(kToggleKnobName)) {
        if (auto* rect = knob->gameObject().GetComponent<engine::RectTransform>()) {
            const engine::Vector2 at = rect->anchoredPosition();
            // Only the sign of x changes, so the call can be repeated safely: a knob at -14 goes
            // to 14 when on, stays at 14 if set on again, and returns to -14 when off. The layout
            // decides the distance, and y is kept.
            rect->SetAnchoredPosition({on ? std::abs(at.x) : -std::abs(at.x), at.y});
        }
    }
}

void UIOptionPopup::OnClickSound() {
    SoundEffect::Play(AudioClipType::touch);
    SoundManager* sound = SoundManager::Instance();
    // One switch for all three channels: whatever their states, they follow the music.
    const bool mute = !sound->BGMMute();
    sound->SetBGMMute(mute);
    sound->SetSFXMute(mute);
    sound->SetENVMute(mute);
    SetToggle(imageSound.Get(), !mute);
}

void UIOptionPopup::OnClickVibration() {
    SoundEffect::Play(AudioClipType::touch);
    SoundManager* sound = SoundManager::Instance();
    sound->SetVibrate(!sound->Vibrate());
    // Read back from the manager, so the image shows the setting it really holds.
    SetToggle(imageVibration.Get(), sound->Vibrate());
}

void UIOptionPopup::OnClickPush() {
    SoundEffect::Play(AudioClipType::touch);
    const bool on = !Push();
    SetPush(on);
    // Reminders already scheduled must not arrive once the player turned them off.
    if (!on) {
        // Only turning off acts on the schedule; turning on here just stores the setting and
        // schedules nothing itself.
        LocalNotification::CancelAllNotifications();
    }
    SetToggle(imagePush.Get(), on);
}

// The current state comes from a static call, so it can be read with or without a controller
// instance.
void UIOptionPopup::OnClickAnalytics() {
    SoundEffect::Play(AudioClipType::touch);
    const bool on = !AnalyticsController::AnalyticsEnabled();
    if (AnalyticsController::HasInstance()) {
        AnalyticsController::Instance()->SetAnalyticsEnabled(on);
    } else {
        // No controller this run (a test screen): the choice still holds for the next start.
        engine::Prefs::SetInt(AnalyticsController::kEnabledKey, on ? 1 : 0);
    }
    SetToggle(imageAnalytics.Get(), on);
}

void UIOptionPopup::OnClickLanguage() {
    SoundEffect::Play(AudioClipType::touch);
    UIMain* main = uiMain.Get();
    // Looked up through the main screen on each click. If the screen or the popup is missing, this
    // one stays open, so the player is not left without a popup.
    MainScreenPopup* language = main != nullptr ? main->Popups().Find(MainScreenPopups::kLanguage) : nullptr;
    if (language == nullptr) {
        engine::Log::Warning("UIOptionPopup OnClickLanguage >>> no language popup");
        return;
    }
    language->Show();
    // The language popup brings this one back when it closes.
    gameObject().SetActive(false);
}

// An empty address means the page is not configured: it is logged and nothing opens. The second
// argument only names the page in that warning.
void UIOptionPopup::Open(const std::string& url, const char* what) {
    if (url.empty()) {
        engine::Log::Warning(std::string("UIOptionPopup >>> no ") + what + " page configured");
        return;
    }
    engine::Device::OpenURL(url);
}

// The address is chosen by the language current at the click, so a language change takes effect
// without rebuilding the popup. Privacy works the same way; the publisher page has one address for
// all languages.
void UIOptionPopup::OnClickTerms() {
    SoundEffect::Play(AudioClipType::touch);
    Open(settings.TermsUrl(LogicDataManager::Instance()->StringBag().CurrentLanguage()), "terms");
}

void UIOptionPopup::OnClickPrivacy() {
    SoundEffect::Play(AudioClipType::touch);
    Open(settings.PrivacyUrl(LogicDataManager::Instance()->StringBag().CurrentLanguage()), "privacy");
}

void UIOptionPopup::OnClickMoregames() {
    SoundEffect::Play(AudioClipType::touch);
    Open(settings.moreGames, "publisher");
}

void UIOptionPopup::OnClickMoveProgress() {
    SoundEffect::Play(AudioClipType::touch);
    if (!movePopup) {
        engine::Log::Warning("UIOptionPopup OnClickMoveProgress >>> no move-progress popup");
        return;
    }
    // This popup stays active underneath, and its OnBackKey passes the key on while the other is
    // open.
    movePopup->Show();
}

void UIOptionPopup::OnClickGamecenter() {
    SoundEffect::Play(AudioClipType::open);
    if (gameServicePanel) {
        gameServicePanel->SetActive(true);
    }
}

void UIOptionPopup::OnClickCloseGamecenter() {
    SoundEffect::Play(AudioClipType::touch);
    if (gameServicePanel) {
        gameServicePanel->SetActive(false);
    }
}

// An already signed-in player goes straight to the reports; otherwise they wait for the sign-in
// reply, and a failed sign-in ends with a log line and no screen.
void UIOptionPopup::ShowAchievementsUI() {
    if (!gameServices) {
        engine::Log::Warning("UIOptionPopup ShowAchievementsUI >>> no game services");
        return;
    }
    if (gameServices->IsAuthenticated()) {
        ReportAchievements();
        return;
    }
    gameServices->Activate();
    // The reply may arrive after the popup is destroyed, so the callback goes through a Ref.
    engine::Ref<UIOptionPopup> self(this);
    gameServices->Authenticate([self](bool success, const std::string& error) {
        UIOptionPopup* popup = self.Get();
        if (popup == nullptr) {
            return;
        }
        if (!success) {
            engine::Log::Warning("UIOptionPopup ShowAchievementsUI >>> authentication failed: " + error);
            return;
        }
        popup->ReportAchievements();
    });
}

// Counts the thresholds the player has reached, then reports that many achievements as complete.
// With thresholds 10, 20 and 30, level 25 gives earned = 2: index 0 is reported in the loop and
// index 1 by the last call, whose reply opens the screen.
void UIOptionPopup::ReportAchievements() {
    const int level = UserManager::Instance()->Level();
    std::size_t earned = 0;
    // Stops at the first threshold above the level, so kAchievementLevels must be in ascending
    // order, and achievementIds must follow the same order because both use one index.
    while (earned < OptionSettings::kAchievementLevels.size() &&
           OptionSettings::kAchievementLevels[earned] <= level) {
        ++earned;
    }
    // With nothing earned there is no report whose reply could open the screen, so it opens
    // directly. This also keeps earned - 1 below from wrapping around.
    if (earned == 0) {
        gameServices->ShowAchievementsUI();
        return;
    }
    // Reports all but the last earned achievement without waiting for replies. Each visit sends
    // them again, as nothing here remembers what was already reported.
    for (std::size_t i = 0; i + 1 < earned; ++i) {
        gameServices->ReportProgress(settings.achievementIds[i], 100.0, nullptr);
    }
    engine::Ref<UIOptionPopup> self(this);
    // The screen opens whatever the last report's result.
    gameServices->ReportProgress(settings.achievementIds[earned - 1], 100.0, [self](bool /*success*/) {
        // Both the popup and its services are checked again, since either may be gone by the time
        // the reply comes.
        if (UIOptionPopup* popup = self.Get(); popup != nullptr && popup->gameServices) {
            popup->gameServices->ShowAchievementsUI();
        }
    });
}

void UIOptionPopup::OnClickCloseButton() {
    SoundEffect::Play(AudioClipType::touch);
    gameObject().SetActive(false);
    TumbleAnimalSystem* pen = TumbleAnimalSystem::Instance();
    // Opened from the menu, the popup has no stage to resume, so both the state change and the
    // release happen only under PAUSE.
    if (pen->State == STATE::PAUSE) {
        pen->State = STATE::GAME;
        engine::PauseHolds::Release(engine::PauseCause::Game);
    }
}

void UIOptionPopup::OnClickExitBt() {
    gameObject().SetActive(false);
    TumbleAnimalSystem* pen = TumbleAnimalSystem::Instance();
    // Outside a paused stage the button only hides the popup: no hold is released and no animals
    // are removed.
    if (pen->State != STATE::PAUSE) {
        return;
    }
    // Leaving must give up the same hold as closing does, or the Game pause would carry over into
    // the menu. The state is not set to GAME here, because the stage is being left, not resumed.
    engine::PauseHolds::Release(engine::PauseCause::Game);
    pen->RemoveAllAnimals();
    if (UIMain* main = uiMain.Get()) {
        main->SetMenu();
    }
}

} // namespace game
