#pragma once
// UIOptionPopup — the settings popup of the main screen: sound (music, ambient and effects
// together), vibration and daily reminders; the language popup, the terms and privacy pages, the
// publisher's page; the version label; achievements through the game services; and, while a stage
// is paused, leaving it. Opening and closing play the "open" sound.
//
// The analytics switch sits with the toggles: a player can stop the play events leaving the device.
//
// The main screen pauses a running stage before it opens this popup (state PAUSE, time scale 0);
// closing resumes it, leaving it goes back to the menu.
#include <memory>
#include <string>

#include "engine/core/Color.h"
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/ui/main/MainScreenPopup.h"
#include "game/ui/options/IGameServices.h"
#include "game/ui/options/OptionSettings.h"

namespace game {

class UIAchievementsPopup;
class UIMain;
class UIMoveProgressPopup;

class UIOptionPopup : public engine::Component, public MainScreenPopup {
public:
    // Reminder setting: integer 1 on, 0 off.
    static constexpr const char* kPushKey = "push";
    // Child of a toggle image that moves right when on, left when off.
    static constexpr const char* kToggleKnobName = "Knob";

    engine::Ref<UIMain> uiMain;
    // The three toggle buttons' images.
    engine::Ref<engine::Image> imageSound;
    engine::Ref<engine::Image> imageVibration;
    engine::Ref<engine::Image> imagePush;
    // The analytics switch (the upload of the play events and its queue).
    engine::Ref<engine::Image> imageAnalytics;
    // Store badges: the Android one shows.
    engine::Ref<engine::Image> imageGoogle;
    engine::Ref<engine::Image> imageApple;
    std::string spriteEnableButton = "UI/toggle_pill_on";
    std::string spriteDisableButton = "UI/toggle_pill_off";
    // Tints that go with the two sprites, so the state shows with the procedural shapes too.
    engine::Color colorEnableButton = engine::Color::White();
    engine::Color colorDisableButton = engine::Color::White();
    engine::Ref<engine::Text> textVersion;
    // The leave-stage button.
    engine::Ref<engine::GameObject> ExitBt;
    // The game-services panel (holds the achievements control and its close button).
    engine::Ref<engine::GameObject> gameServicePanel;
    // The achievements screen, closed first by the back key.
    engine::Ref<UIAchievementsPopup> achievementsPopup;
    // "Move progress": the transfer code and file of the whole profile.
    engine::Ref<UIMoveProgressPopup> movePopup;
    // The reminder row, and the note shown in its place where reminders cannot arrive (the browser).
    engine::Ref<engine::GameObject> pushRow;
    engine::Ref<engine::GameObject> pushUnavailableNote;
    OptionSettings settings;
    std::unique_ptr<IGameServices> gameServices;

    // True when the stored integer is 1 or missing.
    static bool Push();
    static void SetPush(bool on);

    void OnEnable() override;
    void OnDisable() override;

    bool IsOpen() const override;
    // Shows the leave-stage button only while the pen is paused, then opens the popup.
    void Show() override;
    // Closes the achievements screen, else the game-services panel, else the popup.
    void OnBackKey() override;

    void OnClickSound();
    void OnClickVibration();
    void OnClickPush();
    // Off stops the upload and forgets what was queued; on sends only what happens from then.
    void OnClickAnalytics();
    void OnClickLanguage();
    void OnClickTerms();
    void OnClickPrivacy();
    void OnClickMoregames();
    void OnClickMoveProgress();
    void OnClickGamecenter();
    void OnClickCloseGamecenter();
    // Signs in when needed, reports the achievements of the player's level, then shows the
    // achievements screen.
    void ShowAchievementsUI();
    void OnClickCloseButton();
    void OnClickExitBt();

    // Toggle images, store badges and version label from the current settings.
    void Refresh();

private:
    void SetToggle(engine::Image* image, bool on) const;
    void ReportAchievements();
    static void Open(const std::string& url, const char* what);
};

} // namespace game
