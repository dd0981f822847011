/*
 * Builds the tutorial overlay as one canvas tree, stores its pieces in the manager, and then
 * connects the manager to the screen, the cameras and the pet system. A manager that already has
 * an overlay skips the construction and is only connected again. Creation order matters, since
 * later siblings draw over earlier ones: backgrounds first, then lifted controls, the message, and
 * the pointer last. The tree is left hidden, and the manager switches its parts on when a step
 * begins.
 */
#include "game/tutorial/TutorialBuilder.h"

#include <string>

#include "engine/core/Color.h"
#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/physics/Layers.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/GraphicRaycaster.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/SortingLayer.h"
#include "engine/ui/Text.h"
#include "game/tutorial/Tutorial3DPointer.h"
#include "game/tutorial/TutorialManager.h"
#include "game/tutorial/TutorialPointer.h"
#include "game/tutorial/UIFollowObject.h"
#include "game/tutorial/UIWorldSize.h"
#include "game/ui/main/UIMain.h"
#include "game/ui/text/LocalizedText.h"
#include "game/ui/widgets/UILayout.h"
#include "game/world/TumbleAnimalSystem.h"

namespace game {
namespace {

using engine::Color;
using engine::GameObject;
using engine::Vector2;

constexpr Color kDim = Color::Hex(0x1d1830, 0.7f);
// Lighter, so the pen stays readable where no camera draws the pets above it.
constexpr Color kDim3D = Color::Hex(0x1d1830, 0.35f);
constexpr Color kCard = Color::Hex(0xfff8ec);
constexpr Color kInk = Color::Hex(0x3b3355);
constexpr Color kPointer = Color::Hex(0xffd23f);
constexpr Color kMarker = Color::Hex(0xffffff, 0.3f);
constexpr Vector2 kCenter{0.5f, 0.5f};
// Anchored to the top edge, so a negative y moves an element down from there.
constexpr Vector2 kTop{0.5f, 1.0f};
constexpr Vector2 kMessageSize{640.0f, 96.0f};
constexpr float kArrowSize = 84.0f;
constexpr float kMarkerSize = 150.0f;

// Decoration: never takes a tap, so the lifted control under it stays pressable.
engine::Image* Picture(GameObject& go, Color colour, const char* sprite) {
    auto* image = go.AddComponent<engine::Image>();
    image->SetColor(colour);
    image->SetSprite(sprite);
    image->SetRaycastTarget(false);
    return image;
}

// A full-size image that takes taps. Its tag is how TutorialManager::CheckCanTouch tells a tap on
// the dimmed area from one on a lifted control.
engine::Image* Backdrop(const std::string& name, GameObject& parent, Color colour, const std::string& tag) {
    GameObject* go = UILayout::Stretch(name, parent);
    go->SetTag(tag);
    auto* image = go->AddComponent<engine::Image>();
    image->SetColor(colour);
    image->SetRaycastTarget(true);
    return image;
}

engine::Text* Label(const std::string& name, GameObject& parent, Vector2 anchor, Vector2 position,
                    Vector2 size, int fontSize) {
    auto* text = UILayout::Node(name, parent, anchor, position, size)->AddComponent<engine::Text>();
    text->SetFontSize(fontSize);
    text->SetColor(kInk);
    text->SetAlignment(engine::TextAnchor::MiddleCenter);
    text->SetBestFit(true);
    // Long translations shrink to fit instead of spilling out: a label made with size 38 may go
    // down to 19.
    text->SetBestFitRange(fontSize / 2, fontSize);
    text->SetRaycastTarget(false);
    return text;
}

// Four arrows around the pointer's pivot, each with its tip on the pivot.
struct Arrows {
    GameObject* up = nullptr;
    GameObject* down = nullptr;
    GameObject* left = nullptr;
    GameObject* right = nullptr;
};

Arrows MakeArrows(GameObject& pointer) {
    // Half of 84 is 42: the up arrow is centred 42 below the pivot and the left arrow 42 to its
    // right, so each picture lies on the side opposite to where it points.
    const float half = kArrowSize * 0.5f;
    const Vector2 size{kArrowSize, kArrowSize};
    Arrows arrows;
    arrows.up = UILayout::Node("Arrow Up", pointer, kCenter, {0.0f, -half}, size);
    Picture(*arrows.up, kPointer, "arrow:up");
    arrows.down = UILayout::Node("Arrow Down", pointer, kCenter, {0.0f, half}, size);
    Picture(*arrows.down, kPointer, "arrow:down");
    arrows.left = UILayout::Node("Arrow Left", pointer, kCenter, {half, 0.0f}, size);
    Picture(*arrows.left, kPointer, "arrow:left");
    arrows.right = UILayout::Node("Arrow Right", pointer, kCenter, {-half, 0.0f}, size);
    Picture(*arrows.right, kPointer, "arrow");
    return arrows;
}

// Runs for a new manager and for a surviving one, because the screen, the cameras and the pet
// system may have been replaced since the last call. Without it the manager would keep references
// to the former scene.
void Plug(TutorialManager& manager, const PenScene& pen, const MainScreenBuilder::Screen& screen) {
    manager.uiMain = screen.uiMain;
    manager.penCamera = pen.camera;
    manager.tutorialCamera = pen.tutorialCamera;
    if (screen.uiMain != nullptr) {
        screen.uiMain->SetTutorial(&manager, &manager);
    }
    // The pen's own registry is preferred, and the shared instance stands in when the pen names
    // none.
    TumbleAnimalSystem* registry = pen.registry != nullptr ? pen.registry : TumbleAnimalSystem::Instance();
    registry->SetTutorial(&manager, &manager);
}

} // namespace

TutorialManager* TutorialBuilder::Build(const PenScene& pen, const MainScreenBuilder::Screen& screen) {
    if (TutorialManager::HasInstance()) {
        TutorialManager* manager = TutorialManager::Instance();
        // The overlay reference is set further down in this method, so its presence marks a
        // manager that was fully built.
        if (manager->enableObject) {
            Plug(*manager, pen, screen);
            return manager;
        }
        // Made on demand before the scene had its overlay: replaced by a complete one.
        engine::DestroyImmediate(&manager->gameObject());
    }
    constexpr const char* kTutorialLayer = "Tutorial";
    if (!engine::SortingLayer::Exists(kTutorialLayer)) {
        std::vector<std::string> layers = engine::SortingLayer::Layers();
        // Appended at the end of the list, which places it in front of the layers already there.
        // The check above keeps a second build from adding it twice.
        layers.emplace_back(kTutorialLayer);
        engine::SortingLayer::SetLayers(std::move(layers));
    }

    GameObject* root = GameObject::Create("Tutorial");
    root->SetLayer(engine::Layers::UI);
    root->AddComponent<engine::RectTransform>();
    auto* canvas = root->AddComponent<engine::Canvas>();
    canvas->SetSortingLayerName(kTutorialLayer);
    auto* scaler = root->AddComponent<engine::CanvasScaler>();
    scaler->SetReferenceResolution(MainScreenBuilder::kReferenceSize);
    scaler->SetScreenMatchMode(engine::CanvasScaler::ScreenMatchMode::Expand);
    auto* raycaster = root->AddComponent<engine::GraphicRaycaster>();

    TutorialManager* manager = nullptr;
    {
        engine::World::BuildScope scope;
        manager = root->AddComponent<TutorialManager>();
        manager->raycaster = raycaster;

        GameObject* overlay = UILayout::Stretch("Tutorial Overlay", *root);
        manager->enableObject = overlay;
        manager->imageBackground = Backdrop("Background", *overlay, kDim, manager->tutorialBackgroundTag);
        manager->imageBackground3D =
            Backdrop("Background 3D", *overlay, kDim3D, manager->tutorialBackgroundTag);
        // Made after both backgrounds, so a control moved in here draws above the dim and receives
        // the tap before the background can swallow it.
        manager->tutorialParent = UILayout::Stretch("Tutorial Parent", *overlay);

        // What only merge steps show sits on their background, which button steps switch off.
        GameObject& mergeLayer = manager->imageBackground3D->gameObject();
        for (int i = 1; i <= 2; ++i) {
            // Both markers start in the centre. PlayMergeTutorial gives each one a pet to follow
            // before the merge layer is shown.
            GameObject* marker = UILayout::Node("Marker " + std::to_string(i), mergeLayer, kCenter,
                                                {0.0f, 0.0f}, {kMarkerSize, kMarkerSize});
            Picture(*marker, kMarker, "circle");
            auto* follow = marker->AddComponent<UIFollowObject>();
            (i == 1 ? manager->followObject1 : manager->followObject2) = follow;
            // As wide as its pet is on screen, however large the window draws the pen.
            marker->AddComponent<UIWorldSize>()->follow = follow;
        }

        GameObject* travel =
            UILayout::Node("Pointer 3D", mergeLayer, kCenter, {0.0f, 0.0f}, {kArrowSize, kArrowSize});
        auto* pointer3D = travel->AddComponent<Tutorial3DPointer>();
        // The arrows are children of the travelling object, so moving this one rectangle carries
        // whichever arrow is shown.
        pointer3D->rect = travel->GetComponent<engine::RectTransform>();
        const Arrows arrows3D = MakeArrows(*travel);
        pointer3D->objectUp = arrows3D.up;
        pointer3D->objectDown = arrows3D.down;
        pointer3D->objectLeft = arrows3D.left;
        pointer3D->objectRight = arrows3D.right;
        manager->pointer3D = pointer3D;
        travel->SetActive(false);

        // Card and label are siblings with the same anchor, so TutorialManager::LateUpdate can
        // copy the label's anchored position straight onto the card. Give them different anchors
        // and the two drift apart.
        GameObject* box = UILayout::Node("Message Box", *overlay, kCenter, {0.0f, 0.0f}, kMessageSize);
        manager->imageMessageBox = Picture(*box, kCard, "round:28");
        // The label is 40 narrower than its card, 600 against 640, which leaves 20 free on each
        // side.
        manager->textMessage = Label("Text Message", *overlay, kCenter, {0.0f, 0.0f},
                                     {kMessageSize.x - 40.0f, kMessageSize.y}, 38);
        // The card copies this enabled state every frame, so switching the label off hides both.
        manager->textMessage->SetEnabled(false);

        GameObject* merge = UILayout::Node("Merge Message", mergeLayer, kTop, {0.0f, -330.0f}, kMessageSize);
        Picture(*merge, kCard, "round:28");
        // Here the label is a child of its card, unlike the button message.
        // TutorialManager::MessageArea relies on that and takes the label's parent as the card.
        engine::Text* mergeText = Label("Text Message 3D", *merge, kCenter, {0.0f, 0.0f},
                                        {kMessageSize.x - 40.0f, kMessageSize.y}, 38);
        auto* binding = mergeText->gameObject().AddComponent<LocalizedText>();
        // The merge text has one fixed key, so a component fills it in. The button label gets a
        // new key from ShowMessage at each step.
        binding->LocalizationKey = "message.tutorial.merge";
        binding->text = mergeText;
        manager->textMessage3D = mergeText;

        // Created last in the overlay, so the pointer stays in front of the lifted control and the
        // message card.
        GameObject* hand =
            UILayout::Node("Pointer", *overlay, kCenter, {0.0f, 0.0f}, {kArrowSize, kArrowSize});
        auto* pointer = hand->AddComponent<TutorialPointer>();
        pointer->rect = hand->GetComponent<engine::RectTransform>();
        const Arrows arrows = MakeArrows(*hand);
        pointer->objectUp = arrows.up;
        pointer->objectDown = arrows.down;
        pointer->objectLeft = arrows.left;
        pointer->objectRight = arrows.right;
        pointer->pointerFollowObject = hand->AddComponent<UIFollowObject>();
        manager->pointer = pointer;
        hand->SetActive(false);

        // Hidden only after everything is wired. DisplayTutorial and Display3DTutorial later
        // choose one background and switch the overlay on.
        manager->imageBackground3D->gameObject().SetActive(false);
        overlay->SetActive(false);
    }
    Plug(*manager, pen, screen);
    return manager;
}

} // namespace game
