#include "game/ui/popups/PopupsBuilder.h"

#include <cmath>
#include <functional>
#include <string>

#include "engine/core/World.h"
#include "engine/physics/Layers.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectMask2D.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Text.h"
#include "game/core/GameLayers.h"
#include "game/core/ObjectNames.h"
#include "game/ui/main/UIMain.h"
#include "game/ui/popups/UICollectionCell.h"
#include "game/ui/popups/UICollectionPopup.h"
#include "game/ui/popups/UIMainUpgradeLink.h"
#include "game/ui/popups/UINewPetPopup.h"
#include "game/ui/popups/UIUpgradePopup.h"
#include "game/ui/text/FontChanger.h"
#include "game/ui/widgets/UILayout.h"
#include "game/world/PetTemplates.h"

namespace game {
namespace {

using engine::Color;
using engine::GameObject;
using engine::Vector2;

// The main screen's palette: warm cream cards, deep ink text, soft pastel accents.
constexpr Color kPlay = Color::Hex(0x5cc97b);
constexpr Color kRound = Color::Hex(0xffffff, 0.85f);
constexpr Color kGlow = Color::Hex(0xffe08a);
constexpr Color kStar = Color::Hex(0xffd23f);
constexpr Color kPink = Color::Hex(0xff7eb6);
constexpr Color kVideo = Color::Hex(0xa77dff);
constexpr Color kWell = Color::Hex(0xf3e6cf);
constexpr Color kMore = Color::Hex(0x9d93b3);

using L = UILayout;

// A raised button like the main screen's: a darker pressable shape with the face above it.
// Square buttons are circles, others pills. Labels go on the returned face.
GameObject& MakeButton(const std::string& name, GameObject& parent, Vector2 anchor, Vector2 position,
                       Vector2 size, Color colour, std::function<void()> onClick,
                       engine::Button** made = nullptr) {
    engine::Button* button = L::MakeButton(name, parent, anchor, position, size, colour, std::move(onClick));
    if (made != nullptr) {
        *made = button;
    }
    return L::Face(button);
}

// The card's corner close button, the same as the other popups' corners.
void CloseCorner(const std::string& name, GameObject& card, std::function<void()> onClick) {
    L::CloseCorner(name, card, L::kTopRight, {-48.0f, -48.0f}, 84.0f, std::move(onClick));
}

// An anchor for a pet picture of about `pixels` centred at `centre`: on "UI3D" so the interface
// camera draws it, sized so a pet fits, its feet (the model's origin) near the picture's bottom,
// turned to show its face in a three-quarter view a little from above.
GameObject* ModelAnchor(const std::string& name, GameObject& parent, Vector2 centre, float pixels) {
    constexpr float kFit = 1.15f; // a pet stands about this many model units tall, ears included
    GameObject* anchor =
        L::Node(name, parent, L::kCenter, {centre.x, centre.y - pixels * 0.42f}, {pixels, pixels});
    anchor->SetLayer(GameLayers::kUI3D);
    const float scale = pixels / (PetTemplates::kPetScale * kFit);
    anchor->transform().SetLocalScale({scale, scale, scale});
    anchor->transform().SetLocalEulerAngles({10.0f, 155.0f, 0.0f});
    return anchor;
}

template <typename T> std::function<void()> Call(T* target, void (T::*method)()) {
    engine::Ref<T> ref(target);
    return [ref, method] {
        if (T* t = ref.Get()) {
            (t->*method)();
        }
    };
}

// Cell of the collection: a rounded tile with the model on a soft well and the name below.
void BuildCell(GameObject& root, std::shared_ptr<engine::Material> grey) {
    root.SetLayer(engine::Layers::UI);
    auto* rect = root.AddComponent<engine::RectTransform>();
    rect->SetSizeDelta({180.0f, 300.0f});
    auto* tile = root.AddComponent<engine::Image>();
    tile->SetColor(kRound);
    tile->SetSprite("round:28");
    tile->SetRaycastTarget(false);
    L::Box("Well", root, L::kCenter, {0.0f, 30.0f}, {150.0f, 150.0f}, kWell, false, "circle");
    auto* cell = root.AddComponent<UICollectionCell>();
    cell->parent = ModelAnchor("Pet", root, {0.0f, 30.0f}, 120.0f);
    cell->textNumber = L::Label("Text Number", root, L::kBottom, {0.0f, 44.0f}, {164.0f, 56.0f}, 34);
    cell->materialGrayscale = std::move(grey);
}

} // namespace

UINewPetPopup* PopupsBuilder::BuildNewPetPopup(GameObject& parent, UIMain& uiMain) {
    engine::World::BuildScope scope;
    GameObject* root = nullptr;
    GameObject* card = L::Modal("UINewPetPopup", parent, {600.0f, 780.0f}, root);
    auto* popup = root->AddComponent<UINewPetPopup>();
    popup->uiMain = &uiMain;

    // A ribbon title, a glowing stage with a few stars around the new pet, its name, one button.
    L::Box("Ribbon", *card, L::kTop, {0.0f, 0.0f}, {420.0f, 100.0f}, kPink, false, "pill");
    L::KeyLabel("ui.newpet.title", *card, L::kTop, {0.0f, 0.0f}, {380.0f, 84.0f}, 60, Color::White());
    L::Box("Glow", *card, L::kCenter, {0.0f, 110.0f}, {340.0f, 340.0f}, kGlow.WithAlpha(0.6f), false,
           "circle");
    const Vector2 stars[] = {{-170.0f, 250.0f}, {160.0f, 230.0f}, {-150.0f, -20.0f}, {170.0f, 0.0f}};
    for (std::size_t i = 0; i < std::size(stars); ++i) {
        const float size = i % 2 == 0 ? 56.0f : 40.0f;
        L::Box("Star " + std::to_string(i), *card, L::kCenter, stars[i], {size, size}, kStar, false, "star");
    }
    // Tall ears stay under the ribbon.
    popup->parent = ModelAnchor("Pet", *card, {0.0f, 78.0f}, 236.0f);
    popup->textName = L::Label("Text Name", *card, L::kCenter, {0.0f, -120.0f}, {520.0f, 80.0f}, 60);
    popup->messageNewFriend =
        &L::KeyLabel("ui.newpet.message", *card, L::kCenter, {0.0f, -190.0f}, {520.0f, 50.0f}, 32)
             ->gameObject();
    popup->messageNewPurchase =
        &L::KeyLabel("ui.newpet.purchase", *card, L::kCenter, {0.0f, -190.0f}, {520.0f, 50.0f}, 32)
             ->gameObject();
    popup->messageNewPurchase->SetActive(false);
    GameObject& ok = MakeButton("Button NewPet Close", *card, L::kBottom, {0.0f, 90.0f}, {340.0f, 110.0f},
                                kPlay, Call(popup, &UINewPetPopup::OnClickCloseButton));
    L::KeyLabel("ui.newpet.button", ok, L::kCenter, {0.0f, 0.0f}, {300.0f, 90.0f}, 52, Color::White());
    root->SetActive(false);
    return popup;
}

UIUpgradePopup* PopupsBuilder::BuildUpgradePopup(GameObject& parent, UIMain& uiMain) {
    engine::World::BuildScope scope;
    GameObject* root = nullptr;
    GameObject* card = L::Modal("UIUpgradePopup", parent, {640.0f, 760.0f}, root);
    auto* popup = root->AddComponent<UIUpgradePopup>();
    popup->uiMain = &uiMain;

    L::KeyLabel("ui.upgrade.title", *card, L::kTop, {0.0f, -70.0f}, {480.0f, 90.0f}, 60);
    L::KeyLabel("ui.upgrade.message", *card, L::kTop, {0.0f, -150.0f}, {560.0f, 50.0f}, 32);
    // Now → Next, each on its own round plate.
    const struct {
        const char* key;
        const char* anchor;
        float x;
    } sides[] = {{"ui.upgrade.current", "Current Pet", -150.0f}, {"ui.upgrade.next", "Next Pet", 150.0f}};
    for (const auto& side : sides) {
        L::Box(std::string("Plate ") + side.anchor, *card, L::kCenter, {side.x, 0.0f}, {220.0f, 220.0f},
               kWell, false, "circle");
        L::KeyLabel(side.key, *card, L::kCenter, {side.x, -140.0f}, {220.0f, 50.0f}, 34);
    }
    // Low enough and small enough that tall ears stay under the message.
    popup->parentCurrentPet = ModelAnchor("Current Pet", *card, {-150.0f, 0.0f}, 160.0f);
    popup->parentNextPet = ModelAnchor("Next Pet", *card, {150.0f, 0.0f}, 160.0f);
    L::Box("Arrow", *card, L::kCenter, {0.0f, 0.0f}, {64.0f, 64.0f}, kPlay, false, "arrow");

    // The video button and, at the same spot, the tutorial's free one.
    engine::Button* video = nullptr;
    GameObject& videoFace =
        MakeButton("Button Upgrade Video", *card, L::kBottom, {0.0f, 110.0f}, {400.0f, 120.0f}, kVideo,
                   Call(popup, &UIUpgradePopup::OnClickUpgradeButton), &video);
    L::VideoMark(videoFace, L::kCenter, {-140.0f, 0.0f}, 56.0f);
    L::KeyLabel("ui.upgrade.button", videoFace, L::kCenter, {30.0f, 0.0f}, {280.0f, 90.0f}, 50,
                Color::White());
    popup->objectDefaultButton = &video->gameObject();
    engine::Button* free = nullptr;
    GameObject& freeFace =
        MakeButton("Button Upgrade Pet (Tutorial)", *card, L::kBottom, {0.0f, 110.0f}, {400.0f, 120.0f},
                   kPlay, Call(popup, &UIUpgradePopup::OnClickUpgradeButton), &free);
    L::KeyLabel("ui.upgrade.free", freeFace, L::kCenter, {0.0f, 0.0f}, {360.0f, 90.0f}, 50, Color::White());
    popup->objectTutorialButton = &free->gameObject();
    free->gameObject().SetActive(false);

    CloseCorner("Button Upgrade Close", *card, Call(popup, &UIUpgradePopup::OnClickCloseButton));
    root->SetActive(false);
    return popup;
}

UICollectionPopup* PopupsBuilder::BuildCollectionPopup(GameObject& parent, UIMain& uiMain) {
    engine::World::BuildScope scope;
    GameObject* root = nullptr;
    GameObject* card = L::Modal("UICollectionPopup", parent, {680.0f, 760.0f}, root);
    auto* popup = root->AddComponent<UICollectionPopup>();

    L::KeyLabel("ui.collection.title", *card, L::kTop, {0.0f, -70.0f}, {520.0f, 90.0f}, 60);
    L::KeyLabel("ui.collection.message", *card, L::kTop, {0.0f, -150.0f}, {560.0f, 50.0f}, 32);

    // The row: a clipped viewport that catches drags, the content that the cells widen. The view is
    // exactly three cells wide and the row rests only at whole cells, so no cell is left cut at an edge;
    // arrows beside the view tell there is more to either side.
    constexpr float kPitch = 196.0f;
    constexpr float kPadding = 16.0f;
    constexpr int kShown = 3;
    constexpr float kViewWidth = kPadding + kPitch * static_cast<float>(kShown);
    engine::Image* view = L::Box("Collection Scroll", *card, L::kCenter, {0.0f, 0.0f}, {kViewWidth, 340.0f},
                                 kWell, true, "round:24");
    view->gameObject().AddComponent<engine::RectMask2D>();
    GameObject* content = GameObject::Create("Content", &view->transform());
    content->SetLayer(engine::Layers::UI);
    auto* contentRect = content->AddComponent<engine::RectTransform>();
    contentRect->SetAnchors({0.0f, 0.0f}, {0.0f, 1.0f});
    contentRect->SetPivot({0.0f, 0.5f});
    contentRect->SetSizeDelta({0.0f, 0.0f});
    contentRect->SetAnchoredPosition({0.0f, 0.0f});
    auto* scroll = view->gameObject().AddComponent<engine::ScrollRect>();
    scroll->SetContent(contentRect);
    scroll->SetHorizontal(true);
    scroll->SetVertical(false);
    scroll->SetSnapStep({kPitch, 0.0f});
    popup->scrollRect = scroll;
    popup->cellPitch = kPitch;
    popup->cellPadding = kPadding;
    // Each arrow is a button over a tap area taller than the arrow; it turns the row a page that way.
    const float arrowX = kViewWidth * 0.5f + (680.0f - kViewWidth) * 0.25f;
    const auto arrow = [&](const char* name, float x, const char* sprite, int pages) {
        engine::Image* area =
            L::Box(name, *card, L::kCenter, {x, 0.0f}, {60.0f, 150.0f}, Color(1.0f, 1.0f, 1.0f, 0.0f), true);
        L::Box("Arrow", area->gameObject(), L::kCenter, {0.0f, 0.0f}, {34.0f, 54.0f}, kMore, false, sprite);
        auto* button = area->gameObject().AddComponent<engine::Button>();
        button->SetTargetGraphic(area);
        button->SetPressedScale(0.85f);
        engine::Ref<UICollectionPopup> target = popup;
        button->onClick.Subscribe([target, pages] {
            if (UICollectionPopup* p = target.Get()) {
                p->ScrollPages(pages);
            }
        });
        return &area->gameObject();
    };
    popup->moreLeft = arrow("More Left", -arrowX, "arrow:left", -1);
    popup->moreRight = arrow("More Right", arrowX, "arrow", 1);
    std::shared_ptr<engine::Material> grey = uiMain.materialGrayscale;
    popup->cellTemplate = engine::Prefab("Cell", [grey](GameObject& cell) { BuildCell(cell, grey); });

    GameObject& ok = MakeButton("Button Collection Close", *card, L::kBottom, {0.0f, 90.0f}, {320.0f, 110.0f},
                                kPlay, Call(popup, &UICollectionPopup::OnClickCloseButton));
    L::KeyLabel("ui.close", ok, L::kCenter, {0.0f, 0.0f}, {280.0f, 90.0f}, 50, Color::White());
    root->SetActive(false);
    return popup;
}

PopupsBuilder::Popups PopupsBuilder::Build(MainScreenBuilder::Screen& screen) {
    UIMain& ui = *screen.uiMain;
    Popups popups;
    // Later siblings draw on top: a new kind found while another popup shows is seen over it.
    popups.collection = BuildCollectionPopup(*screen.popupSlot, ui);
    popups.upgrade = BuildUpgradePopup(*screen.popupSlot, ui);
    popups.newPet = BuildNewPetPopup(*screen.popupSlot, ui);
    using Traits = MainScreenPopups::Traits;
    // A new kind may open over the upgrade popup (which does not hold the queue): it takes the
    // back key first. The tour shows the second kind's popup.
    UINewPetPopup* newPet = popups.newPet;
    ui.Popups().Register(
        newPet, Traits(MainScreenPopups::kNewPet, 10).Tour(10, "", [newPet] { newPet->ShowNewAnimal(2); }),
        newPet);
    ui.Popups().Register(popups.collection,
                         Traits(MainScreenPopups::kCollection, 40).Tour(50, ObjectNames::kCollectionButton),
                         popups.collection);
    // Opened over the menu by its button; a new kind found meanwhile still comes.
    ui.Popups().Register(
        popups.upgrade,
        Traits(MainScreenPopups::kUpgrade, 50).NotHoldingQueue().Tour(20, ObjectNames::kUpgradeButton),
        popups.upgrade);
    ui.gameObject().AddComponent<UIMainUpgradeLink>()->uiMain = &ui;
    // The tutorial's upgrade step hears of the popup through the screen's tutorial, when it has one.
    UIMainTutorial* tutorial = ui.Tutorial();
    if (auto* upgradeTutorial = dynamic_cast<UpgradePopupTutorial*>(tutorial)) {
        popups.upgrade->SetTutorial(upgradeTutorial, dynamic_cast<engine::Object*>(tutorial));
    }
    return popups;
}

} // namespace game
