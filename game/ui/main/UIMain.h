#pragma once
// UIMain — the one controller of the game scene's interface. It switches between the menu layout
// and the stage layout, runs the per-frame updates of the main-screen widgets in one fixed order
// (purchase refill, stage countdown, speed button, popup queue, back key), opens popups one at a
// time through a queue, maps the back key onto the open popup, asks for a store rating at most
// once per day, schedules the daily reminders, and sets the pen camera's colour and zoom.
//
// One class over several files by concern: UIMain.cpp (lifecycle and menu), UIMainStage.cpp
// (stage play and hints), UIMainPurchase.cpp (purchase button and cooldown), UIMainBoosters.cpp
// (speed, auto and ad-pet buttons), UIMainNewPets.cpp (new kinds and the progress bar),
// UIMainPenArea.cpp (the part of the pen the interface leaves free).
//
// The scene builder sets every layout reference before the component wakes; the operations use
// them without checking for absence. Screens of other folders (tutorial, options, language,
// collection, new-pet and upgrade popups, reset rewards) plug in through their interfaces; while
// one is missing the screen behaves as if it were closed / not running.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Color.h"
#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/render/Camera.h"
#include "engine/render/Material.h"
#include "engine/routine/Routine.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "game/data/LevelData.h"
#include "game/data/SupportLanguage.h"
#include "game/ui/main/MainScreenPopups.h"
#include "game/ui/main/MainScreenResetRewards.h"
#include "game/ui/main/PlugRef.h"
#include "game/ui/main/UIMainBoosters.h"
#include "game/ui/main/UIMainNextKindBar.h"
#include "game/ui/main/UIMainPenScreen.h"
#include "game/ui/main/UIMainPopupQueue.h"
#include "game/ui/main/UIMainPurchase.h"
#include "game/ui/main/UIMainResultPanels.h"
#include "game/ui/main/UIMainStageHud.h"
#include "game/ui/main/UIMainTutorial.h"
#include "game/ui/widgets/UIBurst.h"
#include "game/ui/widgets/UIProgressFill.h"

namespace game {

class UIAlertPopup;
class UIClear;
class UIFail;
class UIQuitGamePopup;

class UIMain : public engine::Component {
public:
    // Preference keys.
    static constexpr const char* kRatingPopupKey = "ratingpopup";
    static constexpr const char* kPlayerHintKey = "playerhint";
    // Store page the rating prompt opens (the app's own package).
    static constexpr const char* kStoreUrl = "https://play.google.com/store/apps/details?id=com.kivo.petpen";
    // Hour of the daily boundary of the rating prompt and of the reminders.
    static constexpr int kRatingResetHour = 10;
    static constexpr int kPushHour = 18;
    static constexpr int kSecondsPerDay = 86400;
    // Seconds between the purchase and the double-summon booster's second pet.
    static constexpr float kSecondPetDelay = 0.15f;
    static constexpr float kNewKindPopSeconds = 0.45f;
    static constexpr const char* kAddCurrentPetRoutine = "AddCurrentPetRoutine";
    // Vibration of a purchase, milliseconds.
    static constexpr int kPurchaseVibrateMilliseconds = 10;

    // The page the rating prompt's rate button opens; empty: this build has no place to be
    // rated in (a browser build without one configured), so the prompt is never due.
    std::string ratingUrl = kStoreUrl;

    // ---- layout references: lifecycle and menu ----
    engine::Ref<engine::Camera> camera;
    std::vector<engine::Color> backgroundColors;
    std::vector<engine::Ref<engine::GameObject>> GameUI;
    std::vector<engine::Ref<engine::GameObject>> MainUI;
    // Interface over the pen in both layouts (the options button).
    std::vector<engine::Ref<engine::GameObject>> SharedUI;
    engine::Ref<engine::Text> LevelText;
    engine::Ref<engine::Text> ClearText;
    engine::Ref<engine::GameObject> objectRuntimeHierarchy;
    engine::Ref<engine::GameObject> objectLogo;
    engine::Ref<engine::Image> imageLogo;
    engine::Ref<engine::Image> imageLogoBackground;
    // Plugged in by its own folder.
    PlugRef<MainScreenResetRewards> resetRewardModels;

    // The column of the reference width the controls stand in; where the pen may be free. Optional.
    engine::Ref<engine::RectTransform> penColumn;

    // Grey look of a locked kind (the next-kind bar, the collection's locked cells).
    std::shared_ptr<engine::Material> materialGrayscale;

    // ---- runtime state ----
    int beforeBackgroundColorIndex = 0;
    LevelData currentData;
    bool objectRuntimeHierarchyActive = false;
    float CurrentTime = 0.0f;
    int star = 0;
    float currentFeverCount = 0.0f;
    int currentCalCount = 0;
    int currentHintCount = 0;
    // False while a stage's pets are laid out; the tutorial also sets it.
    bool isSpawn = false;
    // The running stage was continued once already.
    bool isContinue = false;

    UIMain();
    ~UIMain() override;

    void Awake() override;
    void Start() override;
    void Update() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnApplicationPause(bool paused) override;

    // Plugs the tutorial in (lifetime: the object whose destruction unplugs it).
    void SetTutorial(UIMainTutorial* tutorial, engine::Object* lifetime = nullptr);
    UIMainTutorial* Tutorial() const { return m_tutorial.Get(); }
    bool IsTutorial() const;
    bool Is3DTutorial() const;
    // A stage's pets are being laid out.
    bool IsLoadingStage() const { return m_loadingStage; }

    // ---- lifecycle and menu (UIMain.cpp) ----
    void SetMenu();
    // index −1 appends; any other index inserts there. From a stage's start until the menu
    // shows again only the stage's own popups (stageOwned: the rating prompt, the options) are
    // queued; any other waits and joins the queue when the menu is back.
    void ShowPopup(std::function<void()> action, int index = -1, bool stageOwned = false);
    // Popups waiting for the stage to end.
    std::size_t HeldPopupCount() const { return m_popups.HeldCount(); }
    bool IsPopupOpended() const;
    // Every popup of the screen registers here once (name, back order, whether it holds the queue).
    MainScreenPopups& Popups() { return m_popups.Registry(); }
    const MainScreenPopups& Popups() const { return m_popups.Registry(); }
    // The queue itself (what waits in it).
    UIMainPopupQueue& PopupQueue() { return m_popups; }
    // The screen's alert and quit popups (layout references).
    void SetWidgetPopups(UIAlertPopup* alert, UIQuitGamePopup* quit) { m_popups.SetWidgets(alert, quit); }
    UIAlertPopup* AlertPopup() const { return m_popups.Alert(); }
    UIQuitGamePopup* QuitGamePopup() const { return m_popups.Quit(); }
    // Queues the rating prompt when it is due (true); otherwise runs NoBt now (false).
    bool ShowRatingPopup(std::function<void()> NoBt = nullptr);
    void RegistDailyRewardPush();
    void UpdateCameraSize();
    void UpdateCameraSize(int count);
    // The zoom of the layout on screen: the menu's (every unlocked kind) in the menu, the stage's
    // in a stage. What a new kind or a reset asks for, so the menu never zooms in under them.
    void UpdateCameraSizeForLayout();
    int GetCurrentLevelAnimalCount() const;
    void RefreshBackgroundColor(bool refresh);
    void RefreshBackgroundColor(int index);
    void SetLevel(bool isMain);
    void LocalizationChanged(SupportLanguage language);
    void OnClickOptionButton();
    void OnClickCollectionButton();
    void OnClickDisplayRuntimeHierarchyButton();
    void DisplayRuntimeHierarchy(bool display);
    void PlayLogo();
    // The shorter way in for a returning player: the overlay's white ground alone fades out over
    // seconds, then what follows the logo overlay runs.
    void RevealMenu(float seconds);
    void GenerateGoldfish();
    // The reset button only sounds; the upgrade button reports to the tutorial and opens the
    // upgrade popup when one is plugged in.
    void OnClickResetButton();
    void OnClickUpgradeButton();
    void EnableResetRewardObjects(bool useEffect);
    // The pen's camera zoom for count kinds.
    static float CameraSizeFor(int count);
    // The caption "ui.level" with the level.
    static std::string LevelCaption();

    // ---- stage (UIMainStage.cpp; what it shows: UIMainStageHud, UIMainResultPanels) ----
    UIMainResultPanels& ResultPanels() { return m_resultPanels; }
    const UIMainResultPanels& ResultPanels() const { return m_resultPanels; }
    UIMainStageHud& StageHud() { return m_stageHud; }
    const UIMainStageHud& StageHud() const { return m_stageHud; }
    void OnClickPlay();
    void AnimalsLoaded();
    void ResetStar();
    void AddStar();
    void AddFeverCount(float amount);
    void UpdateCount();
    void UpdateTime();
    void ContinuePlay();
    void SetHint();
    void OnClickHintBt();
    void OnClickHintBtAD();
    // Pairs of the running stage (its layout's and those laid since); the level's kind count
    // before the pen has laid the stage out.
    int StagePairCount() const;
    // What the clear gauge fills towards: StagePairCount plus the pair the goldfish still owes the
    // stage, so the gauge only ever rises and is full exactly at the clear.
    int StageClearTarget() const;
    // "{0:0}:{1:00}" of seconds left: whole minutes, then seconds rounded half away from zero.
    static std::string FormatCountdown(float seconds);

    // ---- purchase button (UIMainPurchase) ----
    UIMainPurchase& Purchase() { return m_purchase; }
    const UIMainPurchase& Purchase() const { return m_purchase; }
    void OnClickPurchaseAnimalButton() { m_purchase.OnClickPurchaseAnimalButton(); }
    void TryPurchaseAnimal() { m_purchase.TryPurchaseAnimal(); }
    void AddCurrentPet() { m_purchase.AddCurrentPet(); }
    engine::Routine AddCurrentPetRoutine() { return m_purchase.AddCurrentPetRoutine(); }
    void UpdatePurchaseAnimal() { m_purchase.UpdatePurchaseAnimal(); }
    void SetPurchaseAnimalDelay(float currentTime) { m_purchase.SetPurchaseAnimalDelay(currentTime); }
    void UpdatePurchaseAnimalCount() { m_purchase.UpdatePurchaseAnimalCount(); }
    void PurchaseAnimalCountChanged(int count) { m_purchase.PurchaseAnimalCountChanged(count); }
    void PurchaseAnimalCooltimeChanged(float cooltime) { m_purchase.PurchaseAnimalCooltimeChanged(cooltime); }
    void AddPurchasePetGuage(float amount) { m_purchase.AddPurchasePetGuage(amount); }
    void SetPurchaseButton() { m_purchase.SetPurchaseButton(); }

    // ---- boosters (UIMainBoosters) ----
    UIMainBoosters& Boosters() { return m_boosters; }
    const UIMainBoosters& Boosters() const { return m_boosters; }
    void UpdateSpeedButton() { m_boosters.UpdateSpeedButton(); }
    void DisplaySpeedButtonADIcon(bool display) { m_boosters.DisplaySpeedButtonADIcon(display); }
    void OnClickSpeedButton() { m_boosters.OnClickSpeedButton(); }
    void OnClickAutoButton() { m_boosters.OnClickAutoButton(); }
    void SetADAnimalButton() { m_boosters.SetADAnimalButton(); }
    void CheckADAnimalButton() { m_boosters.CheckADAnimalButton(); }

    // ---- where the pen shows (UIMainPenArea.cpp) ----
    // The screen's safe area less the boxes of the shown layout's graphics (PenFreeArea); false
    // before the screen has a size.
    bool GetPenFreeArea(engine::Rect& area) const;

    // ---- new kinds and the progress bar (UIMainNewPets.cpp) ----
    void SummonPetEvent(int id);
    UIMainNextKindBar& NextKindBar() { return m_nextKindBar; }
    const UIMainNextKindBar& NextKindBar() const { return m_nextKindBar; }
    void DisplaySlider(bool display) { m_nextKindBar.DisplaySlider(display); }
    void UpdateProgressPets() { m_nextKindBar.UpdateProgressPets(); }
    void UpdateProgressSlider() { m_nextKindBar.UpdateProgressSlider(); }
    // Both models beside the bar and its value, from the profile and the pen as they are now.
    void RefreshProgress() { m_nextKindBar.RefreshProgress(); }
    void CurrentPetChanged(int number);
    void SetBeforePet();
    // The upgrade's reward moment on the purchase button: a burst and the new kind popping in.
    void CelebrateNewPurchaseKind() { m_purchase.CelebrateNewPurchaseKind(); }

private:
    // What follows the logo overlay: the progress bar, the first tutorial, the offline reward.
    void AfterLogo();
    // The rating prompt's rate button; advance: the stage-clear continuation was passed.
    void Rate(bool advance);
    void NewKindAction(int id);

    UIMainPenScreen m_penScreen{*this};
    PlugRef<UIMainTutorial> m_tutorial;
    UIMainPopupQueue m_popups{[this] { return IsTutorial(); }};
    UIMainBoosters m_boosters{*this};
    UIMainPurchase m_purchase{*this};
    UIMainNextKindBar m_nextKindBar;
    UIMainStageHud m_stageHud;
    UIMainResultPanels m_resultPanels;
    // Between OnClickPlay and AnimalsLoaded.
    bool m_loadingStage = false;
    engine::EventToken m_countToken = 0;
    engine::EventToken m_cooltimeToken = 0;
    engine::EventToken m_languageToken = 0;
    engine::EventToken m_summonToken = 0;
};

} // namespace game
