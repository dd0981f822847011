/*
 * Assembles the main interface in code: menu, stage display, result and alert cards, logo, toast
 * and indicator. Build creates the root canvas and a UIMain, then calls part builders that place
 * graphics through the UILayout helpers and store pointers in UIMain or in layout structs handed
 * over by Bind. Order matters: the grey material is set before the menu reads it, the stage
 * display is bound before the clear card looks up its star counter, and later siblings draw over
 * earlier ones. Presses travel back to UIMain and the popups through callbacks made by Call.
 */
#include "game/ui/main/MainScreenBuilder.h"

#include <cmath>
#include <functional>
#include <memory>
#include <string>

#include "engine/anim/AnimationClip.h"
#include "engine/anim/Animator.h"
#include "engine/core/World.h"
#include "engine/physics/Layers.h"
#include "engine/render/Material.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/GraphicRaycaster.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "game/core/GameLayers.h"
#include "game/core/ObjectNames.h"
#include "game/profile/UserManager.h"
#include "game/services/ADManager.h"
#include "game/ui/main/UIClear.h"
#include "game/ui/main/UIFail.h"
#include "game/ui/main/UIMain.h"
#include "game/ui/text/FontChanger.h"
#include "game/ui/widgets/SaveFailureNotice.h"
#include "game/ui/widgets/UIAdFeedback.h"
#include "game/ui/widgets/UIAlertPopup.h"
#include "game/ui/widgets/UIBurst.h"
#include "game/ui/widgets/UICanvasScaler.h"
#include "game/ui/widgets/UIConfetti.h"
#include "game/ui/widgets/UIGlowPulse.h"
#include "game/ui/widgets/UIIndicator.h"
#include "game/ui/widgets/UILayout.h"
#include "game/ui/widgets/UIProgressFill.h"
#include "game/ui/widgets/UIQuitGamePopup.h"
#include "game/ui/widgets/UIToastMessage.h"
#include "game/world/PetTemplates.h"

namespace game {
namespace {

using engine::Color;
using engine::GameObject;
using engine::Vector2;

// Palette: soft pastels for the pen, a warm cream for cards, a deep ink for text.
constexpr Color kPlay = Color::Hex(0x5cc97b);
constexpr Color kPurchase = Color::Hex(0xffb347);
constexpr Color kPurchaseFill = Color::Hex(0xffe08a);
constexpr Color kBooster = Color::Hex(0x7ab8ff);
constexpr Color kBoosterActive = Color::Hex(0xff7eb6);
// Slightly see-through white, shared by the caption plates, the round buttons and the slots of the
// clear card, so the pen shows faintly through all of them.
constexpr Color kRound = Color::Hex(0xffffff, 0.85f);
// Serves both the badge on the hint button and the second entry of the stage clock's text colours.
constexpr Color kWarning = Color::Hex(0xff4d5e);
constexpr Color kGaugeBack = Color::Hex(0x000000, 0.25f);
// One yellow for the progress bar, the clear gauge, the stars and the halo behind the upgrade
// button; changing it recolours all of these.
constexpr Color kGaugeFill = Color::Hex(0xffd23f);
// Fill of the buttons that are paid for with a video: extra pets, hints and continue.
constexpr Color kVideo = Color::Hex(0xa77dff);
// Muted fill for the secondary choice on a card (home, give up, cancel, quit), so the coloured
// button beside or above it stands out.
constexpr Color kGiveUp = Color::Hex(0xb0a8c0);

// Corners and edges of the parent, as anchors.
constexpr Vector2 kTopLeft{0.0f, 1.0f};
constexpr Vector2 kBottomLeft{0.0f, 0.0f};
constexpr Vector2 kBottomRight{1.0f, 0.0f};

using L = UILayout;

// An anchor for a pet model on the interface, drawn in the canvas pass: a pen-sized pet
// (about 1.35 model units tall before the template's scale) fills `pixels`, stands on the box's
// lower edge and turns three-quarters towards the viewer (models face +z, the viewer looks +z).
GameObject* PetAnchor(const std::string& name, GameObject& parent, Vector2 position, float pixels) {
    // Height of a pet at the template's scale. Dividing the wanted pixels by it gives the anchor's
    // scale, so a model parented here with its template scale comes out `pixels` tall.
    constexpr float kPetHeightUnits = 1.35f * PetTemplates::kPetScale;
    // The model's origin is at its feet, so the node is lowered by 0.45 of the height to bring the
    // body roughly to `position`. For 80 pixels at y = 0 the feet stand at -36 and the head
    // reaches about 44.
    const Vector2 feet{position.x, position.y - pixels * 0.45f};
    GameObject* anchor = L::Node(name, parent, L::kCenter, feet, {pixels, pixels});
    anchor->SetLayer(GameLayers::kUI3D);
    const float scale = pixels / kPetHeightUnits;
    anchor->transform().SetLocalScale({scale, scale, scale});
    // A turn of 180 degrees would face the viewer squarely; 155 stops 25 degrees short of that,
    // which gives the three-quarter view.
    anchor->transform().SetLocalEulerAngles({-12.0f, 155.0f, 0.0f});
    return anchor;
}

// Root canvas of the reference size that fits the smaller screen ratio.
GameObject* RootCanvas(const std::string& name, int sortingOrder, bool raycasts) {
    // The sorting orders passed in decide which canvas covers which: the main screen uses 0, the
    // toast 50 and the indicator 100.
    GameObject* root = GameObject::Create(name);
    root->SetLayer(engine::Layers::UI);
    root->AddComponent<engine::RectTransform>();
    auto* canvas = root->AddComponent<engine::Canvas>();
    canvas->SetSortingOrder(sortingOrder);
    auto* scaler = root->AddComponent<engine::CanvasScaler>();
    scaler->SetReferenceResolution(MainScreenBuilder::kReferenceSize);
    scaler->SetScreenMatchMode(engine::CanvasScaler::ScreenMatchMode::Expand);
    // A canvas without a raycaster takes no taps, which is what the toast needs, since it must not
    // block the buttons under it.
    if (raycasts) {
        root->AddComponent<engine::GraphicRaycaster>();
    }
    return root;
}

// Makes a button callback from an object and one of its member functions. The Ref is resolved at
// the moment of the press, so a press that arrives after the target was destroyed does nothing. T
// is deduced from both arguments, so callers pass a Ref of exactly the class that the method
// belongs to.
template <typename T> std::function<void()> Call(engine::Ref<T> target, void (T::*method)()) {
    return [target, method] {
        if (T* t = target.Get()) {
            (t->*method)();
        }
    };
}

// ---- the parts ----

void BuildMenu(UIMain& ui, GameObject& safe) {
    // The click callbacks outlive this function, so they capture this Ref instead of the reference
    // `ui`. The layout structs next to it are filled piece by piece below and bound at the very
    // end.
    engine::Ref<UIMain> main(&ui);
    UIMainBoosters::Layout boosters;
    UIMainPurchase::Layout purchaseButton;
    UIMainNextKindBar::Layout nextKind;
    nextKind.materialGrayscale = ui.materialGrayscale;

    // Level caption and the progress bar toward the next kind.
    GameObject* top = L::Node("Menu Top", safe, L::kTop, {0.0f, -150.0f}, {750.0f, 260.0f});
    // The plate is made before the label at the same spot, so the text draws on top of it.
    L::Box("Level Plate", *top, L::kTop, {0.0f, -50.0f}, {360.0f, 92.0f}, kRound, false, "pill");
    ui.LevelText = L::Label("LevelText", *top, L::kTop, {0.0f, -50.0f}, {340.0f, 80.0f}, 52);

    auto* bar =
        L::Box("Progress Slider", *top, L::kTop, {0.0f, -160.0f}, {400.0f, 40.0f}, kGaugeBack, false, "pill");
    GameObject* fillArea = L::Stretch("Fill Area", bar->gameObject());
    auto* fill =
        L::Box("Fill", *fillArea, kBottomLeft, {0.0f, 0.0f}, {0.0f, 0.0f}, kGaugeFill, false, "pill");
    // The zero size given above is only a start: the fill is stretched over its area, and from
    // then on the slider controls how much of it shows.
    fill->rectTransform()->StretchToParent();
    auto* slider = bar->gameObject().AddComponent<engine::Slider>();
    slider->SetFillRect(fill->rectTransform());
    // The slider is used as a display only; the player must not be able to drag the progress.
    slider->SetInteractable(false);
    nextKind.slider = slider;
    nextKind.textProgress = L::Label("Progress Text", bar->gameObject(), L::kCenter, {0.0f, 0.0f},
                                     {200.0f, 36.0f}, 28, Color::White());
    nextKind.textProgress->SetText("0%");
    // The caption belongs to the bar: it hides with it once every kind is found.
    engine::Text* nextCaption =
        L::KeyLabel("ui.progress.nextpet", bar->gameObject(), L::kCenter, {0.0f, 48.0f}, {400.0f, 36.0f}, 26);
    // A full bar says what brings the next kind.
    engine::Text* readyCaption =
        L::KeyLabel("ui.progress.ready", bar->gameObject(), L::kCenter, {0.0f, 48.0f}, {400.0f, 36.0f}, 26);
    // Both captions occupy the same place over the bar, so only one may be visible at a time. The
    // bar starts empty, so the "ready" one starts hidden, and UIProgressFill receives both objects
    // to switch between them.
    readyCaption->gameObject().SetActive(false);
    auto* progressFill = bar->gameObject().AddComponent<UIProgressFill>();
    progressFill->slider = slider;
    progressFill->percent = nextKind.textProgress;
    progressFill->caption = &nextCaption->gameObject();
    progressFill->fullCaption = &readyCaption->gameObject();
    nextKind.progressFill = progressFill;
    // The bar is 400 wide, so its ends lie 200 from the centre. An 80-unit model centred at 250
    // begins at about 210 and so stands just outside the bar, the current kind on the left and the
    // next on the right.
    nextKind.parentCurrentPet = PetAnchor("Current Pet", bar->gameObject(), {-250.0f, 0.0f}, 80.0f);
    nextKind.parentNextPet = PetAnchor("Next Pet", bar->gameObject(), {250.0f, 0.0f}, 80.0f);
    // Groups in MainUI belong to the menu alone, those in GameUI to a stage, and those in SharedUI
    // to both. A new group has to join one of these lists to be handled along with its screen.
    ui.MainUI.push_back(top);

    // Collection and reset on the left edge, below the current kind's model beside the bar.
    GameObject* side = L::Node("Menu Side", safe, kTopLeft, {80.0f, -360.0f}, {120.0f, 260.0f});
    engine::Button* collection =
        L::MakeButton(ObjectNames::kCollectionButton, *side, L::kTop, {0.0f, -60.0f}, {110.0f, 110.0f},
                      kRound, Call(main, &UIMain::OnClickCollectionButton));
    L::Box("Icon", L::Face(collection), L::kCenter, {0.0f, 0.0f}, {58.0f, 58.0f}, kBoosterActive, false,
           "heart");
    L::KeyLabel("ui.collection", *side, L::kTop, {0.0f, -128.0f}, {150.0f, 30.0f}, 22);
    engine::Button* reset = L::MakeButton(ObjectNames::kResetButton, *side, L::kTop, {0.0f, -200.0f},
                                          {110.0f, 110.0f}, kRound, Call(main, &UIMain::OnClickResetButton));
    L::Box("Icon", L::Face(reset), L::kCenter, {0.0f, 0.0f}, {58.0f, 58.0f}, kGaugeFill, false, "star");
    // This caption ends about 513 below the column's top (230 + 268 + 15), and the shelf begins at
    // 675 - 135 = 540, so 27 units separate them. Moving either one means checking the other.
    L::KeyLabel("ui.reset", *side, L::kTop, {0.0f, -268.0f}, {150.0f, 30.0f}, 22);
    // The rebirth trophies stand on the ground under this case, where pets do not walk (a graphic
    // the pen area leaves free, in the menu and in stages); the reset row finds it by name and
    // lights it once a trophy is earned.
    auto* shelf = L::Box("Reward Shelf", safe, kTopLeft, {70.0f, -675.0f}, {124.0f, 270.0f},
                         Color::White().WithAlpha(0.0f), false, "round:20");
    ui.SharedUI.push_back(&shelf->gameObject());
    ui.MainUI.push_back(side);

    // The play button and the purchase row at the bottom.
    GameObject* bottom = L::Node("Menu Bottom", safe, L::kBottom, {0.0f, 300.0f}, {750.0f, 560.0f});
    engine::Button* play = L::MakeButton(ObjectNames::kPlayButton, *bottom, L::kCenter, {0.0f, 170.0f},
                                         {380.0f, 130.0f}, kPlay, Call(main, &UIMain::OnClickPlay));
    L::KeyLabel("ui.play", L::Face(play), L::kCenter, {0.0f, 0.0f}, {340.0f, 100.0f}, 64, Color::White());

    // A charge ready: a halo breathes behind the button and the fill shines.
    auto chargeReady = [] {
        // The instance check comes first because the pulses may ask before the user data exists or
        // after it is gone; without it the halo simply stays dark. The same condition goes to the
        // halo and the shine, so they light up together.
        return UserManager::HasInstance() && UserManager::Instance()->PurchaseAnimalCount() >= 1;
    };
    // Made before the button so that it lies behind it. At 286 across against 230 it shows 28
    // units around the rim on average, and it starts fully transparent until its pulse raises the
    // alpha.
    auto* halo = L::Box("Image Glow", *bottom, L::kCenter, {0.0f, -106.0f}, {286.0f, 286.0f},
                        kPurchaseFill.WithAlpha(0.0f), false, "circle");
    auto* haloPulse = halo->gameObject().AddComponent<UIGlowPulse>();
    haloPulse->litWhen = chargeReady;
    haloPulse->peakAlpha = 0.55f;
    engine::Button* purchase =
        L::MakeButton(ObjectNames::kPurchaseButton, *bottom, L::kCenter, {0.0f, -110.0f}, {230.0f, 230.0f},
                      kPurchase, Call(main, &UIMain::OnClickPurchaseAnimalButton));
    // The ring is a full disc as wide as the button. The smaller face added after it covers the
    // middle, 190 of 230, which leaves a visible rim 20 units wide to show the fill.
    auto* ring = L::Box("Image Filled", L::Face(purchase), L::kCenter, {0.0f, 0.0f}, {230.0f, 230.0f},
                        kPurchaseFill, false, "circle");
    ring->SetType(engine::Image::Type::Filled);
    ring->SetFillMethod(engine::Image::FillMethod::Radial360);
    ring->SetFillOrigin(2);
    // Made between the ring and the face, so the glow brightens only the rim and leaves the model
    // and the count readable.
    auto* shine = L::Box("Image Shine", L::Face(purchase), L::kCenter, {0.0f, 0.0f}, {230.0f, 230.0f},
                         Color::White().WithAlpha(0.0f), false, "circle");
    auto* shinePulse = shine->gameObject().AddComponent<UIGlowPulse>();
    shinePulse->litWhen = chargeReady;
    shinePulse->peakAlpha = 0.5f;
    purchaseButton.imageFilledPurchaseAnimal = ring;
    // The same colour the ring is built with; the two have to change together, or the button would
    // take on another tint when its default colour is applied.
    purchaseButton.colorDefaultButton = kPurchaseFill;
    L::Box("Image Face", L::Face(purchase), L::kCenter, {0.0f, 0.0f}, {190.0f, 190.0f}, kPurchase, false,
           "circle");
    // Above the count, so its feet stay off "0/10".
    purchaseButton.parentPurchaseAnimalButton =
        PetAnchor("Pet", purchase->gameObject(), {0.0f, 26.0f}, 118.0f);
    // The count and the fever text share one box, so they can be read only one at a time. Both go
    // into the layout, which leaves the choice to the purchase part.
    purchaseButton.textPurchaseAnimalCount = L::Label("Text Count", L::Face(purchase), L::kBottom,
                                                      {0.0f, 36.0f}, {180.0f, 48.0f}, 40, Color::White());
    purchaseButton.textPurchaseAnimalFever = L::Label("Text Fever", L::Face(purchase), L::kBottom,
                                                      {0.0f, 36.0f}, {180.0f, 48.0f}, 40, Color::White());
    // An upgrade's burst, over the button and under nothing that takes a tap.
    auto* burst = L::Node("Upgrade Burst", *bottom, L::kCenter, {0.0f, -110.0f}, {230.0f, 230.0f})
                      ->AddComponent<UIBurst>();
    purchaseButton.upgradeBurst = burst;
    // Under the button, on the pen's ground: ink, as the other captions (white is lost on light grass).
    L::KeyLabel("ui.purchase", L::Face(purchase), L::kBottom, {0.0f, -26.0f}, {220.0f, 40.0f}, 30);

    // The two boosters flank the purchase button low and wide enough to clear the fence's bottom
    // corners on a 9:16 screen, where the pen comes closest to them.
    constexpr Vector2 kBoosterAt{255.0f, -150.0f};
    // The x is negated to mirror the auto button on the other side. With radii of 115 and 75 and
    // centres 255 apart, about 65 units stay free horizontally between the purchase button and
    // each booster.
    engine::Button* speed =
        L::MakeButton(ObjectNames::kSpeedButton, *bottom, L::kCenter, {-kBoosterAt.x, kBoosterAt.y},
                      {150.0f, 150.0f}, kBooster, Call(main, &UIMain::OnClickSpeedButton));
    // The background image is handed over along with the active colour, so the booster part can
    // recolour the button while the boost runs.
    boosters.imageSpeedBackground = L::FaceImage(speed);
    boosters.colorFeverSlider = kBoosterActive;
    L::KeyLabel("ui.speed", L::Face(speed), L::kCenter, {0.0f, 18.0f}, {130.0f, 70.0f}, 56, Color::White());
    // The caption's box stays inside the circle where it is as wide as the box.
    boosters.textSpeedInfinite = L::KeyLabel("ui.speed.infinite", L::Face(speed), L::kBottom, {0.0f, 40.0f},
                                             {96.0f, 30.0f}, 28, Color::White());
    boosters.textSpeedDuration = L::Label("Text Duration", L::Face(speed), L::kBottom, {0.0f, 40.0f},
                                          {96.0f, 30.0f}, 28, Color::White());
    boosters.imageSpeedADIcon = L::VideoMark(L::Face(speed), L::kTopRight, {-10.0f, -10.0f}, 44.0f);

    engine::Button* autoButton =
        L::MakeButton(ObjectNames::kAutoButton, *bottom, L::kCenter, kBoosterAt, {150.0f, 150.0f}, kBooster,
                      Call(main, &UIMain::OnClickAutoButton));
    L::KeyLabel("ui.auto", L::Face(autoButton), L::kCenter, {0.0f, 0.0f}, {130.0f, 70.0f}, 40,
                Color::White());

    // With the bar full, upgrading is what brings the next kind: a halo breathes behind the button.
    auto* upgradeHalo = L::Box("Image Upgrade Glow", *bottom, L::kCenter, {270.0f, 56.0f}, {168.0f, 168.0f},
                               kGaugeFill.WithAlpha(0.0f), false, "circle");
    auto* upgradePulse = upgradeHalo->gameObject().AddComponent<UIGlowPulse>();
    engine::Ref<UIProgressFill> fillRef(progressFill);
    upgradePulse->litWhen = [fillRef] {
        // The bar may be destroyed before the pulse, so it is looked up on every call. It must
        // also be visible: a bar that is hidden because no kind is left to find must not keep
        // advertising the upgrade, even if it is still full.
        const UIProgressFill* fill = fillRef.Get();
        return fill != nullptr && fill->gameObject().activeInHierarchy() && fill->full();
    };
    upgradePulse->peakAlpha = 0.85f;
    engine::Button* upgrade =
        L::MakeButton(ObjectNames::kUpgradeButton, *bottom, L::kCenter, {270.0f, 60.0f}, {120.0f, 120.0f},
                      kRound, Call(main, &UIMain::OnClickUpgradeButton));
    L::Box("Icon", L::Face(upgrade), L::kCenter, {0.0f, 0.0f}, {58.0f, 58.0f}, kPlay, false, "arrow:up");
    // The caption stands under the button, as Collection's and Rebirth's do: inside the circle
    // "Upgrade" had room for 10 px only.
    L::KeyLabel("ui.upgrade", *bottom, L::kCenter, {270.0f, -23.0f}, {160.0f, 38.0f}, 26);
    // The upgrade button belongs to the purchase layout, although it stands among the boosters on
    // screen.
    purchaseButton.objectUpgradeButton = &upgrade->gameObject();

    // Mirrors the upgrade button across the middle: x = -270 at the same height and size.
    engine::Button* adAnimal = L::MakeButton(ObjectNames::kAdAnimalButton, *bottom, L::kCenter,
                                             {-270.0f, 60.0f}, {120.0f, 120.0f}, kVideo, [] {});
    boosters.objectADAnimalButton = &adAnimal->gameObject();
    boosters.parentADAnimalButton = PetAnchor("Pet", adAnimal->gameObject(), {0.0f, 10.0f}, 80.0f);
    L::KeyLabel("ui.adpets", L::Face(adAnimal), L::kBottom, {0.0f, 20.0f}, {116.0f, 30.0f}, 22,
                Color::White());
    L::VideoMark(L::Face(adAnimal), L::kTopRight, {-4.0f, -4.0f}, 38.0f);
    ui.MainUI.push_back(bottom);
    // Bound last, when the fields of all three layouts have been filled; a control added to a
    // layout must be set above these calls.
    ui.Boosters().Bind(boosters);
    ui.Purchase().Bind(purchaseButton);
    ui.NextKindBar().Bind(nextKind);
}

// Builds the timer, gauge, star counter and hints of a running stage. The upper group has the same
// place and size as the menu's, so the two sets overlap and only one may be active; Build switches
// the GameUI groups off once everything exists.
void BuildStage(UIMain& ui, GameObject& safe) {
    engine::Ref<UIMain> main(&ui);
    UIMainStageHud::Layout hud;
    GameObject* top = L::Node("Stage Top", safe, L::kTop, {0.0f, -150.0f}, {750.0f, 260.0f});
    L::Box("Time Plate", *top, L::kTop, {0.0f, -50.0f}, {300.0f, 96.0f}, kRound, false, "pill");
    // The clock is a dark disc of 64 with a white dial of 46 on it, which leaves a 9-unit rim. The
    // dial and hands are children of the disc, so anything done to the clock's transform moves the
    // whole picture.
    hud.TimeClock =
        L::Box("TimeClock", *top, L::kTop, {-100.0f, -50.0f}, {64.0f, 64.0f}, L::kInk, false, "circle");
    GameObject& clock = hud.TimeClock->gameObject();
    L::Box("Dial", clock, L::kCenter, {0.0f, 0.0f}, {46.0f, 46.0f}, Color::White(), false, "circle");
    // Moved up by 8 with a length of 20, the hand reaches from -2 to 18, so it starts just behind
    // the centre. The hour hand does the same to the right, and the clock reads three.
    L::Box("Hand Minute", clock, L::kCenter, {0.0f, 8.0f}, {6.0f, 20.0f}, L::kInk, false, "pill");
    L::Box("Hand Hour", clock, L::kCenter, {6.0f, 0.0f}, {16.0f, 6.0f}, L::kInk, false, "pill");
    hud.TimeText = L::Label("TimeText", *top, L::kTop, {30.0f, -50.0f}, {190.0f, 84.0f}, 64);
    // The order counts: the normal ink comes first and the warning red second.
    hud.TimeTextColor = {L::kInk, kWarning};
    ui.ClearText = L::Label("ClearText", *top, L::kTop, {0.0f, -128.0f}, {400.0f, 44.0f}, 36);

    L::Box("ClearGauge Back", *top, L::kTop, {0.0f, -186.0f}, {520.0f, 34.0f}, kGaugeBack, false, "pill");
    // Lies exactly over its dark back plate. It is a filled image, so progress is shown by the
    // fill amount and the rectangle never changes size; it starts empty.
    auto* gauge =
        L::Box("ClearGauge", *top, L::kTop, {0.0f, -186.0f}, {520.0f, 34.0f}, kGaugeFill, false, "pill");
    gauge->SetType(engine::Image::Type::Filled);
    gauge->SetFillMethod(engine::Image::FillMethod::Horizontal);
    gauge->SetFillAmount(0.0f);
    hud.ClearGauge = gauge;

    L::Box("Star", *top, kTopLeft, {80.0f, -50.0f}, {64.0f, 64.0f}, kGaugeFill, false, "star");
    hud.StarCount = L::Label("StarCount", *top, kTopLeft, {160.0f, -50.0f}, {100.0f, 64.0f}, 52);
    ui.GameUI.push_back(top);

    GameObject* hints = L::Node("Stage Hints", safe, kBottomRight, {-110.0f, 140.0f}, {180.0f, 180.0f});
    // The two hint buttons stand on the same spot. This one shows how many hints are left and the
    // one below offers a video; the stage display receives both objects so that it can show the
    // one that applies.
    engine::Button* hint = L::MakeButton(ObjectNames::kHintButton, *hints, L::kCenter, {0.0f, 0.0f},
                                         {160.0f, 160.0f}, kPlay, Call(main, &UIMain::OnClickHintBt));
    L::KeyLabel("ui.hint", L::Face(hint), L::kCenter, {0.0f, 8.0f}, {140.0f, 60.0f}, 44, Color::White());
    L::Box("Badge", L::Face(hint), L::kTopRight, {-14.0f, -14.0f}, {56.0f, 56.0f}, kWarning, false, "circle");
    hud.HintCountText = L::Label("HintCountText", L::Face(hint), L::kTopRight, {-14.0f, -14.0f},
                                 {56.0f, 56.0f}, 34, Color::White());
    hud.HintBt = &hint->gameObject();
    engine::Button* hintAD = L::MakeButton(ObjectNames::kHintAdButton, *hints, L::kCenter, {0.0f, 0.0f},
                                           {160.0f, 160.0f}, kVideo, Call(main, &UIMain::OnClickHintBtAD));
    L::KeyLabel("ui.hint", L::Face(hintAD), L::kCenter, {0.0f, 14.0f}, {140.0f, 56.0f}, 40, Color::White());
    // A video pays for the hints: the video mark, as on every other video button.
    L::VideoMark(L::Face(hintAD), L::kBottom, {0.0f, 36.0f}, 44.0f);
    hud.HintBtAD = &hintAD->gameObject();
    ui.GameUI.push_back(hints);
    // Must happen before BuildClear runs, because the clear card reads the star counter back from
    // the bound layout.
    ui.StageHud().Bind(hud);
}

UIClear* BuildClear(UIMain& ui, GameObject& safe) {
    // Modal returns the card and writes the full-screen parent into `root`. The component sits on
    // the root, so switching the root off hides the card and everything around it together.
    GameObject* root = nullptr;
    GameObject* card = L::Modal("UIClear", safe, {640.0f, 780.0f}, root);
    auto* clear = root->AddComponent<UIClear>();
    clear->card = card->GetComponent<engine::RectTransform>();
    // The panel has two heights: the tall one for a stage that unlocked kinds, and the compact one
    // for a stage without any, when the slots are not needed. Title and buttons are anchored to
    // opposite edges, so they stay in place relative to those edges when the height changes.
    clear->cardHeight = 780.0f;
    clear->compactCardHeight = 580.0f;
    clear->uiMain = &ui;
    engine::Ref<UIClear> panel(clear);
    L::KeyLabel("ui.clear.title", *card, L::kTop, {0.0f, -80.0f}, {560.0f, 100.0f}, 72);
    // Kept as an object, not a text, because the panel needs only to show or hide the line.
    clear->NewText =
        &L::KeyLabel("ui.clear.newpets", *card, L::kTop, {0.0f, -190.0f}, {560.0f, 50.0f}, 36)->gameObject();
    constexpr int kSlots = 3;
    constexpr float kSlotSpacing = 190.0f;
    clear->slotSpacing = kSlotSpacing;
    for (int j = 0; j < kSlots; ++j) {
        // Gives -190, 0 and 190. The slots are 170 wide, so 20 units separate them, and the row
        // ends at 275 on each side, inside the 320 of the card's half width.
        const float x = (static_cast<float>(j) - 1.0f) * kSlotSpacing;
        GameObject* slot = &L::Box("Slot " + std::to_string(j), *card, L::kCenter, {x, 40.0f},
                                   {170.0f, 220.0f}, kRound, false, "round:24")
                                ->gameObject();
        // The three lists grow together, so one index means the same slot in each: its frame, the
        // anchor for its pet and its name.
        clear->NextList.push_back(slot);
        clear->NextAnimalList.push_back(PetAnchor("Pet", *slot, {0.0f, 25.0f}, 130.0f));
        clear->NameList.push_back(L::Label("Name", *slot, L::kBottom, {0.0f, 30.0f}, {160.0f, 44.0f}, 30));
    }
    // Nothing unlocked: three stars between the title and the buttons of the shorter card.
    GameObject* stars = L::Node("No New Kinds", *card, L::kBottom, {0.0f, 345.0f}, {420.0f, 110.0f});
    for (int j = 0; j < 3; ++j) {
        // The middle star is larger and sits a little higher than its neighbours, which gives the
        // row a slight arch.
        const float size = j == 1 ? 100.0f : 76.0f;
        L::Box("Star", *stars, L::kCenter, {(static_cast<float>(j) - 1.0f) * 120.0f, j == 1 ? 8.0f : -6.0f},
               {size, size}, kGaugeFill, false, "star");
    }
    stars->SetActive(false);
    clear->NoNewBand = stars;
    engine::Button* next = L::MakeButton(ObjectNames::kNextButton, *card, L::kBottom, {0.0f, 200.0f},
                                         {420.0f, 120.0f}, kPlay, Call(panel, &UIClear::OnClickNextBt));
    L::KeyLabel("ui.next", L::Face(next), L::kCenter, {0.0f, 0.0f}, {380.0f, 100.0f}, 56, Color::White());
    engine::Button* home = L::MakeButton(ObjectNames::kHomeButton, *card, L::kBottom, {0.0f, 75.0f},
                                         {300.0f, 90.0f}, kGiveUp, Call(panel, &UIClear::OnClickMenuBt));
    L::KeyLabel("ui.home", L::Face(home), L::kCenter, {0.0f, 0.0f}, {280.0f, 80.0f}, 40, Color::White());
    // Over the card: confetti, and stars flying into the stage's star counter.
    auto* confetti = L::Stretch("Confetti", *root)->AddComponent<UIConfetti>();
    // If the counter is not bound, the confetti is left without a target for its stars.
    if (const engine::Text* stars = ui.StageHud().Refs().StarCount.Get()) {
        confetti->counter = &stars->gameObject();
    }
    // Switched off only after everything has been built and wired; the panel stays hidden until a
    // stage is won.
    root->SetActive(false);
    return clear;
}

// Builds the card for a lost stage. It has two faces: the message with the continue button, and
// the "no more" message for when continuing is not offered. Both are created here, and UIFail
// receives the objects to choose between.
UIFail* BuildFail(UIMain& ui, GameObject& safe) {
    GameObject* root = nullptr;
    GameObject* card = L::Modal("UIFail", safe, {620.0f, 640.0f}, root);
    auto* fail = root->AddComponent<UIFail>();
    fail->uiMain = &ui;
    engine::Ref<UIFail> panel(fail);
    L::KeyLabel("ui.fail.title", *card, L::kTop, {0.0f, -80.0f}, {560.0f, 100.0f}, 72);
    fail->ContinueMessage =
        &L::KeyLabel("ui.fail.message", *card, L::kTop, {0.0f, -190.0f}, {560.0f, 80.0f}, 34)->gameObject();
    // Where the continue button stands on a first fail.
    fail->NoContinueMessage =
        &L::KeyLabel("ui.fail.nomore", *card, L::kCenter, {0.0f, 0.0f}, {540.0f, 140.0f}, 40)->gameObject();
    // The button is 440 wide. The video mark covers -192 to -128 and the label -110 to 200, so
    // they stay 18 units apart and inside the edges; a longer label would need a smaller mark or
    // font.
    engine::Button* cont = L::MakeButton(ObjectNames::kContinueButton, *card, L::kCenter, {0.0f, -40.0f},
                                         {440.0f, 140.0f}, kVideo, Call(panel, &UIFail::OnClickContinueBt));
    // The video mark at the left, the label and its time beside it.
    L::VideoMark(L::Face(cont), L::kCenter, {-160.0f, 0.0f}, 64.0f);
    L::KeyLabel("ui.continue", L::Face(cont), L::kCenter, {45.0f, 18.0f}, {310.0f, 70.0f}, 52,
                Color::White());
    // The countdown shares the label's x of 45, so it is centred under the word and not under the
    // whole button.
    fail->ContinueTimeText = L::Label("ContinueTimeText", L::Face(cont), L::kBottom, {45.0f, 30.0f},
                                      {200.0f, 40.0f}, 32, Color::White());
    fail->ContinueADBt = &cont->gameObject();
    engine::Button* no = L::MakeButton(ObjectNames::kGiveUpButton, *card, L::kBottom, {0.0f, 80.0f},
                                       {300.0f, 90.0f}, kGiveUp, Call(panel, &UIFail::OnClickNoBt));
    L::KeyLabel("ui.giveup", L::Face(no), L::kCenter, {0.0f, 0.0f}, {280.0f, 80.0f}, 40, Color::White());
    // The button's object is exposed as well, so the panel can control when giving up is offered.
    fail->NoBt = &no->gameObject();
    root->SetActive(false);
    return fail;
}

UIAlertPopup* BuildAlert(GameObject& safe) {
    GameObject* root = nullptr;
    GameObject* card = L::Modal("UIAlertPopup", safe, {620.0f, 460.0f}, root);
    auto* alert = root->AddComponent<UIAlertPopup>();
    engine::Ref<UIAlertPopup> popup(alert);
    // Without a title the message fills 30 to 270 below the card's top. This is the starting
    // layout, since the title is hidden just below.
    alert->textMessage = L::Label("Text Message", *card, L::kTop, {0.0f, -150.0f}, {560.0f, 240.0f}, 38);
    alert->textTitle = L::Label("Text Title", *card, L::kTop, {0.0f, -62.0f}, {560.0f, 76.0f}, 52);
    alert->textTitle->gameObject().SetActive(false);
    // With the title showing, which takes 24 to 100 below the top, the message moves down and
    // shrinks to 100 to 270. The lower edge stays where it was, so the distance to the buttons
    // does not change; the position and height belong together.
    alert->messageTitledPosition = {0.0f, -185.0f};
    alert->messageTitledHeight = 170.0f;
    engine::Button* ok = L::MakeButton("Button Okay", *card, L::kBottom, {-140.0f, 80.0f}, {250.0f, 100.0f},
                                       kPlay, Call(popup, &UIAlertPopup::OnClickOkayButton));
    alert->textOkayButton =
        L::Label("Text", L::Face(ok), L::kCenter, {0.0f, 0.0f}, {230.0f, 86.0f}, 38, Color::White());
    // The buttons are centred at -140 and 140 and are 250 wide, which leaves 30 units between
    // them.
    engine::Button* cancel =
        L::MakeButton(ObjectNames::kCancelButton, *card, L::kBottom, {140.0f, 80.0f}, {250.0f, 100.0f},
                      kGiveUp, Call(popup, &UIAlertPopup::OnClickCancelButton));
    alert->textCancelButton =
        L::Label("Text", L::Face(cancel), L::kCenter, {0.0f, 0.0f}, {230.0f, 86.0f}, 38, Color::White());
    alert->cancelButton = &cancel->gameObject();
    alert->okayButton = ok->gameObject().GetComponent<engine::RectTransform>();
    // Read back from the button itself, so it follows any change to the coordinates above. It
    // records where the okay button stands when the cancel button is beside it, and it has to come
    // after okayButton is set.
    alert->okayPairPosition = alert->okayButton->anchoredPosition();
    root->SetActive(false);
    return alert;
}

// Has the same card size and button places as the alert, but with the colours swapped: quitting is
// grey on the left, and staying in the game is the green button on the right.
UIQuitGamePopup* BuildQuit(UIMain& ui, GameObject& safe) {
    GameObject* root = nullptr;
    GameObject* card = L::Modal("UIQuitGamePopup", safe, {620.0f, 460.0f}, root);
    auto* quit = root->AddComponent<UIQuitGamePopup>();
    quit->uiMain = &ui;
    engine::Ref<UIQuitGamePopup> popup(quit);
    L::KeyLabel("ui.quit.title", *card, L::kTop, {0.0f, -70.0f}, {560.0f, 80.0f}, 56);
    L::KeyLabel("ui.quit.message", *card, L::kTop, {0.0f, -180.0f}, {560.0f, 120.0f}, 36);
    engine::Button* ok = L::MakeButton("Button Quit", *card, L::kBottom, {-140.0f, 80.0f}, {250.0f, 100.0f},
                                       kGiveUp, Call(popup, &UIQuitGamePopup::OnClickQuitGameButton));
    L::KeyLabel("ui.quit.ok", L::Face(ok), L::kCenter, {0.0f, 0.0f}, {230.0f, 86.0f}, 38, Color::White());
    engine::Button* keep =
        L::MakeButton(ObjectNames::kQuitCloseButton, *card, L::kBottom, {140.0f, 80.0f}, {250.0f, 100.0f},
                      kPlay, Call(popup, &UIQuitGamePopup::OnClickCloseButton));
    L::KeyLabel("ui.quit.cancel", L::Face(keep), L::kCenter, {0.0f, 0.0f}, {230.0f, 86.0f}, 38,
                Color::White());
    root->SetActive(false);
    return quit;
}

// The logo scene's picture on its white ground, at the same size and spot, so the start reads as
// one logo that lets the finished menu through (the overlay fades the picture in white, that is in
// its own colours).
void BuildLogo(UIMain& ui, GameObject& canvas) {
    // Parented to the canvas, not to the safe area, so the white ground also covers the parts of
    // the screen outside it. Build calls this after the other parts of the canvas, which puts the
    // logo above them.
    GameObject* logo = L::Stretch("Logo", canvas);
    auto* background = logo->AddComponent<engine::Image>();
    background->SetColor(Color::White());
    // While the logo shows, the ground catches taps, so nothing can be pressed on the menu behind
    // it.
    background->SetRaycastTarget(true);
    ui.imageLogoBackground = background;
    auto* mark =
        L::Box("Image Logo", *logo, L::kCenter, {0.0f, 0.0f},
               {MainScreenBuilder::kLogoSize, MainScreenBuilder::kLogoSize}, Color::White(), false, "logo");
    mark->SetPreserveAspect(true);
    ui.imageLogo = mark;
    ui.objectLogo = logo;
    logo->SetActive(false);
}

void BuildDebugHierarchy(UIMain& ui, GameObject& safe) {
    engine::Ref<UIMain> main(&ui);
    engine::Image* panel = L::Box("Runtime Hierarchy", safe, L::kCenter, {0.0f, 0.0f}, {700.0f, 900.0f},
                                  L::kDim, true, "round:24");
    L::Label("Text", panel->gameObject(), L::kCenter, {0.0f, 0.0f}, {660.0f, 860.0f}, 28, Color::White())
        ->SetText("Runtime hierarchy");
    // Only a debug build of the screen gets this panel; in other cases the field is not assigned
    // here.
    ui.objectRuntimeHierarchy = &panel->gameObject();
    panel->gameObject().SetActive(false);
    // A small, faint corner button: a development aid, not part of the game's look.
    L::MakeButton("Button Debug", safe, kBottomLeft, {30.0f, 30.0f}, {48.0f, 48.0f},
                  Color::White().WithAlpha(0.08f), Call(main, &UIMain::OnClickDisplayRuntimeHierarchyButton));
}

// Height of the toast's centre over the screen's: clear of a 640-unit card, under the top bar.
constexpr float kToastHeight = 380.0f;

UIToastMessage* BuildToast() {
    GameObject* root = RootCanvas("Toast Canvas", 50, false);
    engine::World::BuildScope scope;
    auto* toast = root->AddComponent<UIToastMessage>();
    root->AddComponent<SaveFailureNotice>();
    // Above the popups' cards (their buttons sit in the middle of the screen) and below the top
    // bar, with room for two lines.
    GameObject* anchor = L::Node("TextAnchor", *root, L::kCenter, {0.0f, kToastHeight}, {660.0f, 124.0f});
    GameObject* parent = L::Node("TextParent", *anchor, L::kCenter, {0.0f, 0.0f}, {660.0f, 124.0f});
    // The group serves the fade, since its alpha applies to background and text together, and it
    // also keeps them from blocking taps.
    parent->AddComponent<engine::CanvasGroup>()->SetBlocksRaycasts(false);
    toast->background =
        L::Box("Background", *parent, L::kCenter, {0.0f, 0.0f}, {660.0f, 124.0f}, L::kDim, false, "round:40")
            ->GetComponent<engine::RectTransform>();
    toast->textParent = parent;
    toast->textMessage =
        L::Label("Text", *parent, L::kCenter, {0.0f, 0.0f}, {600.0f, 104.0f}, 34, Color::White());

    // Pops in, rises a little and fades out; runs on unscaled time so it also shows while paused.
    engine::AnimationClip clip(UIToastMessage::kStateName, 1.8f, false);
    clip.AddVectorKeys("TextAnchor/TextParent", engine::AnimProperty::LocalPosition,
                       {{0.0f, {0.0f, 0.0f, 0.0f}}, {1.8f, {0.0f, 16.0f, 0.0f}}});
    // Opacity rises from 0 to 1 in the first 0.15 s, stays at 1 until 1.4 s and is back at 0 at
    // 1.8 s, the clip's length. The first function writes a sampled value to the group, and the
    // second reads the current one, giving 1 when there is no group.
    clip.AddCustomCurve(
        "TextAnchor/TextParent",
        engine::AnimationCurve({{0.0f, 0.0f}, {0.15f, 1.0f}, {1.4f, 1.0f}, {1.8f, 0.0f}}),
        [](GameObject& go, float alpha) {
            if (auto* group = go.GetComponent<engine::CanvasGroup>()) {
                group->SetAlpha(alpha);
            }
        },
        [](const GameObject& go) {
            const auto* group = go.GetComponent<engine::CanvasGroup>();
            return group != nullptr ? group->alpha() : 1.0f;
        });
    // The mark comes at 1.0 s, while the toast is still fully opaque and 0.4 s before the fade
    // begins, so it does not mean that the clip has finished.
    clip.AddEvent(1.0f, UIToastMessage::kEndMark);
    auto* animator = root->AddComponent<engine::Animator>();
    // The clip is moved into the animator, so keys and events have to be added before this point.
    animator->AddState(UIToastMessage::kStateName, std::move(clip));
    animator->SetUnscaledTime(true);
    toast->animator = animator;
    return toast;
}

// Sits on the highest canvas and has a raycaster, so its dark background takes the taps meant for
// the screens below as long as it is active.
UIIndicator* BuildIndicator() {
    GameObject* root = RootCanvas("Indicator Canvas", 100, true);
    engine::World::BuildScope scope;
    auto* indicator = root->AddComponent<UIIndicator>();
    // Everything visible hangs under this one child, which lets it be switched off while the
    // indicator component on the root stays active.
    GameObject* parent = L::Stretch("Parent", *root);
    GameObject* background = L::Stretch("Image Background", *parent);
    auto* dim = background->AddComponent<engine::Image>();
    dim->SetColor(Color::Black().WithAlpha(UIIndicator::kBackgroundAlpha));
    dim->SetRaycastTarget(true);
    // The spinner: a ring of dots fading round, which the indicator turns while it shows.
    GameObject* spinner = L::Node("Image", *background, L::kCenter, {0.0f, 0.0f}, {120.0f, 120.0f});
    constexpr int kDots = 8;
    for (int i = 0; i < kDots; ++i) {
        // Spreads eight dots evenly over a full turn, growing and gaining opacity with i. Dot 0 is
        // at angle 0 with size 14 and alpha 0.25; dot 4 is at half a turn with size 19 and alpha
        // 0.625. The largest dot reaches about 57 from the centre, inside the 60 of the node's
        // half width.
        const float a = 6.2831853f * static_cast<float>(i) / kDots;
        const float size = 14.0f + 10.0f * static_cast<float>(i) / kDots;
        L::Box("Dot", *spinner, L::kCenter, {std::cos(a) * 46.0f, std::sin(a) * 46.0f}, {size, size},
               Color::White().WithAlpha(0.25f + 0.75f * static_cast<float>(i) / kDots), false, "circle");
    }
    return indicator;
}

} // namespace

// Creates everything once per scene load and returns pointers to the pieces that other code needs.
// The camera is stored in UIMain and must outlive its use there; `debug` only adds the hierarchy
// panel and its corner button.
MainScreenBuilder::Screen MainScreenBuilder::Build(engine::Camera& worldCamera, bool debug) {
    Screen screen;
    GameObject* root = RootCanvas("Canvas", 0, true);
    {
        engine::World::BuildScope scope;
        auto* scaler = root->AddComponent<UICanvasScaler>();
        scaler->defaultSize = kReferenceSize;
        scaler->pointType = CanvasPoint::Top;
        scaler->useScaling = false;
        GameObject* safe = L::Stretch("SafeArea", *root);

        GameObject* host = L::Stretch("UIMain", *safe);
        auto* ui = host->AddComponent<UIMain>();
        ui->camera = &worldCamera;
        ui->backgroundColors = {Color::Hex(0xbfe6f5), Color::Hex(0xd9f2c4), Color::Hex(0xffe3ec),
                                Color::Hex(0xfff1c9), Color::Hex(0xe6dcff)};
        // Has to be set before BuildMenu, which copies it into the layout of the next-kind bar.
        ui->materialGrayscale = std::make_shared<engine::Material>(engine::ShaderKind::Grey);

        // The controls stand in a column of the reference width over the pen, full height: on a
        // screen wider than the reference they stay beside the pen instead of at the far edges.
        GameObject* column = GameObject::Create("Pen Column", &host->transform());
        column->SetLayer(engine::Layers::UI);
        auto* columnRect = column->AddComponent<engine::RectTransform>();
        // Both horizontal anchors are at the middle and the vertical ones at the bottom and top.
        // The size delta therefore gives the width directly, while its y of 0 means exactly as
        // tall as the parent.
        columnRect->SetAnchors({0.5f, 0.0f}, {0.5f, 1.0f});
        columnRect->SetSizeDelta({kReferenceSize.x, 0.0f});
        ui->penColumn = columnRect;
        BuildMenu(*ui, *column);
        // Goes before BuildClear for the sake of the star counter.
        BuildStage(*ui, *column);
        // Options sit in the corner in both layouts.
        engine::Button* options = L::MakeButton(ObjectNames::kOptionsButton, *column, L::kTopRight,
                                                {-70.0f, -70.0f}, {100.0f, 100.0f}, kRound,
                                                Call(engine::Ref<UIMain>(ui), &UIMain::OnClickOptionButton));
        ui->SharedUI.push_back(&options->gameObject());
        // Places dots at -22, 0 and 22; at 16 wide they are 6 units apart.
        for (int i = -1; i <= 1; ++i) {
            L::Box("Dot", L::Face(options), L::kCenter, {static_cast<float>(i) * 22.0f, 0.0f}, {16.0f, 16.0f},
                   L::kInk, false, "circle");
        }
        // Made after the column and before the cards, so a popup placed in the slot covers the
        // menu but is itself covered by the clear, fail, alert and quit cards.
        screen.popupSlot = L::Stretch(ObjectNames::kPopupSlot, *host);
        screen.clear = BuildClear(*ui, *host);
        screen.fail = BuildFail(*ui, *host);
        screen.alert = BuildAlert(*host);
        screen.quit = BuildQuit(*ui, *host);
        if (debug) {
            BuildDebugHierarchy(*ui, *host);
        }
        BuildLogo(*ui, *root);
        // The panels exist only from here on, so UIMain learns about them now and not while the
        // menu is being built.
        ui->ResultPanels().Bind(screen.clear, screen.fail);
        ui->SetWidgetPopups(screen.alert, screen.quit);
        // The screen starts as a menu: the stage groups go dark, and the menu and shared groups
        // stay on. This waits until the end, when the list is complete.
        for (const auto& go : ui->GameUI) {
            go->SetActive(false);
        }
        screen.uiMain = ui;
        screen.canvas = root->GetComponent<engine::Canvas>();
    }
    // A reload of the scene keeps the first toast and indicator; the new copies remove themselves.
    BuildToast();
    BuildIndicator();
    // Taken from Instance and not from the builders' return values, because after a reload the
    // copy just built is not the one that stays.
    screen.toast = UIToastMessage::Instance();
    screen.indicator = UIIndicator::Instance();
    // Ownership of the feedback object passes to the ad manager, and every build hands over a new
    // one.
    ADManager::Instance()->SetFeedback(std::make_unique<UIAdFeedback>());
    return screen;
}

} // namespace game
