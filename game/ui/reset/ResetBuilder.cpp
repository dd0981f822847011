/*
 * Builds the reset feature's objects entirely in code: a modal popup, a full-screen cover with two
 * fade clips, and a row of trophies standing in the world. Build makes them in that order and then
 * hands the popup the cover, which it plays during a reset. The popup's preview and the world row
 * each get their own ten trophies from MakeRewardModel, added in index order, because
 * ResetRewardModels compares a trophy's position in its list with the reset count. The popup's
 * root, the cover and each trophy are switched off once set up, and wait for other code to show
 * them.
 */
#include "game/ui/reset/ResetBuilder.h"

#include <array>
#include <memory>
#include <string>

#include "engine/anim/AnimationClip.h"
#include "engine/anim/Animator.h"
#include "engine/core/World.h"
#include "engine/physics/Layers.h"
#include "engine/render/MeshCache.h"
#include "engine/render/MeshRenderer.h"
#include "engine/ui/Image.h"
#include "game/ui/main/UIMain.h"
#include "game/ui/reset/ResetRewardModels.h"
#include "game/ui/reset/UIResetEffect.h"
#include "game/ui/reset/UIResetPopup.h"
#include "game/ui/widgets/UILayout.h"
#include "game/world/TumbleAnimalSystem.h"

namespace game {
namespace {

using engine::Color;
using engine::GameObject;
using L = UILayout;

// The earned models stand centred near the pen's far edge, below the menu's progress bar and
// clear of the buttons down the left side: five to a row, a second row in front.
constexpr float kRowDepth = 17.0f;
// Five trophies at this spacing span x from -4.4 to 4.4; with ten, the second row lies at z = 17 -
// 2.4 = 14.6.
constexpr float kRowSpacing = 2.2f;
constexpr int kRowLength = 5;
constexpr float kRowStep = 2.4f;

// Holds a Ref and looks the target up at each click, so a button pressed after its component is
// gone does nothing instead of calling through a dangling pointer.
template <typename T> std::function<void()> Call(engine::Ref<T> target, void (T::*method)()) {
    return [target, method] {
        if (T* t = target.Get()) {
            (t->*method)();
        }
    };
}

// One mesh as a child of parent, placed in the parent's own space. Each part gets a material of
// its own, so recolouring one leaves the others alone, and the caller's layer, so it stays on the
// same layer as its model.
GameObject* Part(const std::string& name, GameObject& parent, int layer, const char* mesh, Color colour,
                 engine::Vector3 position, engine::Vector3 scale, engine::Vector3 euler = {}) {
    GameObject* go = GameObject::Create(name, &parent.transform());
    go->SetLayer(layer);
    go->transform().SetLocalPosition(position);
    go->transform().SetLocalEulerAngles(euler);
    go->transform().SetLocalScale(scale);
    auto* renderer = go->AddComponent<engine::MeshRenderer>();
    renderer->mesh = engine::MeshCache::Get(mesh);
    renderer->SetSharedMaterial(std::make_shared<engine::Material>(engine::ShaderKind::Toon, colour));
    return go;
}

// The clips address their targets by path from the host that carries the animator: "Canvas" and
// "Canvas/Star" must match the object names given here, or the curves would find nothing to fade.
UIResetEffect* BuildEffect(GameObject& parent) {
    GameObject* host = L::Stretch("UIResetEffect", parent);
    auto* effect = host->AddComponent<UIResetEffect>();
    GameObject* cover = L::Stretch("Canvas", *host);
    auto* image = cover->AddComponent<engine::Image>();
    image->SetColor(L::kCard.WithAlpha(0.0f));
    // Swallows taps while the screen is covered.
    image->SetRaycastTarget(true);
    // A child of the cover, so hiding the cover hides the star too, but it needs its own alpha
    // curve because the fade sets the alpha of one image at a time.
    L::Box("Star", *cover, L::kCenter, {0.0f, 0.0f}, {260.0f, 260.0f}, L::kGold.WithAlpha(0.0f), false,
           "star");

    // Fades the image of the channel's object.
    const auto alpha = [](GameObject& target, float a) {
        if (auto* img = target.GetComponent<engine::Image>()) {
            img->SetAlpha(a);
        }
    };
    const auto ramp = [](float seconds, float from, float to) {
        return engine::AnimationCurve({{0.0f, from}, {seconds, to}});
    };
    engine::AnimationClip in(UIResetEffect::kInState, ResetBuilder::kFadeInSeconds, false);
    in.AddCustomCurve("Canvas", ramp(ResetBuilder::kFadeInSeconds, 0.0f, 1.0f), alpha);
    in.AddCustomCurve("Canvas/Star", ramp(ResetBuilder::kFadeInSeconds, 0.0f, 1.0f), alpha);
    // Marks are placed as a share of the clip, unlike the curve keys, which are in seconds: 1 is
    // the end, here 0.6 seconds in.
    in.AddEvent(1.0f, UIResetEffect::kFadeInDoneMark);
    engine::AnimationClip out(UIResetEffect::kOutState, ResetBuilder::kFadeOutSeconds, false);
    out.AddCustomCurve("Canvas", ramp(ResetBuilder::kFadeOutSeconds, 1.0f, 0.0f), alpha);
    out.AddCustomCurve("Canvas/Star", ramp(ResetBuilder::kFadeOutSeconds, 1.0f, 0.0f), alpha);
    // 0.35 of 0.8 seconds puts this mark 0.28 seconds into the fade-out, while the cover is still
    // partly opaque.
    out.AddEvent(ResetBuilder::kFadeOutProgressMark, UIResetEffect::kFadeOutProgress1Mark);
    out.AddEvent(1.0f, UIResetEffect::kFadeOutDoneMark);
    auto* animator = host->AddComponent<engine::Animator>();
    animator->AddState(UIResetEffect::kInState, std::move(in));
    animator->AddState(UIResetEffect::kOutState, std::move(out));
    // A reset must never hang on a paused clock.
    animator->SetUnscaledTime(true);
    effect->objectCanvas = cover;
    effect->animator = animator;
    // Even at alpha 0 an active cover would take the taps meant for what lies beneath it.
    cover->SetActive(false);
    return effect;
}

// Created without a parent, since the row stands in the world and not in the interface. Its shelf
// and camera are left unset here; until both are assigned, the fixed rows configured below apply
// and LateUpdate does nothing.
ResetRewardModels* BuildWorldRow() {
    GameObject* row = GameObject::Create("ResetRewardModels");
    row->transform().SetPosition({0.0f, 0.0f, kRowDepth});
    auto* models = row->AddComponent<ResetRewardModels>();
    models->rowLength = kRowLength;
    models->spacing = kRowSpacing;
    models->rowStep = kRowStep;
    for (int i = 0; i < ResetBuilder::kRewardModelCount; ++i) {
        GameObject* model = ResetBuilder::MakeRewardModel(i, *row, row->layer());
        model->SetActive(false);
        models->resetRewardModels.emplace_back(model);
    }
    return models;
}

// The captions share one spot, and the star shares the plate with the model, so they would overlap
// if shown together; UIResetPopup::Show picks one set each time it opens. The state left here is
// the one for a player with trophies still to earn.
UIResetPopup* BuildPopup(UIMain& ui, GameObject& parent) {
    GameObject* root = nullptr;
    GameObject* card = L::Modal("UIResetPopup", parent, {620.0f, 620.0f}, root);
    auto* popup = root->AddComponent<UIResetPopup>();
    engine::Ref<UIResetPopup> ref(popup);
    L::KeyLabel("ui.reset.title", *card, L::kTop, {0.0f, -70.0f}, {560.0f, 80.0f}, 56);
    L::KeyLabel("ui.reset.reward", *card, L::kTop, {0.0f, -150.0f}, {560.0f, 50.0f}, 34);
    L::Box("Reward Plate", *card, L::kCenter, {0.0f, 10.0f}, {240.0f, 240.0f}, L::kGold.WithAlpha(0.35f),
           false, "circle");
    GameObject* anchor = L::ModelAnchor("Reward Preview", *card, {0.0f, 0.0f}, 190.0f);
    // What the model is: the trophy that joins the pen after the rebirth.
    popup->nextRewardCaption =
        &L::KeyLabel("ui.reset.reward.caption", *card, L::kCenter, {0.0f, -140.0f}, {520.0f, 40.0f}, 30)
             ->gameObject();
    // Every trophy earned: no model to preview, so the plate holds a star and says so.
    popup->allRewardsCaption =
        &L::KeyLabel("ui.reset.reward.all", *card, L::kCenter, {0.0f, -140.0f}, {520.0f, 40.0f}, 30)
             ->gameObject();
    popup->allRewardsCaption->SetActive(false);
    popup->allRewardsMark = &L::Box("All Rewards Star", *card, L::kCenter, {0.0f, 10.0f}, {150.0f, 150.0f},
                                    L::kGold, false, "star")
                                 ->gameObject();
    popup->allRewardsMark->SetActive(false);
    // rowLength, shelf and camera keep their defaults, so neither Arrange nor LateUpdate moves
    // these models: all of them stay on the one spot given below, and ShowModel turns on at most
    // one.
    auto* preview = anchor->AddComponent<ResetRewardModels>();
    for (int i = 0; i < ResetBuilder::kRewardModelCount; ++i) {
        GameObject* model = ResetBuilder::MakeRewardModel(i, *anchor, anchor->layer());
        // A trophy's origin is at its foot, so a drop of 0.6 brings the middle of a 1.6 high model
        // near the anchor's centre.
        model->transform().SetLocalPosition({0.0f, -0.6f, 0.0f});
        model->transform().SetLocalEulerAngles({-15.0f, 25.0f, 0.0f});
        model->SetActive(false);
        preview->resetRewardModels.emplace_back(model);
    }
    // The action on the left and the way out on the right, as in the alert that confirms it.
    engine::Button* rebirth =
        L::MakeButton("Button Rebirth", *card, L::kBottom, {-140.0f, 80.0f}, {250.0f, 100.0f}, L::kWarm,
                      Call(ref, &UIResetPopup::OnClickResetButton));
    L::KeyLabel("ui.reset.confirm", L::Face(rebirth), L::kCenter, {0.0f, 0.0f}, {230.0f, 86.0f}, 38,
                Color::White());
    engine::Button* close =
        L::MakeButton("Button Reset Close", *card, L::kBottom, {140.0f, 80.0f}, {250.0f, 100.0f}, L::kOff,
                      Call(ref, &UIResetPopup::OnClickCloseButton));
    L::KeyLabel("ui.close", L::Face(close), L::kCenter, {0.0f, 0.0f}, {230.0f, 86.0f}, 38, Color::White());
    // resetEffect is not set here, because the cover is built only after the popup; Build links
    // the two.
    popup->uiMain = &ui;
    popup->resetRewardModels = preview;
    root->SetActive(false);
    return popup;
}

} // namespace

// Coordinates are the model's own, with the foot at y = 0. Taking each mesh as one unit high, the
// plinth reaches 0.2, the step 0.3, the stem 0.6, the cup runs from 0.64 to 1.36 and the crown
// ends near 1.61; the knot hides the join of stem and cup. ResetRewardModels::kModelHeight (1.6)
// sizes trophies on screen from this height, so the two have to change together.
GameObject* ResetBuilder::MakeRewardModel(int index, GameObject& parent, int layer) {
    // A trophy: a stepped plinth, a stem with a knot, a cup with a rim and two handles, crowned by
    // one of five shapes in one of five colours, so ten models all look different. Round parts,
    // so it stays smooth when it is shown large.
    static constexpr std::array<Color, 5> kColours{Color::Hex(0xffd23f), Color::Hex(0xff7eb6),
                                                   Color::Hex(0x7ab8ff), Color::Hex(0x5cc97b),
                                                   Color::Hex(0xa77dff)};
    static constexpr std::array<const char*, 5> kCrowns{"Sphere", "Torus", "Cone", "Box", "Capsule"};
    // Colours repeat after five, so models i and i + 5 share one and must differ in their crown.
    const Color colour = kColours[static_cast<std::size_t>(index) % kColours.size()];
    // The added index / 2 shifts the crowns between the two rounds of colours: model 0 gets crown
    // 0 but model 5 gets (2 + 5) % 5 = 2. Index 10 gives 15 % 5 = 0 with colour 0, the same trophy
    // as index 0, so more than ten models need a longer list or another formula.
    const char* crown = kCrowns[static_cast<std::size_t>(index / 2 + index) % kCrowns.size()];
    GameObject* model = GameObject::Create("Reward Model " + std::to_string(index), &parent.transform());
    model->SetLayer(layer);
    const Color light = Color::Lerp(colour, Color::White(), 0.35f);
    const Color inside = Color::Lerp(colour, Color::Hex(0x3b3355), 0.45f);
    Part("Plinth", *model, layer, "Cylinder", Color::Hex(0x8a6d4b), {0.0f, 0.1f, 0.0f}, {0.8f, 0.2f, 0.8f});
    Part("Step", *model, layer, "Cylinder", Color::Hex(0xa9865c), {0.0f, 0.25f, 0.0f}, {0.58f, 0.1f, 0.58f});
    Part("Stem", *model, layer, "Cylinder", colour, {0.0f, 0.45f, 0.0f}, {0.16f, 0.3f, 0.16f});
    Part("Knot", *model, layer, "Sphere", light, {0.0f, 0.6f, 0.0f}, {0.28f, 0.18f, 0.28f});
    // The cup: a cone turned over, widening to a rim round a darker inside, a handle either side.
    Part("Cup", *model, layer, "Cone", colour, {0.0f, 1.0f, 0.0f}, {0.86f, 0.72f, 0.86f},
         {180.0f, 0.0f, 0.0f});
    Part("Rim", *model, layer, "Torus", light, {0.0f, 1.36f, 0.0f}, {0.9f, 0.6f, 0.9f});
    // A thin disc just above the rim's centre covers the flat base of the upturned cone, so the
    // cup looks hollow.
    Part("Inside", *model, layer, "Cylinder", inside, {0.0f, 1.37f, 0.0f}, {0.7f, 0.02f, 0.7f});
    // Each ring is centred 0.44 out, so its inner edge sinks into the cup's wall and the rest
    // shows as a handle. The quarter turn about x stands it upright; unturned it would lie flat
    // like the rim.
    for (const float side : {-1.0f, 1.0f}) {
        Part("Handle", *model, layer, "Torus", colour, {side * 0.44f, 1.1f, 0.0f}, {0.45f, 0.6f, 0.45f},
             {90.0f, 0.0f, 0.0f});
    }
    Part("Crown", *model, layer, crown, light, {0.0f, 1.46f, 0.0f}, {0.3f, 0.3f, 0.3f});
    return model;
}

ResetBuilder::Parts ResetBuilder::Build(UIMain& uiMain, GameObject& popupParent) {
    Parts parts;
    engine::World::BuildScope scope;
    // The order matters: the cover is added to the same parent after the popup, so that it lies on
    // top and hides it.
    parts.popup = BuildPopup(uiMain, popupParent);
    parts.effect = BuildEffect(popupParent);
    // Without this link PlayReset would still reset, but with nothing covering the change.
    parts.popup->resetEffect = parts.effect;
    parts.worldRow = BuildWorldRow();
    return parts;
}

} // namespace game
