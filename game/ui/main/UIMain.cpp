/*
 * Drives the game scene's screen from wake-up through the logo to the menu. Awake connects the
 * screen to the pen and sets up the buttons, and OnEnable subscribes to the profile, language and
 * pet events that OnDisable drops again. SetMenu is the way back from a stage: it resets the pen's
 * state, swaps the layouts, lets held popups go and has the pen bring in the menu's pets. The
 * options, collection and rating popups pass through one queue that Update steps. Callbacks that
 * can outlive the screen hold a Ref to it and check it before use.
 */
#include "game/ui/main/UIMain.h"

#include <algorithm>

#include "engine/core/Log.h"
#include "engine/input/Input.h"
#include "engine/platform/Device.h"
#include "engine/platform/PauseHolds.h"
#include "engine/prefs/Prefs.h"
#include "engine/ui/UITweens.h"
#include "game/core/CommonLogic.h"
#include "game/data/AnimalListObject.h"
#include "game/data/ConstValueObject.h"
#include "game/data/LevelDataObject.h"
#include "game/data/LogicDataManager.h"
#include "game/profile/UserManager.h"
#include "game/services/LocalNotification.h"
#include "game/sound/SoundEffect.h"
#include "game/ui/main/UIClear.h"
#include "game/ui/main/UIFail.h"
#include "game/ui/widgets/UIAlertPopup.h"
#include "game/ui/widgets/UIQuitGamePopup.h"
#include "game/world/CameraSizeController.h"
#include "game/world/TumbleAnimalSystem.h"

namespace game {
namespace {

// The options popup's reminder setting: the integer under "push", on when 1 or missing.
bool PushEnabled() {
    return engine::Prefs::GetInt("push", 1) == 1;
}

} // namespace

UIMain::UIMain() = default;

UIMain::~UIMain() = default;

void UIMain::SetTutorial(UIMainTutorial* tutorial, engine::Object* lifetime) {
    m_tutorial.Set(tutorial, lifetime);
}

bool UIMain::IsTutorial() const {
    const UIMainTutorial* tutorial = m_tutorial.Get();
    return tutorial != nullptr && tutorial->IsTutorial();
}

bool UIMain::Is3DTutorial() const {
    const UIMainTutorial* tutorial = m_tutorial.Get();
    return tutorial != nullptr && tutorial->Is3DTutorial();
}

void UIMain::Awake() {
    TumbleAnimalSystem* pen = TumbleAnimalSystem::Instance();
    pen->SetMainScreen(&m_penScreen, this);
    // The clear panel may be absent, and then the pen is given none. It is passed twice because
    // UIClear is both a PenClearPanel and an engine component.
    if (UIClear* clear = m_resultPanels.Clear()) {
        pen->SetClearPanel(clear, clear);
    }

    RefreshBackgroundColor(false);
    currentFeverCount = 0.0f;
    currentCalCount = 0;
    SetPurchaseButton();
    SetADAnimalButton();
    CheckADAnimalButton();
    EnableResetRewardObjects(false);
    GenerateGoldfish();
}

void UIMain::Start() {
    UpdatePurchaseAnimalCount();
    // Screens of other folders plug in after this one woke (the reset row among them): the first
    // frame shows what the profile holds.
    EnableResetRewardObjects(false);
    RefreshProgress();
}

void UIMain::Update() {
    UpdatePurchaseAnimal();
    UpdateTime();
    UpdateSpeedButton();
    // The queue steps before the back key is read, so the key acts on the popup state that this
    // frame's step left behind.
    m_popups.Step();
    if (engine::Input::GetBackKeyDown()) {
        m_popups.BackKey();
    }
}

void UIMain::OnEnable() {
    // The string bag raises LanguageChanged while it first loads; it must exist before we listen.
    LogicDataManager::Instance()->StringBag();
    // The handlers capture a bare this pointer, so each token has to be kept until OnDisable; a
    // handler left subscribed could run on a destroyed screen.
    m_countToken = UserManager::PurchaseAnimalCountChanged.Subscribe(
        [this](int count) { PurchaseAnimalCountChanged(count); });
    m_cooltimeToken = UserManager::PurchaseAnimalCooltimeChanged.Subscribe(
        [this](float cooltime) { PurchaseAnimalCooltimeChanged(cooltime); });
    m_languageToken = StringBagStorage::LanguageChanged.Subscribe(
        [this](SupportLanguage language) { LocalizationChanged(language); });
    m_summonToken = TumbleAnimalSystem::SummonPetEvent.Subscribe([this](int id) { SummonPetEvent(id); });
}

void UIMain::OnDisable() {
    UserManager::PurchaseAnimalCountChanged.Unsubscribe(m_countToken);
    UserManager::PurchaseAnimalCooltimeChanged.Unsubscribe(m_cooltimeToken);
    StringBagStorage::LanguageChanged.Unsubscribe(m_languageToken);
    TumbleAnimalSystem::SummonPetEvent.Unsubscribe(m_summonToken);
    // Zero is the value the tokens start with, so a disabled screen keeps no stale token.
    m_countToken = m_cooltimeToken = m_languageToken = m_summonToken = 0;
    // A pending second pet is dropped with the screen.
    StopRoutine(kAddCurrentPetRoutine);
}

void UIMain::OnApplicationPause(bool paused) {
    if (paused) {
        RegistDailyRewardPush();
    } else {
        LocalNotification::CancelAllNotifications();
    }
}

void UIMain::SetMenu() {
    TumbleAnimalSystem* pen = TumbleAnimalSystem::Instance();
    pen->State = STATE::MENU;
    for (const auto& go : GameUI) {
        go->SetActive(false);
    }
    for (const auto& go : MainUI) {
        go->SetActive(true);
    }
    m_resultPanels.HideAll();
    // The stage and its panel are over: what it held back comes now, in order.
    m_popups.LeaveStage();
    currentData = TumbleAnimalSystem::CurrentLevelData();
    // The menu passes the number of unlocked kinds itself. The overload without arguments would
    // cap it at the animalcount of the level just read into currentData.
    UpdateCameraSize(UserManager::Instance()->MaxPetID());
    LevelText->SetText(LevelCaption());
    pen->SetRandomSpawnPositions(true);
    engine::Ref<UIMain> self(this);
    pen->SetMenuAnimal([self] {
        UIMain* screen = self.Get();
        if (screen == nullptr) {
            return;
        }
        // The menu's pets are all in: the bar measures them.
        screen->UpdateProgressSlider();
        // Only a profile at level 1 is offered the purchase tutorial here. AfterLogo offers the
        // same tutorial under a different test, the reset count.
        if (UserManager::Instance()->Level() != 1) {
            return;
        }
        if (UIMainTutorial* tutorial = screen->Tutorial()) {
            tutorial->CheckAndStartTutorial("tutorial_purchasepet",
                                            [tutorial] { tutorial->StartPurchasePetButtonTutorial(); });
        }
    });
}

void UIMain::ShowPopup(std::function<void()> action, int index, bool stageOwned) {
    m_popups.Show(std::move(action), index, stageOwned);
}

bool UIMain::IsPopupOpended() const {
    return m_popups.IsPopupOpen();
}

// NoBt is the caller's continuation. It runs at once when no prompt is due; otherwise it is handed
// to the alert together with the rate action, so a caller that gets true must not run it as well.
bool UIMain::ShowRatingPopup(std::function<void()> NoBt) {
    UserManager* profile = UserManager::Instance();
    const engine::DateTime now = CommonLogic::GetCurrentTime();
    // A prompt needs a page to open, no earlier press on rate, and a last showing before the
    // latest daily boundary. With the boundary at 10:00, a prompt from 11:00 yesterday is not due
    // at 09:00 today, because the latest boundary is still yesterday's, but it is due after 10:00.
    if (!ratingUrl.empty() && engine::Prefs::GetInt(kRatingPopupKey, 0) == 0 &&
        profile->LastRatingPopupShownTime() < CommonLogic::GetLastResetTime(now, kRatingResetHour)) {
        engine::Ref<UIMain> self(this);
        // Remembers whether a continuation was passed, because Rate may resume the stage clear
        // only in that case.
        const bool advance = static_cast<bool>(NoBt);
        ShowPopup(
            [self, advance, NoBt] {
                UIMain* screen = self.Get();
                if (screen == nullptr) {
                    return;
                }
                StringBagStorage& bag = LogicDataManager::Instance()->StringBag();
                screen->AlertPopup()->DrawPopup(
                    bag.GetString("ui.rating.message"), true,
                    [self, advance] {
                        if (UIMain* s = self.Get()) {
                            s->Rate(advance);
                        }
                    },
                    NoBt, bag.GetString("ui.rating.button1"), bag.GetString("ui.rating.button2"));
            },
            -1, true);
        // The time is stored when the prompt is queued, not when it appears, so a second call made
        // while it still waits finds nothing due and cannot queue it twice.
        profile->SetLastRatingPopupShownTime(now);
        return true;
    }
    if (NoBt) {
        NoBt();
    }
    return false;
}

void UIMain::Rate(bool advance) {
    // Written before the page opens, so the prompt stays off even if the player does not come back
    // from the page.
    engine::Prefs::SetInt(kRatingPopupKey, 1);
    engine::Device::OpenURL(ratingUrl);
    if (!advance) {
        return;
    }
    // The stage-clear continuation, level event included: rating the game still clears the stage.
    TumbleAnimalSystem::Instance()->RatingPopupDone();
}

void UIMain::RegistDailyRewardPush() {
    if (!PushEnabled()) {
        return;
    }
    const engine::DateTime now = CommonLogic::GetCurrentTime();
    const engine::DateTime next = CommonLogic::GetNextResetTime(now, kPushHour);
    // At 17:00 with the boundary at 18:00 the delay is 3600 seconds, and the three reminders are
    // set for 3600, 90000 and 176400 seconds from now. Each has an id of its own.
    const int delay = static_cast<int>((next - now).TotalSeconds());
    StringBagStorage& bag = LogicDataManager::Instance()->StringBag();
    const std::string title = bag.GetString("push.dailytitle");
    const std::string message = bag.GetString("push.dailyreward");
    LocalNotification::SendNotification(2, delay, title, message, "");
    LocalNotification::SendNotification(3, delay + kSecondsPerDay, title, message, "");
    LocalNotification::SendNotification(4, delay + 2 * kSecondsPerDay, title, message, "");
}

float UIMain::CameraSizeFor(int count) {
    const ConstValueObject& values = ConstValueObject::Instance();
    // The view widens by one step for each kind from cameraSizeStart on. If that were 5, a count
    // of 7 would give 7 - 5 + 1 = 3 steps, and a count of 4 would give 0, since the max stops the
    // view from shrinking below the base size.
    const float widen =
        values.adjustCameraSizeValue * static_cast<float>(std::max(count - values.cameraSizeStart + 1, 0));
    return std::min(CameraSizeController::CameraSize + widen, values.maximumCameraSizeValue);
}

void UIMain::UpdateCameraSize() {
    UpdateCameraSize(GetCurrentLevelAnimalCount());
}

void UIMain::UpdateCameraSizeForLayout() {
    // A stage counts only the kinds it can hold, while the menu counts all unlocked ones, so the
    // layout decides which size applies.
    if (m_popups.InStage()) {
        UpdateCameraSize();
    } else {
        UpdateCameraSize(UserManager::Instance()->MaxPetID());
    }
}

void UIMain::UpdateCameraSize(int count) {
    camera->orthographicSize = CameraSizeFor(count);
}

int UIMain::GetCurrentLevelAnimalCount() const {
    // A level may list more kinds than the player has unlocked: with 6 unlocked and an animalcount
    // of 8, the result is 6.
    return std::min(UserManager::Instance()->MaxPetID(), currentData.animalcount);
}

void UIMain::RefreshBackgroundColor(bool refresh) {
    const int n = static_cast<int>(backgroundColors.size());
    if (n == 0) {
        engine::Log::Error("UIMain RefreshBackgroundColor >>> no background colours");
        return;
    }
    if (!refresh) {
        RefreshBackgroundColor(CommonLogic::GetRandomValue(0, n - 1));
        return;
    }
    // The step is at least 1 and less than n, so the colour changes: with 5 colours, index 3 and
    // step 2 give (3 + 2) % 5 = 0. Two colours need their own case, as the range from 1 to n - 2
    // would run from 1 down to 0.
    const int step = n == 2 ? 1 : CommonLogic::GetRandomValue(1, n - 2);
    RefreshBackgroundColor((beforeBackgroundColorIndex + step) % n);
}

void UIMain::RefreshBackgroundColor(int index) {
    // A bad index makes at throw before the remembered index changes. That index is what the next
    // refresh steps on from.
    camera->backgroundColor = backgroundColors.at(static_cast<std::size_t>(index));
    beforeBackgroundColorIndex = index;
}

std::string UIMain::LevelCaption() {
    return LogicDataManager::Instance()->StringBag().GetString(
        "ui.level", std::to_string(UserManager::Instance()->Level()));
}

void UIMain::SetLevel(bool isMain) {
    (isMain ? LevelText : ClearText)->SetText(LevelCaption());
}

void UIMain::LocalizationChanged(SupportLanguage /*language*/) {
    // In PAUSE the caption goes to ClearText, in any other state to LevelText.
    SetLevel(TumbleAnimalSystem::Instance()->State != STATE::PAUSE);
}

void UIMain::OnClickOptionButton() {
    if (Is3DTutorial()) {
        return;
    }
    TumbleAnimalSystem* pen = TumbleAnimalSystem::Instance();
    // The state stays MENU (or PAUSE after a clear) while a stage's pets are laid out, so the
    // loading itself also holds the button; otherwise the stage would start under the popup.
    if (m_loadingStage || ((pen->State == STATE::GAME || pen->State == STATE::TUTORIAL) && !isSpawn)) {
        return;
    }
    if (pen->State == STATE::GAME) {
        // Only a running stage is paused and held; in the menu the state stays as it is. The pause
        // is taken at the click, not when the queue gets round to showing the popup.
        pen->State = STATE::PAUSE;
        engine::PauseHolds::Hold(engine::PauseCause::Game);
    }
    SoundEffect::Play(AudioClipType::touch);
    engine::Ref<UIMain> self(this);
    ShowPopup(
        [self] {
            if (UIMain* screen = self.Get()) {
                if (MainScreenPopup* options = screen->Popups().Find(MainScreenPopups::kOptions)) {
                    options->Show();
                }
            }
        },
        -1, true);
}

void UIMain::OnClickCollectionButton() {
    if (Is3DTutorial()) {
        return;
    }
    SoundEffect::Play(AudioClipType::touch);
    engine::Ref<UIMain> self(this);
    // Left without the stageOwned flag, unlike the options, so a request made during a stage waits
    // until SetMenu calls LeaveStage.
    ShowPopup(
        [self] {
            if (UIMain* screen = self.Get()) {
                // The popup is looked up when the queue runs the action, so one that is not
                // plugged in is skipped.
                if (MainScreenPopup* collection = screen->Popups().Find(MainScreenPopups::kCollection)) {
                    collection->Show();
                }
            }
        },
        -1);
}

void UIMain::OnClickDisplayRuntimeHierarchyButton() {
    // The panel exists only in --debug runs.
    if (!objectRuntimeHierarchy) {
        return;
    }
    objectRuntimeHierarchyActive = !objectRuntimeHierarchyActive;
    objectRuntimeHierarchy->SetActive(objectRuntimeHierarchyActive);
}

void UIMain::DisplayRuntimeHierarchy(bool display) {
    if (objectRuntimeHierarchy) {
        objectRuntimeHierarchy->SetActive(display);
    }
}

namespace {

// The logo mark's own labels fade with it (a label left at full alpha would outlast the mark).
void FadeLogoLabels(engine::Image& mark, float alpha, float seconds, engine::Ease ease) {
    // Only direct children that carry a Text are touched. A duration of zero sets the alpha at
    // once, which gives a following fade its starting value.
    for (engine::Transform* child : mark.transform().children()) {
        if (auto* label = child->gameObject().GetComponent<engine::Text>()) {
            if (seconds <= 0.0f) {
                label->SetAlpha(alpha);
            } else {
                engine::UITweens::DoFade(*label, alpha, seconds).SetEase(ease);
            }
        }
    }
}

} // namespace

void UIMain::PlayLogo() {
    objectLogo->SetActive(true);
    imageLogo->SetColor(engine::Color::White().WithAlpha(0.0f));
    // The first call makes the labels transparent at once and the second fades them in over the
    // same second as the mark.
    FadeLogoLabels(*imageLogo, 0.0f, 0.0f, engine::Ease::Linear);
    FadeLogoLabels(*imageLogo, 1.0f, 1.0f, engine::Ease::Linear);
    engine::Ref<UIMain> self(this);
    engine::UITweens::DoFade(*imageLogo, 1.0f, 1.0f).OnComplete([self] {
        UIMain* screen = self.Get();
        if (screen == nullptr) {
            return;
        }
        engine::UITweens::DoFade(*screen->imageLogoBackground, 0.0f, 0.9f);
        // The mark drops fast at first, so it is gone before the backdrop lets the menu through
        // (both fades keep their lengths).
        FadeLogoLabels(*screen->imageLogo, 0.0f, 1.0f, engine::Ease::OutCubic);
        // The mark's fade takes 1 second and the backdrop's 0.9, so hanging AfterLogo on the mark
        // lets both finish before the overlay is switched off, about 2 seconds after PlayLogo
        // began.
        engine::UITweens::DoFade(*screen->imageLogo, 0.0f, 1.0f)
            .SetEase(engine::Ease::OutCubic)
            .OnComplete([self] {
                if (UIMain* s = self.Get()) {
                    s->AfterLogo();
                }
            });
    });
}

void UIMain::RevealMenu(float seconds) {
    objectLogo->SetActive(true);
    // The whole overlay has just been switched on, so the mark and its labels are made transparent
    // to leave the backdrop alone in view.
    imageLogo->SetColor(engine::Color::White().WithAlpha(0.0f));
    FadeLogoLabels(*imageLogo, 0.0f, 0.0f, engine::Ease::Linear);
    imageLogoBackground->SetColor(engine::Color::White());
    engine::Ref<UIMain> self(this);
    engine::UITweens::DoFade(*imageLogoBackground, 0.0f, seconds).OnComplete([self] {
        if (UIMain* s = self.Get()) {
            s->AfterLogo();
        }
    });
}

void UIMain::AfterLogo() {
    objectLogo->SetActive(false);
    DisplaySlider(true);
    // A profile that has been reset at least once skips the tutorial; the offline reward is
    // checked either way.
    if (UserManager::Instance()->ResetCount() <= 0) {
        if (UIMainTutorial* tutorial = Tutorial()) {
            tutorial->CheckAndStartTutorial("tutorial_purchasepet",
                                            [tutorial] { tutorial->StartPurchasePetButtonTutorial(); });
        }
    }
    UserManager::Instance()->CheckOfflineReward(false);
}

void UIMain::GenerateGoldfish() {
    TumbleAnimalSystem::Instance()->SummonGoldfish();
}

void UIMain::OnClickResetButton() {
    if (Is3DTutorial()) {
        return;
    }
    SoundEffect::Play(AudioClipType::touch);
}

void UIMain::OnClickUpgradeButton() {
    if (Is3DTutorial()) {
        return;
    }
    SoundEffect::Play(AudioClipType::touch);
    // The tutorial hears of the click before the popup test below, so it is told even when no
    // popup opens.
    if (UIMainTutorial* tutorial = Tutorial(); tutorial != nullptr && tutorial->IsTutorial()) {
        tutorial->UpgradeButtonClicked();
    }
    // The popup needs a next kind to offer.
    MainScreenPopup* upgrade = Popups().Find(MainScreenPopups::kUpgrade);
    // With 20 kinds, a current id of 19 still opens the popup and an id of 20 does not.
    if (upgrade != nullptr &&
        UserManager::Instance()->CurrentPetId() < AnimalListObject::Instance().KindCount()) {
        upgrade->Show();
    }
}

void UIMain::EnableResetRewardObjects(bool useEffect) {
    // The models plug in from elsewhere and may still be absent when Awake calls this, which is
    // why Start repeats the call.
    if (resetRewardModels) {
        resetRewardModels->UpdateModelActive(useEffect);
    }
}

} // namespace game
