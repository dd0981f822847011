#pragma once
// TutorialManager — guides a first-time player. A button step lifts one control of the main
// screen into the tutorial overlay (above a dimmed background that swallows every other tap),
// points at it with the bobbing pointer and a message, and waits for the screen to report the
// press. A merge step marks two pets of one kind with a pointer that travels between them, and
// the pen lets only those pets be picked and merged until the player has merged them.
//
// Each step starts at most once per install: its flag key is stored before it runs. A start that
// comes while a popup of the main screen is open waits and runs on the first frame without one;
// a merge step also waits until two controllable pets of its kind exist.
//
// Lives on the tutorial overlay's canvas in the "Game" scene (TutorialBuilder makes both); the
// main screen and the pen read and report through UIMainTutorial and PenTutorial.
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/Event.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/core/Vector2.h"
#include "engine/render/Camera.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/GraphicRaycaster.h"
#include "engine/ui/Image.h"
#include "engine/ui/RaycastResult.h"
#include "engine/ui/Text.h"
#include "game/core/ComponentSingleton.h"
#include "game/tutorial/Tutorial3DPointer.h"
#include "game/tutorial/TutorialPointer.h"
#include "game/tutorial/UIFollowObject.h"
#include "game/ui/main/UIMainTutorial.h"
#include "game/ui/popups/UpgradePopupTutorial.h"
#include "game/world/PenTutorial.h"

namespace game {

class AnimalComponent;
class UIMain;

class TutorialManager : public ComponentSingleton<TutorialManager>,
                        public UIMainTutorial,
                        public PenTutorial,
                        public UpgradePopupTutorial {
public:
    enum class Type : int {
        Nothing = 0,
        PurchasePet = 1,
        PurchasePets = 2,
        Auto = 3,
        Speed = 4,
        Upgrade = 5
    };

    // Flag keys of the two steps the game starts.
    static constexpr const char* kPurchasePetKey = "tutorial_purchasepet";
    static constexpr const char* kPurchasePetsKey = "tutorial_purchasepets";

    // Raised each time a tutorial display is turned on.
    static inline engine::Event<> TutorialStartedEvent;

    // ---- overlay, set by TutorialBuilder ----
    engine::Ref<engine::GameObject> enableObject;
    engine::Ref<engine::GameObject> tutorialParent;
    engine::Ref<engine::Text> textMessage;
    engine::Ref<TutorialPointer> pointer;
    engine::Ref<engine::Image> imageBackground;
    engine::Ref<engine::GraphicRaycaster> raycaster;
    engine::Ref<engine::Text> textMessage3D;
    engine::Ref<engine::Image> imageBackground3D;
    engine::Ref<UIFollowObject> followObject1;
    engine::Ref<UIFollowObject> followObject2;
    engine::Ref<Tutorial3DPointer> pointer3D;
    engine::Ref<UIMain> uiMain;
    // The pen camera and the tutorial camera that draws the pets above the overlay during a merge
    // step; the tutorial camera copies the pen camera's view every frame, since touches use it
    // while a tutorial runs.
    engine::Ref<engine::Camera> penCamera;
    engine::Ref<engine::Camera> tutorialCamera;
    // The card behind the message label; it shows and moves with the label.
    engine::Ref<engine::Image> imageMessageBox;

    // ---- state ----
    std::vector<std::pair<engine::Ref<engine::GameObject>, engine::Ref<engine::GameObject>>> beforeParents;
    std::vector<engine::Ref<engine::Canvas>> canvasList;
    std::string defaultLayerName = "Default";
    std::string tutorialLayerName = "Tutorial";
    std::string tutorialBackgroundTag = "TutorialBackground";
    std::function<void()> holdOnTutorialAction;
    int purchasePetCount = 0;
    std::vector<engine::Ref<AnimalComponent>> mergePets;
    std::function<void()> mergeStart;
    std::function<void()> mergeDone;

    void Initialize() override;
    void Update() override;
    void LateUpdate() override;

    // ---- queries ----
    bool IsTutorial() const override { return m_isTutorial; }
    bool Is3DTutorial() const override { return m_is3DTutorial; }
    Type CurrentTutorial() const { return m_currentTutorial; }
    void SetCurrentTutorial(Type type) { m_currentTutorial = type; }
    bool IsHoldOnState() const { return static_cast<bool>(holdOnTutorialAction); }
    // No popup of the main screen is open.
    bool CanTutorial() const;
    // A press at screen point may go through: the overlay has nothing there, or its front-most
    // graphic there is not its blocking background.
    bool CheckCanTouch(engine::Vector2 screenPoint);

    // ---- starting and display ----
    void CheckAndStartTutorial(const std::string& flagKey, std::function<void()> start) override;
    void StartPurchasePetButtonTutorial() override;
    void StartPurchasePetsButtonTutorial() override;
    void StartAutoButtonTutorial();
    void Startx2ButtonTutorial();
    void StartUpgradeButtonTutorial();
    // A merge step on two controllable pets registered under id.
    void PlayMergeTutorial(int id, std::function<void()> onMergeStart, std::function<void()> onMergeDone);
    void DisplayTutorial(bool display, bool useBackground) override;
    void Display3DTutorial(bool display);
    void StopTutorial() override;

    // ---- reports ----
    void OnClickPlay() override;
    void PurchasePetButtonClicked() override;
    void PurchasePetsButtonClicked();
    void PurchasePetsDone();
    void AutoButtonClicked();
    void X2ButtonClicked() override;
    void UpgradeButtonClicked() override;
    void UpgradePopupOpened() override;
    void UpgradePetButtonClicked() override;
    bool HasMergePets() const override;
    bool MergePetsHoldId(int id) const override;
    bool MessageArea(engine::Rect& area) const override;
    void PetMergeStart(AnimalComponent& pet1, AnimalComponent& pet2) override;
    void PetMergeDone(AnimalComponent& pet1, AnimalComponent& pet2) override;

    // ---- lifting controls into the overlay ----
    void SetParent(const std::vector<engine::GameObject*>& controls);
    void ResetParent();

private:
    // What a button step needs: the control, where the pointer bobs and the message.
    struct ButtonStep {
        Type type;
        const char* control;
        engine::Vector2 startOffset;
        engine::Vector2 moveOffset;
        TutorialPointer::Direction direction;
        const char* messageKey;
        float labelY;
    };

    // The common form of a button step start; extra runs once the step is shown.
    void StartButtonStep(const ButtonStep& step, const std::function<void()>& extra);
    // Lifts the named control, points at it and shows the message. False when it is not in the scene.
    bool PointAt(const char* controlName, engine::Vector2 startOffset, engine::Vector2 moveOffset,
                 TutorialPointer::Direction direction, const char* messageKey, float labelY);
    void ShowMessage(const char* key, float labelY);
    void HidePointerAndMessage();
    void SyncTutorialCamera();

    bool m_isTutorial = false;
    bool m_is3DTutorial = false;
    Type m_currentTutorial = Type::Nothing;
    std::vector<engine::RaycastResult> m_results;
    // Layers of every lifted object before the lift, so putting back keeps interface models on theirs.
    std::vector<std::pair<engine::Ref<engine::GameObject>, int>> m_liftedLayers;
};

} // namespace game
