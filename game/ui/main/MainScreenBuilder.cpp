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
#include "game/services/ADManager.h"
#include "game/ui/main/UIClear.h"
#include "game/ui/main/UIFail.h"
#include "game/ui/main/UIMain.h"
#include "game/ui/text/FontChanger.h"
#include "game/ui/widgets/UIAdFeedback.h"
#include "game/ui/widgets/UIAlertPopup.h"
#include "game/ui/widgets/UICanvasScaler.h"
#include "game/ui/widgets/UIIndicator.h"
#include "game/ui/widgets/UIQuitGamePopup.h"
#include "game/ui/widgets/UIStringBagText.h"
#include "game/ui/widgets/UIToastMessage.h"
#include "game/world/PetTemplates.h"

namespace game {
namespace {

using engine::Color;
using engine::GameObject;
using engine::Vector2;

// Palette: soft pastels for the pen, a warm cream for cards, a deep ink for text.
constexpr Color kInk = Color::Hex(0x3b3355);
constexpr Color kCard = Color::Hex(0xfff8ec);
constexpr Color kDim = Color::Hex(0x1d1830, 0.55f);
constexpr Color kPlay = Color::Hex(0x5cc97b);
constexpr Color kPurchase = Color::Hex(0xffb347);
constexpr Color kPurchaseFill = Color::Hex(0xffe08a);
constexpr Color kBooster = Color::Hex(0x7ab8ff);
constexpr Color kBoosterActive = Color::Hex(0xff7eb6);
constexpr Color kRound = Color::Hex(0xffffff, 0.85f);
constexpr Color kWarning = Color::Hex(0xff4d5e);
constexpr Color kGaugeBack = Color::Hex(0x000000, 0.25f);
constexpr Color kGaugeFill = Color::Hex(0xffd23f);
constexpr Color kVideo = Color::Hex(0xa77dff);
constexpr Color kGiveUp = Color::Hex(0xb0a8c0);

// Corners and edges of the parent, as anchors.
constexpr Vector2 kCenter{0.5f, 0.5f};
constexpr Vector2 kTop{0.5f, 1.0f};
constexpr Vector2 kTopLeft{0.0f, 1.0f};
constexpr Vector2 kTopRight{1.0f, 1.0f};
constexpr Vector2 kBottom{0.5f, 0.0f};
constexpr Vector2 kBottomLeft{0.0f, 0.0f};
constexpr Vector2 kBottomRight{1.0f, 0.0f};

// An interface node: a rectangle anchored at one point of its parent.
GameObject* Node(const std::string& name, GameObject& parent, Vector2 anchor, Vector2 position,
                 Vector2 size) {
    GameObject* go = GameObject::Create(name, &parent.transform());
    go->SetLayer(engine::Layers::UI);
    auto* rect = go->AddComponent<engine::RectTransform>();
    rect->SetAnchors(anchor, anchor);
    rect->SetAnchoredPosition(position);
    rect->SetSizeDelta(size);
    return go;
}

// A node over the whole parent.
GameObject* Stretch(const std::string& name, GameObject& parent) {
    GameObject* go = GameObject::Create(name, &parent.transform());
    go->SetLayer(engine::Layers::UI);
    go->AddComponent<engine::RectTransform>()->StretchToParent();
    return go;
}

engine::Image* Box(const std::string& name, GameObject& parent, Vector2 anchor, Vector2 position,
                   Vector2 size, Color colour, bool blocks = false, const char* sprite = "") {
    auto* image = Node(name, parent, anchor, position, size)->AddComponent<engine::Image>();
    image->SetColor(colour);
    image->SetSprite(sprite);
    image->SetRaycastTarget(blocks);
    return image;
}

engine::Text* Label(const std::string& name, GameObject& parent, Vector2 anchor, Vector2 position,
                    Vector2 size, int fontSize, Color colour = kInk) {
    auto* text = Node(name, parent, anchor, position, size)->AddComponent<engine::Text>();
    text->SetFontSize(fontSize);
    text->SetColor(colour);
    text->SetAlignment(engine::TextAnchor::MiddleCenter);
    text->SetBestFit(true);
    text->SetBestFitRange(fontSize / 2, fontSize);
    text->SetRaycastTarget(false);
    FontChanger::Bind(*text);
    return text;
}

// A label showing the string-bag text of key.
engine::Text* KeyLabel(const std::string& key, GameObject& parent, Vector2 anchor, Vector2 position,
                       Vector2 size, int fontSize, Color colour = kInk) {
    engine::Text* text = Label("Text " + key, parent, anchor, position, size, fontSize, colour);
    auto* binding = text->gameObject().AddComponent<UIStringBagText>();
    binding->key = key;
    binding->text = text;
    return text;
}

// A raised button: the pressable shadow shape with the face a little above it. Labels and icons
// go on the face (Face()); the button's own object is what layouts show and hide. Square buttons
// are circles, others pills.
engine::Button* MakeButton(const std::string& name, GameObject& parent, Vector2 anchor, Vector2 position,
                           Vector2 size, Color colour, std::function<void()> onClick) {
    const std::string sprite = std::abs(size.x - size.y) < 1.0f ? "circle" : "pill";
    engine::Image* shadow = Box(name, parent, anchor, position, size,
                                Color(colour.r * 0.7f, colour.g * 0.7f, colour.b * 0.75f, colour.a), true);
    shadow->SetSprite(sprite);
    engine::Image* face =
        Box("Face", shadow->gameObject(), kCenter, {0.0f, 4.0f}, {size.x, size.y - 8.0f}, colour);
    face->SetSprite(sprite);
    auto* button = shadow->gameObject().AddComponent<engine::Button>();
    button->SetTargetGraphic(shadow);
    button->SetPressedScale(0.92f);
    button->onClick.Subscribe(std::move(onClick));
    return button;
}

GameObject& Face(engine::Button* button) {
    return button->transform().Find("Face")->gameObject();
}

engine::Image* FaceImage(engine::Button* button) {
    return Face(button).GetComponent<engine::Image>();
}

// A full-screen dim that swallows taps, with a card in the middle; returns the card.
GameObject* Modal(const std::string& name, GameObject& parent, Vector2 cardSize, GameObject*& root) {
    root = Stretch(name, parent);
    auto* dim = root->AddComponent<engine::Image>();
    dim->SetColor(kDim);
    dim->SetRaycastTarget(true);
    return &Box("Card", *root, kCenter, {0.0f, 0.0f}, cardSize, kCard, true, "round:36")->gameObject();
}

// An anchor for a pet model on the interface, drawn in the canvas pass: a pen-sized pet
// (about 1.35 model units tall before the template's scale) fills `pixels`, stands on the box's
// lower edge and turns three-quarters towards the viewer (models face +z, the viewer looks +z).
GameObject* ModelAnchor(const std::string& name, GameObject& parent, Vector2 position, float pixels) {
    constexpr float kPetHeightUnits = 1.35f * PetTemplates::kPetScale;
    const Vector2 feet{position.x, position.y - pixels * 0.45f};
    GameObject* anchor = Node(name, parent, kCenter, feet, {pixels, pixels});
    anchor->SetLayer(engine::Layers::NameToLayer("UI3D"));
    const float scale = pixels / kPetHeightUnits;
    anchor->transform().SetLocalScale({scale, scale, scale});
    anchor->transform().SetLocalEulerAngles({-12.0f, 155.0f, 0.0f});
    return anchor;
}

// Root canvas of the reference size that fits the smaller screen ratio.
GameObject* RootCanvas(const std::string& name, int sortingOrder, bool raycasts) {
    GameObject* root = GameObject::Create(name);
    root->SetLayer(engine::Layers::UI);
    root->AddComponent<engine::RectTransform>();
    auto* canvas = root->AddComponent<engine::Canvas>();
    canvas->SetSortingOrder(sortingOrder);
    auto* scaler = root->AddComponent<engine::CanvasScaler>();
    scaler->SetReferenceResolution(MainScreenBuilder::kReferenceSize);
    scaler->SetScreenMatchMode(engine::CanvasScaler::ScreenMatchMode::Expand);
    if (raycasts) {
        root->AddComponent<engine::GraphicRaycaster>();
    }
    return root;
}

template <typename T> std::function<void()> Call(engine::Ref<T> target, void (T::*method)()) {
    return [target, method] {
        if (T* t = target.Get()) {
            (t->*method)();
        }
    };
}

// ---- the parts ----

void BuildMenu(UIMain& ui, GameObject& safe) {
    engine::Ref<UIMain> main(&ui);

    // Level caption and the progress bar toward the next kind.
    GameObject* top = Node("Menu Top", safe, kTop, {0.0f, -150.0f}, {750.0f, 260.0f});
    Box("Level Plate", *top, kTop, {0.0f, -50.0f}, {360.0f, 92.0f}, kRound, false, "pill");
    ui.LevelText = Label("LevelText", *top, kTop, {0.0f, -50.0f}, {340.0f, 80.0f}, 52);

    auto* bar =
        Box("Progress Slider", *top, kTop, {0.0f, -160.0f}, {400.0f, 40.0f}, kGaugeBack, false, "pill");
    GameObject* fillArea = Stretch("Fill Area", bar->gameObject());
    auto* fill = Box("Fill", *fillArea, kBottomLeft, {0.0f, 0.0f}, {0.0f, 0.0f}, kGaugeFill, false, "pill");
    fill->rectTransform()->StretchToParent();
    auto* slider = bar->gameObject().AddComponent<engine::Slider>();
    slider->SetFillRect(fill->rectTransform());
    slider->SetInteractable(false);
    ui.slider = slider;
    ui.textProgress =
        Label("Progress Text", bar->gameObject(), kCenter, {0.0f, 0.0f}, {200.0f, 36.0f}, 28, Color::White());
    ui.textProgress->SetText("0%");
    KeyLabel("ui.progress.nextpet", *top, kTop, {0.0f, -112.0f}, {400.0f, 36.0f}, 26);
    ui.parentCurrentPet = ModelAnchor("Current Pet", bar->gameObject(), {-250.0f, 0.0f}, 80.0f);
    ui.parentNextPet = ModelAnchor("Next Pet", bar->gameObject(), {250.0f, 0.0f}, 80.0f);
    ui.MainUI.push_back(top);

    // Collection and reset on the left edge.
    GameObject* side = Node("Menu Side", safe, kTopLeft, {80.0f, -300.0f}, {120.0f, 260.0f});
    engine::Button* collection =
        MakeButton("Button Collection", *side, kTop, {0.0f, -60.0f}, {110.0f, 110.0f}, kRound,
                   Call(main, &UIMain::OnClickCollectionButton));
    Box("Icon", Face(collection), kCenter, {0.0f, 0.0f}, {58.0f, 58.0f}, kBoosterActive, false, "heart");
    KeyLabel("ui.collection", *side, kTop, {0.0f, -128.0f}, {150.0f, 30.0f}, 22);
    engine::Button* reset = MakeButton("Button Reset", *side, kTop, {0.0f, -200.0f}, {110.0f, 110.0f}, kRound,
                                       Call(main, &UIMain::OnClickResetButton));
    Box("Icon", Face(reset), kCenter, {0.0f, 0.0f}, {58.0f, 58.0f}, kGaugeFill, false, "star");
    KeyLabel("ui.reset", *side, kTop, {0.0f, -268.0f}, {150.0f, 30.0f}, 22);
    ui.MainUI.push_back(side);

    // The play button and the purchase row at the bottom.
    GameObject* bottom = Node("Menu Bottom", safe, kBottom, {0.0f, 300.0f}, {750.0f, 560.0f});
    engine::Button* play = MakeButton("PlayButton", *bottom, kCenter, {0.0f, 170.0f}, {380.0f, 130.0f}, kPlay,
                                      Call(main, &UIMain::OnClickPlay));
    KeyLabel("ui.play", Face(play), kCenter, {0.0f, 0.0f}, {340.0f, 100.0f}, 64, Color::White());

    engine::Button* purchase =
        MakeButton("Button Purchase", *bottom, kCenter, {0.0f, -110.0f}, {230.0f, 230.0f}, kPurchase,
                   Call(main, &UIMain::OnClickPurchaseAnimalButton));
    auto* ring = Box("Image Filled", Face(purchase), kCenter, {0.0f, 0.0f}, {230.0f, 230.0f}, kPurchaseFill,
                     false, "circle");
    ring->SetType(engine::Image::Type::Filled);
    ring->SetFillMethod(engine::Image::FillMethod::Radial360);
    ring->SetFillOrigin(2);
    ui.imageFilledPurchaseAnimal = ring;
    ui.colorDefaultButton = kPurchaseFill;
    Box("Image Face", Face(purchase), kCenter, {0.0f, 0.0f}, {190.0f, 190.0f}, kPurchase, false, "circle");
    ui.parentPurchaseAnimalButton = ModelAnchor("Pet", purchase->gameObject(), {0.0f, 15.0f}, 130.0f);
    ui.textPurchaseAnimalCount =
        Label("Text Count", Face(purchase), kBottom, {0.0f, 36.0f}, {180.0f, 48.0f}, 40, Color::White());
    ui.textPurchaseAnimalFever =
        Label("Text Fever", Face(purchase), kBottom, {0.0f, 36.0f}, {180.0f, 48.0f}, 40, Color::White());
    KeyLabel("ui.purchase", Face(purchase), kBottom, {0.0f, -26.0f}, {220.0f, 40.0f}, 30, Color::White());

    engine::Button* speed = MakeButton("Button Speed", *bottom, kCenter, {-245.0f, -130.0f}, {150.0f, 150.0f},
                                       kBooster, Call(main, &UIMain::OnClickSpeedButton));
    ui.imageSpeedBackground = FaceImage(speed);
    ui.colorFeverSlider = kBoosterActive;
    KeyLabel("ui.speed", Face(speed), kCenter, {0.0f, 18.0f}, {130.0f, 70.0f}, 56, Color::White());
    ui.textSpeedInfinite = KeyLabel("ui.speed.infinite", Face(speed), kBottom, {0.0f, 30.0f}, {130.0f, 36.0f},
                                    28, Color::White());
    ui.textSpeedDuration =
        Label("Text Duration", Face(speed), kBottom, {0.0f, 30.0f}, {130.0f, 36.0f}, 28, Color::White());
    ui.imageSpeedADIcon = Box("Image AD Icon", Face(speed), kTopRight, {-10.0f, -10.0f}, {44.0f, 44.0f},
                              kVideo, false, "circle");

    engine::Button* autoButton =
        MakeButton("Button Auto", *bottom, kCenter, {245.0f, -130.0f}, {150.0f, 150.0f}, kBooster,
                   Call(main, &UIMain::OnClickAutoButton));
    KeyLabel("ui.auto", Face(autoButton), kCenter, {0.0f, 0.0f}, {130.0f, 70.0f}, 40, Color::White());

    engine::Button* upgrade = MakeButton("Button Upgrade", *bottom, kCenter, {270.0f, 60.0f},
                                         {120.0f, 120.0f}, kRound, Call(main, &UIMain::OnClickUpgradeButton));
    Box("Icon", Face(upgrade), kCenter, {0.0f, 12.0f}, {50.0f, 50.0f}, kPlay, false, "arrow:up");
    KeyLabel("ui.upgrade", Face(upgrade), kBottom, {0.0f, 22.0f}, {116.0f, 32.0f}, 24);

    engine::Button* adAnimal =
        MakeButton("Button AD Animal", *bottom, kCenter, {-270.0f, 60.0f}, {120.0f, 120.0f}, kVideo, [] {});
    ui.objectADAnimalButton = &adAnimal->gameObject();
    ui.parentADAnimalButton = ModelAnchor("Pet", adAnimal->gameObject(), {0.0f, 10.0f}, 80.0f);
    KeyLabel("ui.adpets", Face(adAnimal), kBottom, {0.0f, 20.0f}, {116.0f, 30.0f}, 22, Color::White());
    ui.MainUI.push_back(bottom);
}

void BuildStage(UIMain& ui, GameObject& safe) {
    engine::Ref<UIMain> main(&ui);
    GameObject* top = Node("Stage Top", safe, kTop, {0.0f, -150.0f}, {750.0f, 260.0f});
    Box("Time Plate", *top, kTop, {0.0f, -50.0f}, {300.0f, 96.0f}, kRound, false, "pill");
    ui.TimeClock = Box("TimeClock", *top, kTop, {-100.0f, -50.0f}, {64.0f, 64.0f}, kInk, false, "circle");
    GameObject& clock = ui.TimeClock->gameObject();
    Box("Dial", clock, kCenter, {0.0f, 0.0f}, {46.0f, 46.0f}, Color::White(), false, "circle");
    Box("Hand Minute", clock, kCenter, {0.0f, 8.0f}, {6.0f, 20.0f}, kInk, false, "pill");
    Box("Hand Hour", clock, kCenter, {6.0f, 0.0f}, {16.0f, 6.0f}, kInk, false, "pill");
    ui.TimeText = Label("TimeText", *top, kTop, {30.0f, -50.0f}, {190.0f, 84.0f}, 64);
    ui.TimeTextColor = {kInk, kWarning};
    ui.ClearText = Label("ClearText", *top, kTop, {0.0f, -128.0f}, {400.0f, 44.0f}, 36);

    Box("ClearGauge Back", *top, kTop, {0.0f, -186.0f}, {520.0f, 34.0f}, kGaugeBack, false, "pill");
    auto* gauge = Box("ClearGauge", *top, kTop, {0.0f, -186.0f}, {520.0f, 34.0f}, kGaugeFill, false, "pill");
    gauge->SetType(engine::Image::Type::Filled);
    gauge->SetFillMethod(engine::Image::FillMethod::Horizontal);
    gauge->SetFillAmount(0.0f);
    ui.ClearGauge = gauge;

    Box("Star", *top, kTopLeft, {80.0f, -50.0f}, {64.0f, 64.0f}, kGaugeFill, false, "star");
    ui.StarCount = Label("StarCount", *top, kTopLeft, {160.0f, -50.0f}, {100.0f, 64.0f}, 52);
    ui.GameUI.push_back(top);

    GameObject* hints = Node("Stage Hints", safe, kBottomRight, {-110.0f, 140.0f}, {180.0f, 180.0f});
    engine::Button* hint = MakeButton("Button Hint", *hints, kCenter, {0.0f, 0.0f}, {160.0f, 160.0f}, kPlay,
                                      Call(main, &UIMain::OnClickHintBt));
    KeyLabel("ui.hint", Face(hint), kCenter, {0.0f, 8.0f}, {140.0f, 60.0f}, 44, Color::White());
    Box("Badge", Face(hint), kTopRight, {-14.0f, -14.0f}, {56.0f, 56.0f}, kWarning, false, "circle");
    ui.HintCountText =
        Label("HintCountText", Face(hint), kTopRight, {-14.0f, -14.0f}, {56.0f, 56.0f}, 34, Color::White());
    ui.HintBt = &hint->gameObject();
    engine::Button* hintAD = MakeButton("Button Hint AD", *hints, kCenter, {0.0f, 0.0f}, {160.0f, 160.0f},
                                        kVideo, Call(main, &UIMain::OnClickHintBtAD));
    KeyLabel("ui.hint", Face(hintAD), kCenter, {0.0f, 14.0f}, {140.0f, 56.0f}, 40, Color::White());
    KeyLabel("ui.free", Face(hintAD), kBottom, {0.0f, 30.0f}, {140.0f, 34.0f}, 26, Color::White());
    ui.HintBtAD = &hintAD->gameObject();
    ui.GameUI.push_back(hints);
}

UIClear* BuildClear(UIMain& ui, GameObject& safe) {
    GameObject* root = nullptr;
    GameObject* card = Modal("UIClear", safe, {640.0f, 780.0f}, root);
    auto* clear = root->AddComponent<UIClear>();
    clear->uiMain = &ui;
    engine::Ref<UIClear> panel(clear);
    KeyLabel("ui.clear.title", *card, kTop, {0.0f, -80.0f}, {560.0f, 100.0f}, 72);
    clear->NewText =
        &KeyLabel("ui.clear.newpets", *card, kTop, {0.0f, -190.0f}, {560.0f, 50.0f}, 36)->gameObject();
    constexpr int kSlots = 3;
    for (int j = 0; j < kSlots; ++j) {
        const float x = (static_cast<float>(j) - 1.0f) * 190.0f;
        GameObject* slot = &Box("Slot " + std::to_string(j), *card, kCenter, {x, 40.0f}, {170.0f, 220.0f},
                                kRound, false, "round:24")
                                ->gameObject();
        clear->NextList.push_back(slot);
        clear->NextAnimalList.push_back(ModelAnchor("Pet", *slot, {0.0f, 25.0f}, 130.0f));
        clear->NameList.push_back(Label("Name", *slot, kBottom, {0.0f, 30.0f}, {160.0f, 44.0f}, 30));
    }
    engine::Button* next = MakeButton("Button Next", *card, kBottom, {0.0f, 200.0f}, {420.0f, 120.0f}, kPlay,
                                      Call(panel, &UIClear::OnClickNextBt));
    KeyLabel("ui.next", Face(next), kCenter, {0.0f, 0.0f}, {380.0f, 100.0f}, 56, Color::White());
    engine::Button* home = MakeButton("Button Home", *card, kBottom, {0.0f, 75.0f}, {300.0f, 90.0f}, kGiveUp,
                                      Call(panel, &UIClear::OnClickMenuBt));
    KeyLabel("ui.home", Face(home), kCenter, {0.0f, 0.0f}, {280.0f, 80.0f}, 40, Color::White());
    root->SetActive(false);
    return clear;
}

UIFail* BuildFail(UIMain& ui, GameObject& safe) {
    GameObject* root = nullptr;
    GameObject* card = Modal("UIFail", safe, {620.0f, 640.0f}, root);
    auto* fail = root->AddComponent<UIFail>();
    fail->uiMain = &ui;
    engine::Ref<UIFail> panel(fail);
    KeyLabel("ui.fail.title", *card, kTop, {0.0f, -80.0f}, {560.0f, 100.0f}, 72);
    KeyLabel("ui.fail.message", *card, kTop, {0.0f, -190.0f}, {560.0f, 80.0f}, 34);
    engine::Button* cont = MakeButton("Button Continue", *card, kCenter, {0.0f, -40.0f}, {440.0f, 140.0f},
                                      kVideo, Call(panel, &UIFail::OnClickContinueBt));
    KeyLabel("ui.continue", Face(cont), kCenter, {0.0f, 18.0f}, {400.0f, 70.0f}, 52, Color::White());
    fail->ContinueTimeText =
        Label("ContinueTimeText", Face(cont), kBottom, {0.0f, 30.0f}, {200.0f, 40.0f}, 32, Color::White());
    fail->ContinueADBt = &cont->gameObject();
    engine::Button* no = MakeButton("Button GiveUp", *card, kBottom, {0.0f, 80.0f}, {300.0f, 90.0f}, kGiveUp,
                                    Call(panel, &UIFail::OnClickNoBt));
    KeyLabel("ui.giveup", Face(no), kCenter, {0.0f, 0.0f}, {280.0f, 80.0f}, 40, Color::White());
    fail->NoBt = &no->gameObject();
    root->SetActive(false);
    return fail;
}

UIAlertPopup* BuildAlert(GameObject& safe) {
    GameObject* root = nullptr;
    GameObject* card = Modal("UIAlertPopup", safe, {620.0f, 460.0f}, root);
    auto* alert = root->AddComponent<UIAlertPopup>();
    engine::Ref<UIAlertPopup> popup(alert);
    alert->textMessage = Label("Text Message", *card, kTop, {0.0f, -150.0f}, {560.0f, 240.0f}, 38);
    engine::Button* ok = MakeButton("Button Okay", *card, kBottom, {-140.0f, 80.0f}, {250.0f, 100.0f}, kPlay,
                                    Call(popup, &UIAlertPopup::OnClickOkayButton));
    alert->textOkayButton =
        Label("Text", Face(ok), kCenter, {0.0f, 0.0f}, {230.0f, 86.0f}, 38, Color::White());
    engine::Button* cancel = MakeButton("Button Cancel", *card, kBottom, {140.0f, 80.0f}, {250.0f, 100.0f},
                                        kGiveUp, Call(popup, &UIAlertPopup::OnClickCancelButton));
    alert->textCancelButton =
        Label("Text", Face(cancel), kCenter, {0.0f, 0.0f}, {230.0f, 86.0f}, 38, Color::White());
    alert->cancelButton = &cancel->gameObject();
    root->SetActive(false);
    return alert;
}

UIQuitGamePopup* BuildQuit(UIMain& ui, GameObject& safe) {
    GameObject* root = nullptr;
    GameObject* card = Modal("UIQuitGamePopup", safe, {620.0f, 460.0f}, root);
    auto* quit = root->AddComponent<UIQuitGamePopup>();
    quit->uiMain = &ui;
    engine::Ref<UIQuitGamePopup> popup(quit);
    KeyLabel("ui.quit.title", *card, kTop, {0.0f, -70.0f}, {560.0f, 80.0f}, 56);
    KeyLabel("ui.quit.message", *card, kTop, {0.0f, -180.0f}, {560.0f, 120.0f}, 36);
    engine::Button* ok = MakeButton("Button Quit", *card, kBottom, {-140.0f, 80.0f}, {250.0f, 100.0f},
                                    kGiveUp, Call(popup, &UIQuitGamePopup::OnClickQuitGameButton));
    KeyLabel("ui.quit.ok", Face(ok), kCenter, {0.0f, 0.0f}, {230.0f, 86.0f}, 38, Color::White());
    engine::Button* keep = MakeButton("Button Close", *card, kBottom, {140.0f, 80.0f}, {250.0f, 100.0f},
                                      kPlay, Call(popup, &UIQuitGamePopup::OnClickCloseButton));
    KeyLabel("ui.quit.cancel", Face(keep), kCenter, {0.0f, 0.0f}, {230.0f, 86.0f}, 38, Color::White());
    root->SetActive(false);
    return quit;
}

void BuildLogo(UIMain& ui, GameObject& canvas) {
    GameObject* logo = Stretch("Logo", canvas);
    auto* background = logo->AddComponent<engine::Image>();
    background->SetColor(kCard);
    background->SetRaycastTarget(true);
    ui.imageLogoBackground = background;
    auto* mark =
        Box("Image Logo", *logo, kCenter, {0.0f, 0.0f}, {360.0f, 360.0f}, kPurchase, false, "round:64");
    ui.imageLogo = mark;
    Label("Text Logo", mark->gameObject(), kCenter, {0.0f, 0.0f}, {340.0f, 140.0f}, 96, Color::White())
        ->SetText("PetPen");
    ui.objectLogo = logo;
    logo->SetActive(false);
}

void BuildDebugHierarchy(UIMain& ui, GameObject& safe) {
    engine::Ref<UIMain> main(&ui);
    engine::Image* panel =
        Box("Runtime Hierarchy", safe, kCenter, {0.0f, 0.0f}, {700.0f, 900.0f}, kDim, true, "round:24");
    Label("Text", panel->gameObject(), kCenter, {0.0f, 0.0f}, {660.0f, 860.0f}, 28, Color::White())
        ->SetText("Runtime hierarchy");
    ui.objectRuntimeHierarchy = &panel->gameObject();
    panel->gameObject().SetActive(false);
    // A small, faint corner button: a development aid, not part of the game's look.
    MakeButton("Button Debug", safe, kBottomLeft, {30.0f, 30.0f}, {48.0f, 48.0f},
               Color::White().WithAlpha(0.08f), Call(main, &UIMain::OnClickDisplayRuntimeHierarchyButton));
}

UIToastMessage* BuildToast() {
    GameObject* root = RootCanvas("Toast Canvas", 50, false);
    engine::World::BuildScope scope;
    auto* toast = root->AddComponent<UIToastMessage>();
    GameObject* parent = Node("TextParent", *root, kCenter, {0.0f, 0.0f}, {620.0f, 96.0f});
    parent->AddComponent<engine::CanvasGroup>()->SetBlocksRaycasts(false);
    Box("Background", *parent, kCenter, {0.0f, 0.0f}, {620.0f, 96.0f}, kDim, false, "pill");
    toast->textParent = parent;
    toast->textMessage = Label("Text", *parent, kCenter, {0.0f, 0.0f}, {590.0f, 84.0f}, 36, Color::White());

    // Pops in, rises a little and fades out; runs on unscaled time so it also shows while paused.
    engine::AnimationClip clip(UIToastMessage::kStateName, 1.8f, false);
    clip.AddVectorKeys("TextParent", engine::AnimProperty::LocalPosition,
                       {{0.0f, {0.0f, 0.0f, 0.0f}}, {1.8f, {0.0f, 70.0f, 0.0f}}});
    clip.AddCustomCurve(
        "TextParent", engine::AnimationCurve({{0.0f, 0.0f}, {0.15f, 1.0f}, {1.4f, 1.0f}, {1.8f, 0.0f}}),
        [](GameObject& go, float alpha) {
            if (auto* group = go.GetComponent<engine::CanvasGroup>()) {
                group->SetAlpha(alpha);
            }
        },
        [](const GameObject& go) {
            const auto* group = go.GetComponent<engine::CanvasGroup>();
            return group != nullptr ? group->alpha() : 1.0f;
        });
    clip.AddEvent(1.0f, UIToastMessage::kEndMark);
    auto* animator = root->AddComponent<engine::Animator>();
    animator->AddState(UIToastMessage::kStateName, std::move(clip));
    animator->SetUnscaledTime(true);
    toast->animator = animator;
    return toast;
}

UIIndicator* BuildIndicator() {
    GameObject* root = RootCanvas("Indicator Canvas", 100, true);
    engine::World::BuildScope scope;
    auto* indicator = root->AddComponent<UIIndicator>();
    GameObject* parent = Stretch("Parent", *root);
    GameObject* background = Stretch("Image Background", *parent);
    auto* dim = background->AddComponent<engine::Image>();
    dim->SetColor(Color::Black().WithAlpha(UIIndicator::kBackgroundAlpha));
    dim->SetRaycastTarget(true);
    Box("Image", *background, kCenter, {0.0f, 0.0f}, {120.0f, 120.0f}, Color::White(), false, "circle");
    return indicator;
}

} // namespace

MainScreenBuilder::Screen MainScreenBuilder::Build(engine::Camera& worldCamera) {
    Screen screen;
    GameObject* root = RootCanvas("Canvas", 0, true);
    {
        engine::World::BuildScope scope;
        auto* scaler = root->AddComponent<UICanvasScaler>();
        scaler->defaultSize = kReferenceSize;
        scaler->pointType = CanvasPoint::Top;
        scaler->useScaling = false;
        GameObject* safe = Stretch("SafeArea", *root);

        GameObject* host = Stretch("UIMain", *safe);
        auto* ui = host->AddComponent<UIMain>();
        ui->camera = &worldCamera;
        ui->backgroundColors = {Color::Hex(0xbfe6f5), Color::Hex(0xd9f2c4), Color::Hex(0xffe3ec),
                                Color::Hex(0xfff1c9), Color::Hex(0xe6dcff)};
        ui->materialGrayscale = std::make_shared<engine::Material>(engine::ShaderKind::Grey);

        BuildMenu(*ui, *host);
        BuildStage(*ui, *host);
        // Options sit in the corner in both layouts.
        engine::Button* options =
            MakeButton("Button Options", *host, kTopRight, {-70.0f, -70.0f}, {100.0f, 100.0f}, kRound,
                       Call(engine::Ref<UIMain>(ui), &UIMain::OnClickOptionButton));
        for (int i = -1; i <= 1; ++i) {
            Box("Dot", Face(options), kCenter, {static_cast<float>(i) * 22.0f, 0.0f}, {16.0f, 16.0f}, kInk,
                false, "circle");
        }
        screen.popupSlot = Stretch("Popups", *host);
        screen.clear = BuildClear(*ui, *host);
        screen.fail = BuildFail(*ui, *host);
        screen.alert = BuildAlert(*host);
        screen.quit = BuildQuit(*ui, *host);
        BuildDebugHierarchy(*ui, *host);
        BuildLogo(*ui, *root);
        ui->uiClear = screen.clear;
        ui->uiFail = screen.fail;
        ui->alertPopup = screen.alert;
        ui->quitGamePopup = screen.quit;
        for (const auto& go : ui->GameUI) {
            go->SetActive(false);
        }
        screen.uiMain = ui;
        screen.canvas = root->GetComponent<engine::Canvas>();
    }
    // A reload of the scene keeps the first toast and indicator; the new copies remove themselves.
    BuildToast();
    BuildIndicator();
    screen.toast = UIToastMessage::Instance();
    screen.indicator = UIIndicator::Instance();
    ADManager::Instance()->SetFeedback(std::make_unique<UIAdFeedback>());
    return screen;
}

} // namespace game
