/*
 * Runs the tutorial as a chain of steps, each started by a call and finished by a report from the
 * interface or the pen. A button step dims the screen, moves one control above the dim and points
 * at it; a merge step marks two pets and waits for their merge. A step that cannot start yet is
 * stored in holdOnTutorialAction and tried again from Update. Hiding and stopping are separate:
 * the display methods put lifted controls back, while StopTutorial only clears the state, so a
 * report that ends a step usually calls both.
 */
#include "game/tutorial/TutorialManager.h"

#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/prefs/Prefs.h"
#include "engine/ui/RectTransform.h"
#include "game/core/ObjectNames.h"
#include "game/data/LevelDataObject.h"
#include "game/data/LogicDataManager.h"
#include "game/profile/UserManager.h"
#include "game/ui/main/UIMain.h"
#include "game/world/AnimalComponent.h"
#include "game/world/InstantiationHelper.h"
#include "game/world/TumbleAnimalSystem.h"

namespace game {
namespace {

using Direction = TutorialPointer::Direction;

// Lists go and everything below it with their present layers. It has to run before a lift, since
// ResetParent later restores exactly these values.
void RecordLayers(engine::GameObject& go, std::vector<std::pair<engine::Ref<engine::GameObject>, int>>& out) {
    out.emplace_back(&go, go.layer());
    for (engine::Transform* child : go.transform().children()) {
        RecordLayers(child->gameObject(), out);
    }
}

// Every canvas below go (not on go itself), depth first.
void CollectCanvases(engine::GameObject& go, std::vector<engine::Canvas*>& out) {
    for (engine::Transform* child : go.transform().children()) {
        if (auto* canvas = child->gameObject().GetComponent<engine::Canvas>()) {
            out.push_back(canvas);
        }
        // The search goes on below a canvas that was found, because canvases can be nested and
        // each has its own sorting layer.
        CollectCanvases(child->gameObject(), out);
    }
}

// Runs a copy, so a callback that replaces the stored one while it runs stays alive.
void Run(const std::function<void()>& callback) {
    if (callback) {
        std::function<void()> copy = callback;
        copy();
    }
}

} // namespace

void TutorialManager::Initialize() {
    m_currentTutorial = Type::Nothing;
}

void TutorialManager::Update() {
    // There is room for one waiting start only, so a newer one replaces an older one. It is tried
    // each frame until no popup is open.
    if (holdOnTutorialAction && CanTutorial()) {
        // Cleared first: a start that still cannot run holds itself again.
        std::function<void()> action = std::move(holdOnTutorialAction);
        // A moved-from std::function may still hold something, so it is emptied explicitly. Doing
        // this after the call would erase a start that had just held itself again.
        holdOnTutorialAction = nullptr;
        action();
    }
}

void TutorialManager::LateUpdate() {
    SyncTutorialCamera();
    // The card has no state of its own: it takes visibility and position from the label, so the
    // steps need to set only the label.
    if (engine::Image* box = imageMessageBox.Get(); box != nullptr && textMessage) {
        box->SetEnabled(textMessage->enabled());
        const engine::Vector2 at = textMessage->rectTransform()->anchoredPosition();
        box->rectTransform()->SetAnchoredPosition(at);
    }
}

// Copies placement and lens from the pen camera so that pets drawn by both cameras line up. It
// does not touch whether the tutorial camera is enabled, and does nothing while either camera is
// absent.
void TutorialManager::SyncTutorialCamera() {
    engine::Camera* from = penCamera.Get();
    engine::Camera* to = tutorialCamera.Get();
    if (from == nullptr || to == nullptr) {
        return;
    }
    to->transform().SetPosition(from->transform().position());
    to->transform().SetRotation(from->transform().rotation());
    to->orthographic = from->orthographic;
    to->orthographicSize = from->orthographicSize;
    to->fieldOfView = from->fieldOfView;
    to->nearClipPlane = from->nearClipPlane;
    to->farClipPlane = from->farClipPlane;
    to->rect = from->rect;
}

bool TutorialManager::CanTutorial() const {
    const UIMain* screen = uiMain.Get();
    // With no main screen connected there is no popup to wait for, so a step may start.
    return screen == nullptr || !screen->IsPopupOpended();
}

bool TutorialManager::CheckCanTouch(engine::Vector2 screenPoint) {
    m_results.clear();
    if (const engine::GraphicRaycaster* overlay = raycaster.Get()) {
        overlay->Raycast(screenPoint, m_results);
    }
    // The first hit alone decides. A lifted control in front of the background lets the touch
    // through, the tagged background blocks it, and a point with no hit at all is allowed.
    return m_results.empty() || m_results.front().gameObject == nullptr ||
           !m_results.front().gameObject->CompareTag(tutorialBackgroundTag);
}

void TutorialManager::CheckAndStartTutorial(const std::string& flagKey, std::function<void()> start) {
    if (engine::Prefs::GetInt(flagKey, 0) != 0) {
        return;
    }
    // The flag is stored before start runs, so each key triggers at most one start, even when that
    // start has to wait. An empty start uses up the key as well.
    engine::Prefs::SetInt(flagKey, 1);
    if (start) {
        start();
    }
}

// ---- button steps ----

void TutorialManager::StartButtonStep(const ButtonStep& step, const std::function<void()>& extra) {
    if (!CanTutorial()) {
        engine::Ref<TutorialManager> self(this);
        // Step and callback are captured by value, since the caller's temporaries are gone when
        // Update runs this. The Ref makes the held call do nothing once the manager has been
        // destroyed.
        holdOnTutorialAction = [self, step, extra] {
            if (TutorialManager* manager = self.Get()) {
                manager->StartButtonStep(step, extra);
            }
        };
        return;
    }
    m_currentTutorial = step.type;
    // Set before the display call, which raises TutorialStartedEvent, so listeners already find a
    // running tutorial.
    m_isTutorial = true;
    DisplayTutorial(true, true);
    if (extra) {
        extra();
    }
    if (!PointAt(step.control, step.startOffset, step.moveOffset, step.direction, step.messageKey,
                 step.labelY)) {
        // Without its control the step could never be finished; a dimmed screen with nothing to
        // press would lock the player out.
        DisplayTutorial(false, true);
        StopTutorial();
    }
}

void TutorialManager::StartPurchasePetButtonTutorial() {
    engine::Ref<TutorialManager> self(this);
    StartButtonStep({Type::PurchasePet,
                     ObjectNames::kPlayButton,
                     {0.0f, 60.0f},
                     {0.0f, 30.0f},
                     Direction::Down,
                     "message.tutorial.purchasepetbutton",
                     -340.0f},
                    [self] {
                        // Runs when the step really begins, not while it is held, so the event is
                        // logged once per actual start.
                        UserManager::Instance()->LogAnalyticsEvent("tutorial_begin");
                        if (TutorialManager* manager = self.Get()) {
                            // Counting restarts here because PurchasePetButtonClicked ends the
                            // step at exactly two purchases.
                            manager->purchasePetCount = 0;
                        }
                    });
}

void TutorialManager::StartPurchasePetsButtonTutorial() {
    StartButtonStep({Type::PurchasePets,
                     ObjectNames::kAdAnimalButton,
                     {0.0f, 60.0f},
                     {0.0f, 30.0f},
                     Direction::Down,
                     "message.tutorial.purchase10xpetsbutton",
                     -340.0f},
                    nullptr);
}

// The negative x offsets put the pointer on the left of the button, moving between 60 and 30 units
// away, with the arrow pointing right at it.
void TutorialManager::StartAutoButtonTutorial() {
    // The auto button of this screen carries no ad icon to hide.
    StartButtonStep({Type::Auto,
                     ObjectNames::kAutoButton,
                     {-60.0f, 0.0f},
                     {-30.0f, 0.0f},
                     Direction::Right,
                     "message.tutorial.autobutton",
                     -285.0f},
                    nullptr);
}

void TutorialManager::Startx2ButtonTutorial() {
    engine::Ref<TutorialManager> self(this);
    // This step has two halves. X2ButtonClicked moves on to the purchase button while the type
    // stays Speed, and the next purchase ends it.
    StartButtonStep({Type::Speed,
                     ObjectNames::kSpeedButton,
                     {0.0f, 60.0f},
                     {0.0f, 30.0f},
                     Direction::Down,
                     "message.tutorial.2xbutton1",
                     -55.0f},
                    [self] {
                        if (TutorialManager* manager = self.Get(); manager != nullptr && manager->uiMain) {
                            manager->uiMain->DisplaySpeedButtonADIcon(false);
                        }
                    });
}

void TutorialManager::StartUpgradeButtonTutorial() {
    // Pressing the button only hides the pointer. UpgradePopupOpened then points at the popup's
    // button, and UpgradePetButtonClicked finishes the step.
    StartButtonStep({Type::Upgrade,
                     ObjectNames::kUpgradeButton,
                     {0.0f, 60.0f},
                     {0.0f, 30.0f},
                     Direction::Down,
                     "message.tutorial.upgradebutton1",
                     0.0f},
                    nullptr);
}

bool TutorialManager::PointAt(const char* controlName, engine::Vector2 startOffset,
                              engine::Vector2 moveOffset, Direction direction, const char* messageKey,
                              float labelY) {
    // The lookup goes by object name, so renaming a control breaks its step. On failure nothing
    // has been lifted or shown yet, and the caller has to close the overlay.
    engine::GameObject* control = engine::World::Get().Find(controlName);
    engine::RectTransform* rect =
        control != nullptr ? control->GetComponent<engine::RectTransform>() : nullptr;
    // A hidden control (the upgrade button at the last kind) cannot be pressed either.
    if (rect == nullptr || !control->activeInHierarchy()) {
        engine::Log::Error(std::string("TutorialManager >>> no control \"") + controlName + "\" to point at");
        return false;
    }
    SetParent({control});
    // Read after the lift, so the position belongs to the overlay parent the pointer shares a
    // space with. For a control at y 200 with offsets 60 and 30, the pointer gets y 260 and 230.
    const engine::Vector2 at = rect->anchoredPosition();
    pointer->Show(rect->anchorMin(), rect->anchorMax(), at + startOffset, at + moveOffset, direction);
    ShowMessage(messageKey, labelY);
    return true;
}

void TutorialManager::ShowMessage(const char* key, float labelY) {
    textMessage->SetEnabled(true);
    textMessage->SetText(LogicDataManager::Instance()->Sheet().Localize(key));
    engine::RectTransform* rect = textMessage->rectTransform();
    // Only the height changes per step; x is kept. LateUpdate brings the card along.
    rect->SetAnchoredPosition({rect->anchoredPosition().x, labelY});
}

// Also returns the lifted control to its place, but leaves the current step and the dimmed
// background as they are.
void TutorialManager::HidePointerAndMessage() {
    pointer->Hide();
    textMessage->SetEnabled(false);
    ResetParent();
}

// ---- display ----

void TutorialManager::DisplayTutorial(bool display, bool useBackground) {
    // Both background objects are set on every call, because a merge step or
    // PurchasePetsButtonClicked may have left them switched the other way.
    imageBackground3D->gameObject().SetActive(false);
    imageBackground->gameObject().SetActive(true);
    enableObject->SetActive(display);
    // Disables just the image, so a step can run without the dim while the background object stays
    // active.
    imageBackground->SetEnabled(useBackground);
    if (tutorialCamera) {
        tutorialCamera->SetEnabled(false);
    }
    if (!display) {
        HidePointerAndMessage();
    } else {
        // Raised on every show, so a step that displays its second half again raises it again.
        TutorialStartedEvent.Raise();
    }
}

void TutorialManager::Display3DTutorial(bool display) {
    imageBackground3D->gameObject().SetActive(true);
    imageBackground->gameObject().SetActive(false);
    enableObject->SetActive(display);
    imageBackground3D->SetEnabled(true);
    if (tutorialCamera) {
        // Draws the marked pets again above the dimmed pen.
        SyncTutorialCamera();
        // The camera was synchronised just before this, so its first frame already matches the pen
        // instead of showing the pets at an old position.
        tutorialCamera->SetEnabled(display);
    }
    if (!display) {
        pointer3D->Hide();
        textMessage3D->SetEnabled(false);
        ResetParent();
    } else {
        TutorialStartedEvent.Raise();
    }
}

// Hides nothing, so callers close the display themselves. The stored merge callbacks stay until
// the next merge step replaces them.
void TutorialManager::StopTutorial() {
    m_currentTutorial = Type::Nothing;
    m_isTutorial = false;
    m_is3DTutorial = false;
    // A merge step ended from its start callback never hears of the merge's end (the pen reports
    // it only while a tutorial runs); its pair must not keep limiting the pen's touches.
    mergePets.clear();
}

// ---- merge steps ----

void TutorialManager::PlayMergeTutorial(int id, std::function<void()> onMergeStart,
                                        std::function<void()> onMergeDone) {
    engine::Ref<TutorialManager> self(this);
    const auto hold = [&] {
        // The callbacks are copied into the held action. That is why they may be moved out further
        // down only after the last point where the step can still be held.
        holdOnTutorialAction = [self, id, onMergeStart, onMergeDone] {
            if (TutorialManager* manager = self.Get()) {
                manager->PlayMergeTutorial(id, onMergeStart, onMergeDone);
            }
        };
    };
    if (!CanTutorial()) {
        hold();
        return;
    }
    // Each attempt collects its pair afresh, so pets found by an earlier failed attempt are not
    // counted again.
    mergePets.clear();
    if (const AnimalMap::List* pets = TumbleAnimalSystem::Instance()->GetPets(id)) {
        for (const engine::Ref<AnimalComponent>& pet : *pets) {
            // Takes the first two live, controllable pets in list order and passes over the rest.
            // With fewer than two, the step waits and searches again on a later frame.
            if (pet && pet->isControllable) {
                mergePets.push_back(pet);
                if (mergePets.size() == 2) {
                    break;
                }
            }
        }
    }
    if (mergePets.size() < 2) {
        hold();
        return;
    }
    mergeStart = std::move(onMergeStart);
    mergeDone = std::move(onMergeDone);
    engine::GameObject& first = mergePets[0]->gameObject();
    engine::GameObject& second = mergePets[1]->gameObject();
    followObject1->SetTarget(&first, engine::Vector3::Zero(), true);
    followObject2->SetTarget(&second, engine::Vector3::Zero(), true);
    pointer3D->Show(&first, &second, Tutorial3DPointer::Direction::Down);
    // The current type is deliberately not set here: PurchasePetsDone keeps its type through two
    // merges, while a merge after StopTutorial runs with Nothing.
    m_isTutorial = true;
    m_is3DTutorial = true;
    Display3DTutorial(true);
}

bool TutorialManager::HasMergePets() const {
    for (const engine::Ref<AnimalComponent>& pet : mergePets) {
        // A Ref to a destroyed pet counts as empty, so this is true while at least one of the pair
        // still exists.
        if (pet) {
            return true;
        }
    }
    return false;
}

bool TutorialManager::MergePetsHoldId(int id) const {
    for (const engine::Ref<AnimalComponent>& pet : mergePets) {
        if (pet && pet->ID == id) {
            return true;
        }
    }
    return false;
}

void TutorialManager::PetMergeStart(AnimalComponent& pet1, AnimalComponent& pet2) {
    // Compares kind IDs, not the pets themselves, so two other pets of the marked kind also
    // advance the step.
    if (MergePetsHoldId(pet1.ID) && MergePetsHoldId(pet2.ID)) {
        Run(mergeStart);
    }
}

void TutorialManager::PetMergeDone(AnimalComponent& pet1, AnimalComponent& pet2) {
    if (MergePetsHoldId(pet1.ID) && MergePetsHoldId(pet2.ID)) {
        // Cleared before the callback, because the callback may start the next merge step and fill
        // the list with a new pair, which a later clear would wipe out.
        mergePets.clear();
        Run(mergeDone);
    }
}

// ---- reports ----

void TutorialManager::OnClickPlay() {
    DisplayTutorial(false, true);
    StopTutorial();
    // With a basicAnimal of 3, the pair is looked up under ID 2.
    engine::Ref<TutorialManager> self(this);
    // Stage pets carry zero-based kind IDs.
    PlayMergeTutorial(
        LevelDataObject::Instance().basicAnimal - 1,
        [self] {
            TutorialManager* manager = self.Get();
            if (manager == nullptr) {
                return;
            }
            // Only the display goes here. The tutorial keeps running until the second callback, so
            // the pen still reports the end of the merge.
            manager->Display3DTutorial(false);
            TumbleAnimalSystem::Instance()->State = STATE::GAME;
            if (UIMain* screen = manager->uiMain.Get()) {
                screen->isContinue = false;
                screen->isSpawn = true;
            }
        },
        [self] {
            if (TutorialManager* manager = self.Get()) {
                manager->StopTutorial();
            }
        });
}

void TutorialManager::PurchasePetButtonClicked() {
    if (m_currentTutorial == Type::PurchasePet) {
        ++purchasePetCount;
        // The first purchase only raises the count. The second gives the player a pair to merge,
        // so the button step ends and a merge of ID 1 follows.
        if (purchasePetCount == 2) {
            DisplayTutorial(false, true);
            StopTutorial();
            engine::Ref<TutorialManager> self(this);
            PlayMergeTutorial(
                1,
                [self] {
                    if (TutorialManager* manager = self.Get()) {
                        manager->Display3DTutorial(false);
                        // Stopping at the start of the merge empties the pair, so PetMergeDone
                        // finds no match and no second callback is needed.
                        manager->StopTutorial();
                    }
                },
                nullptr);
        }
    } else if (m_currentTutorial == Type::Speed) {
        // Second half of the speed step: the purchase it pointed at has been made.
        DisplayTutorial(false, true);
        StopTutorial();
    }
}

void TutorialManager::PurchasePetsButtonClicked() {
    // The step is not stopped, so its type is still PurchasePets when PurchasePetsDone checks for
    // it.
    imageBackground->gameObject().SetActive(false);
    HidePointerAndMessage();
}

void TutorialManager::PurchasePetsDone() {
    if (m_currentTutorial != Type::PurchasePets) {
        return;
    }
    engine::Ref<TutorialManager> self(this);
    // Closes a merge step through the button display, which also switches off the merge background
    // with its markers and pointer, and the tutorial camera.
    const auto hide = [self] {
        if (TutorialManager* manager = self.Get()) {
            manager->DisplayTutorial(false, true);
        }
    };
    // Two merges in a row: a pair of ID 1, then a pair of ID 2. StopTutorial waits for the second
    // one, since stopping in between would end the pen's reports.
    PlayMergeTutorial(1, hide, [self, hide] {
        if (TutorialManager* manager = self.Get()) {
            manager->PlayMergeTutorial(2, hide, [self] {
                if (TutorialManager* m = self.Get()) {
                    m->StopTutorial();
                }
            });
        }
    });
}

void TutorialManager::AutoButtonClicked() {
    DisplayTutorial(false, true);
    StopTutorial();
}

void TutorialManager::X2ButtonClicked() {
    // Hiding first puts the speed button back in its place; showing again opens the overlay for
    // the second half.
    DisplayTutorial(false, true);
    DisplayTutorial(true, true);
    UserManager* profile = UserManager::Instance();
    // Raises a count of 0 to 1 before the purchase button is pointed at; a count of 5 stays 5.
    if (profile->PurchaseAnimalCount() <= 0) {
        profile->SetPurchaseAnimalCount(profile->PurchaseAnimalCount() + 1);
    }
    // Higher than the first step's message: the arrow comes down onto the purchase button from
    // just where that one stands, and a wrapped message would run under it.
    PointAt(ObjectNames::kPurchaseButton, {0.0f, 60.0f}, {0.0f, 30.0f}, Direction::Down,
            "message.tutorial.2xbutton2", -260.0f);
}

void TutorialManager::UpgradeButtonClicked() {
    // The dimmed background stays until the popup's own button is pressed.
    HidePointerAndMessage();
}

void TutorialManager::UpgradePopupOpened() {
    // Shown again for the popup's button. The negative offsets place the pointer below it, with
    // the arrow pointing up.
    DisplayTutorial(true, true);
    // The popup's free button is lifted above the dim; without it the player would be stuck.
    if (!PointAt("Button Upgrade Pet (Tutorial)", {0.0f, -60.0f}, {0.0f, -30.0f}, Direction::Up,
                 "message.tutorial.upgradebutton2", -490.0f)) {
        DisplayTutorial(false, true);
        StopTutorial();
    }
}

void TutorialManager::UpgradePetButtonClicked() {
    DisplayTutorial(false, true);
    StopTutorial();
    UserManager::Instance()->LogAnalyticsEvent("tutorial_complete");
}

// ---- lifting ----

void TutorialManager::SetParent(const std::vector<engine::GameObject*>& controls) {
    engine::GameObject* parent = tutorialParent.Get();
    for (engine::GameObject* control : controls) {
        if (control == nullptr || parent == nullptr) {
            continue;
        }
        engine::Transform* former = control->transform().parent();
        if (former == &parent->transform()) {
            continue; // lifted already; remembering the overlay as its home would strand it there
        }
        beforeParents.emplace_back(control, former != nullptr ? &former->gameObject() : nullptr);
        // Recorded before the move, because moving under the overlay can change the layers of the
        // whole subtree.
        RecordLayers(*control, m_liftedLayers);
        InstantiationHelper::SetParent(control, &parent->transform(), true, true);
        std::vector<engine::Canvas*> canvases;
        CollectCanvases(*control, canvases);
        for (engine::Canvas* canvas : canvases) {
            // A nested canvas sorts by its own layer, so without this it would stay behind the dim
            // although its parent was lifted.
            canvas->SetSortingLayerName(tutorialLayerName);
            canvasList.emplace_back(canvas);
        }
    }
}

// Undoes every lift since the last call. The lists are emptied as it goes, so the repeated calls
// from the hide methods do nothing when nothing is lifted.
void TutorialManager::ResetParent() {
    for (const engine::Ref<engine::Canvas>& canvas : canvasList) {
        if (canvas) {
            // The former layer names are not recorded; each canvas gets the same default name.
            canvas->SetSortingLayerName(defaultLayerName);
        }
    }
    canvasList.clear();
    for (const auto& [control, former] : beforeParents) {
        if (!control) {
            continue;
        }
        if (!former) {
            // Its screen is gone; left in the overlay it would float over everything.
            engine::Destroy(control.Get());
            continue;
        }
        InstantiationHelper::SetParent(control.Get(), &former->transform(), true, false);
    }
    beforeParents.clear();
    // Every lifted object gets its own layer back (interface models keep theirs).
    for (const auto& [go, layer] : m_liftedLayers) {
        // Done last, after the controls are back under their parents, so that the move cannot
        // overwrite the restored layers. Objects destroyed in the meantime are skipped.
        if (go) {
            go->SetLayer(layer);
        }
    }
    m_liftedLayers.clear();
}

bool TutorialManager::MessageArea(engine::Rect& area) const {
    if (!IsTutorial() || !textMessage3D) {
        return false;
    }
    // The card around the merge message.
    const engine::Transform* card = textMessage3D->transform().parent();
    const auto* rect = card != nullptr ? card->gameObject().GetComponent<engine::RectTransform>() : nullptr;
    if (rect == nullptr) {
        return false;
    }
    // The area is written before its size is checked, so callers should use it only when the
    // result is true. A card without width or height counts as no area.
    area = rect->ScreenRect();
    return area.width > 0.0f && area.height > 0.0f;
}

} // namespace game
