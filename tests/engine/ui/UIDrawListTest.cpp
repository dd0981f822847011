/*
 * Builds small scenes of canvases, graphics, masks and models, and checks the list of items that
 * UIDrawList::Collect makes from them: what is in it, in which order, and with which rectangles,
 * clips and colours. Scenes are laid out in canvas units while the results are in screen pixels,
 * twice as many, with the canvas centre at (750, 1334). Some tests also cast rays through
 * EventSystem, because what is drawn and what the pointer meets follow different rules. The last
 * two take a closed window's items from CollectAsShown and hand them to UIAfterimage, whose fading
 * copies then turn up in Collect.
 */
#include <gtest/gtest.h>

#include "UiTestScene.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshRenderer.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Mask.h"
#include "engine/ui/RectMask2D.h"
#include "engine/ui/Text.h"
#include "engine/ui/UIAfterimage.h"
#include "engine/ui/UIDrawList.h"

using namespace engine;

namespace {

// A unit box drawn as a model, `pixels` canvas units wide.
MeshRenderer* AddBox(const std::string& name, Transform* parent, float pixels = 1.0f) {
    // With a null parent the box stands in the world, outside any canvas. The mesh reaches half a
    // unit to each side of its origin, so the scale equals its full width.
    GameObject* o = GameObject::Create(name, parent);
    o->transform().SetLocalScale({pixels, pixels, pixels});
    auto* renderer = o->AddComponent<MeshRenderer>();
    renderer->mesh = std::make_shared<const Mesh>(Mesh::Box());
    renderer->SetSharedMaterial(std::make_shared<Material>(ShaderKind::Unlit, Color(0, 1, 0)));
    return renderer;
}

// A star marks models, so one comparison checks order and kind together. Each item must still have
// its object; the items of an afterimage have none and cannot go through here.
std::vector<std::string> Names(const std::vector<UIDrawItem>& items) {
    std::vector<std::string> names;
    for (const UIDrawItem& item : items) {
        names.push_back(item.object->name() + (item.kind == UIDrawItem::Kind::Model ? "*" : ""));
    }
    return names;
}

class UIDrawListTest : public ::testing::Test {
protected:
    void SetUp() override {
        World::Reset();
        Screen::Set(1500, 2668, 326); // twice the reference resolution
    }
    // The screen size is global, so it is put back for the tests that run afterwards.
    void TearDown() override {
        World::Reset();
        Screen::Set(750, 1334, 326);
    }
};

TEST_F(UIDrawListTest, ListsVisibleGraphicsBackToFrontWithWhatToDraw) {
    // The upper canvas is made first on purpose: the list must follow the sorting order, not the
    // order of creation.
    Canvas* top = uitest::MakeCanvas("Top", "Default", 1);
    Text* label = uitest::MakeRect("Label", top, {0, 100}, {300, 60})->gameObject().AddComponent<Text>();
    label->SetText("Level 3");
    label->SetFontSize(32);
    label->SetAlignment(TextAnchor::MiddleCenter);
    Canvas* base = uitest::MakeCanvas("Base");
    Image* fill = uitest::MakeImage("Fill", base, {}, {200, 100});
    fill->SetSprite("button_fill");
    fill->SetType(Image::Type::Filled);
    fill->SetFillAmount(1.7f);
    // Only the last amount set reaches the draw item.
    fill->SetFillAmount(0.4f);
    fill->SetColor(Color(1, 0, 0, 0.5f));
    auto* group = fill->gameObject().AddComponent<CanvasGroup>();
    group->SetAlpha(0.5f);
    // A fully transparent graphic draws nothing and gets no item, hence two items below and not
    // three.
    Image* faded = uitest::MakeImage("Faded", base, {}, {10, 10});
    faded->SetColor(Color::Clear());

    const auto items = UIDrawList::Collect();
    ASSERT_EQ(items.size(), 2u);
    EXPECT_EQ(items[0].object->name(), "Fill");
    EXPECT_EQ(items[0].kind, UIDrawItem::Kind::Image);
    EXPECT_EQ(items[0].sprite, "button_fill");
    EXPECT_FLOAT_EQ(items[0].fillAmount, 0.4f);
    // The image's own alpha times the group's: 0.5 × 0.5.
    EXPECT_FLOAT_EQ(items[0].color.a, 0.25f);
    EXPECT_FLOAT_EQ(items[0].screenRect.x, 750 - 200);
    EXPECT_FLOAT_EQ(items[0].screenRect.width, 400);
    EXPECT_FLOAT_EQ(items[0].pixelScale, 2.0f);

    EXPECT_EQ(items[1].object->name(), "Label");
    EXPECT_EQ(items[1].kind, UIDrawItem::Kind::Text);
    EXPECT_EQ(items[1].text, "Level 3");
    // The font size stays in canvas units; pixelScale carries the factor 2 separately.
    EXPECT_EQ(items[1].fontSize, 32);
    EXPECT_EQ(items[1].sortingOrder, 1);
    // The rectangle's y is its lower edge, counted up from the bottom of the screen: the label's
    // centre is 100 above the middle, and half its height of 60 is taken off before scaling.
    EXPECT_FLOAT_EQ(items[1].screenRect.y, (667 + 100 - 30) * 2);

    // A simple image always draws whole, whatever its stored fill.
    fill->SetType(Image::Type::Simple);
    EXPECT_FLOAT_EQ(UIDrawList::Collect()[0].fillAmount, 1.0f);
    group->SetAlpha(0.0f);
    // At group alpha 0 the image drops out, and only the label is left.
    EXPECT_EQ(UIDrawList::Collect().size(), 1u);
}

TEST_F(UIDrawListTest, MasksClipAndDropWhatLiesOutside) {
    Canvas* canvas = uitest::MakeCanvas("Canvas");
    auto* viewport = uitest::MakeRect("Viewport", canvas, {}, {200, 200});
    viewport->gameObject().AddComponent<RectMask2D>();
    // Taller than the viewport, so it is partly visible: the item stays and carries the clip. The
    // other image spans 450 to 550 above the centre, while the viewport ends at 100, so it gets no
    // item at all.
    uitest::MakeImage("Inside", viewport, {}, {100, 300});
    uitest::MakeImage("Outside", viewport, {0, 500}, {100, 100});
    const auto items = UIDrawList::Collect();
    ASSERT_EQ(items.size(), 1u);
    EXPECT_EQ(items[0].object->name(), "Inside");
    EXPECT_TRUE(items[0].clipped);
    EXPECT_FLOAT_EQ(items[0].clipRect.height, 400); // 200 canvas units at scale 2
}

TEST_F(UIDrawListTest, HiddenMaskGraphicStillCatchesThePointer) {
    Canvas* canvas = uitest::MakeCanvas("Canvas");
    Image* window = uitest::MakeImage("Window", canvas, {}, {200, 200});
    auto* mask = window->gameObject().AddComponent<Mask>();
    uitest::MakeImage("Row", window, {0, 150}, {100, 200}); // half outside the window
    // The window stops drawing itself but goes on clipping its children and taking the pointer.
    mask->SetShowMaskGraphic(false);
    const auto items = UIDrawList::Collect();
    ASSERT_EQ(items.size(), 1u);
    EXPECT_EQ(items[0].object->name(), "Row");
    EXPECT_FLOAT_EQ(items[0].clipRect.yMax(), (667 + 100) * 2);
    // 190 units above the centre is within the row, which spans 50 to 250, but above the window's
    // top edge at 100. The mask therefore has to cut off hits as well as drawing.
    const auto hits = EventSystem::Get().RaycastAll({750, 1334 + 190 * 2});
    ASSERT_EQ(hits.size(), 0u); // the row's part outside the window
    // The centre lies below the row, so only the window can be hit, though it has no draw item.
    const auto inside = EventSystem::Get().RaycastAll({750, 1334});
    ASSERT_EQ(inside.size(), 1u);
    EXPECT_EQ(inside[0].gameObject->name(), "Window");
}

TEST_F(UIDrawListTest, ModelsUnderAnchorsTakeTheirPlaceAmongTheGraphics) {
    Canvas* canvas = uitest::MakeCanvas("Canvas");
    uitest::MakeImage("Back", canvas, {}, {600, 600});
    Image* button = uitest::MakeImage("Button", canvas, {100, 200}, {200, 200});
    MeshRenderer* pet = AddBox("Pet", &button->transform(), 60);
    AddBox("Head", &pet->transform()); // a part of the same model
    uitest::MakeImage("Badge", button, {80, 80}, {40, 40});
    uitest::MakeImage("Front", canvas, {}, {100, 100});
    Canvas* popup = uitest::MakeCanvas("Popup", "Default", 5);
    uitest::MakeImage("Popup Back", popup, {}, {300, 300});
    AddBox("Popup Pet", &popup->transform(), 50);
    AddBox("World Pet", nullptr); // not in a canvas: the world cameras draw it

    // Within a canvas the order is depth first, parent before children, and models take their turn
    // like graphics: the pet comes after its button and before the badge, its later sibling. The
    // popup follows as a whole because of its higher sorting order.
    auto items = UIDrawList::Collect();
    EXPECT_EQ(Names(items), (std::vector<std::string>{"Back", "Button", "Pet*", "Head*", "Badge", "Front",
                                                      "Popup Back", "Popup Pet*"}));
    const UIDrawItem& model = items[2];
    EXPECT_EQ(model.model, pet);
    EXPECT_EQ(model.graphic, nullptr);
    // The anchor is the nearest rectangle above the model, not its direct parent: the head hangs
    // under the pet but has the button as anchor. For a model placed straight under a canvas it is
    // the canvas's object.
    EXPECT_EQ(model.anchor, &button->gameObject());
    EXPECT_EQ(items[3].anchor, &button->gameObject());
    EXPECT_EQ(items[7].anchor, &popup->gameObject());
    EXPECT_EQ(items[7].sortingOrder, 5);
    // Canvas scale 2: the model's origin sits on the button's pivot in screen pixels, its box
    // spans 60 canvas units.
    const Vector3 origin = model.modelMatrix.MultiplyPoint3x4({0, 0, 0});
    EXPECT_FLOAT_EQ(origin.x, 750 + 200);
    EXPECT_FLOAT_EQ(origin.y, 1334 + 400);
    // Depth is scaled like width and height: half a unit × 60 × canvas scale 2 = 60.
    EXPECT_FLOAT_EQ(model.modelMatrix.MultiplyPoint3x4({0, 0, 0.5f}).z, 60);
    EXPECT_FLOAT_EQ(model.screenRect.x, 950 - 60);
    EXPECT_FLOAT_EQ(model.screenRect.width, 120);
    EXPECT_FLOAT_EQ(model.color.a, 1.0f);

    // Groups fade models like graphics; hidden, disabled or meshless ones are left out.
    button->gameObject().AddComponent<CanvasGroup>()->SetAlpha(0.5f);
    items = UIDrawList::Collect();
    ASSERT_EQ(items[2].kind, UIDrawItem::Kind::Model);
    EXPECT_FLOAT_EQ(items[2].color.a, 0.5f);
    // At alpha 0 the group removes the button with everything below it: pet, head and badge.
    button->gameObject().GetComponent<CanvasGroup>()->SetAlpha(0.0f);
    pet->gameObject().transform().GetChild(0)->gameObject().SetActive(false);
    EXPECT_EQ(Names(UIDrawList::Collect()),
              (std::vector<std::string>{"Back", "Front", "Popup Back", "Popup Pet*"}));
    // Child 1 of the popup is its pet, made after the background. Without a mesh it has nothing to
    // draw.
    popup->transform().GetChild(1)->gameObject().GetComponent<MeshRenderer>()->mesh.reset();
    EXPECT_EQ(Names(UIDrawList::Collect()), (std::vector<std::string>{"Back", "Front", "Popup Back"}));

    // The pointer still meets graphics only.
    std::vector<std::string> hit;
    // Hits come front to back, the reverse of the drawing order.
    for (const auto& h : EventSystem::Get().RaycastAll({750, 1334})) {
        hit.push_back(h.gameObject->name());
    }
    EXPECT_EQ(hit, (std::vector<std::string>{"Popup Back", "Front", "Back"}));
}

TEST_F(UIDrawListTest, MasksClipModelsAndDropThoseOutside) {
    Canvas* canvas = uitest::MakeCanvas("Canvas");
    auto* viewport = uitest::MakeRect("Viewport", canvas, {}, {200, 200});
    viewport->gameObject().AddComponent<RectMask2D>();
    auto* cell = uitest::MakeRect("Cell", viewport, {0, 90}, {100, 100});
    // The box spans 50 to 130 above the centre and the viewport ends at 100, so it is kept and
    // clipped. The one in the far cell starts at 360 and is dropped.
    AddBox("Half In", &cell->transform(), 80);
    auto* far = uitest::MakeRect("Far Cell", viewport, {0, 400}, {100, 100});
    AddBox("Out", &far->transform(), 80);
    const auto items = UIDrawList::Collect();
    ASSERT_EQ(Names(items), std::vector<std::string>{"Half In*"});
    EXPECT_TRUE(items[0].clipped);
    EXPECT_FLOAT_EQ(items[0].clipRect.yMax(), (667 + 100) * 2);
    EXPECT_EQ(items[0].anchor, &cell->gameObject());
}

TEST_F(UIDrawListTest, InterfaceModelsAreThoseBelowARectangleOfACanvas) {
    Canvas* canvas = uitest::MakeCanvas("Canvas");
    auto* button = uitest::MakeRect("Button", canvas, {}, {100, 100});
    GameObject* pet = GameObject::Create("Pet", &button->transform());
    GameObject* part = GameObject::Create("Part", &pet->transform());
    GameObject* loose = GameObject::Create("Loose"); // a RectTransform with no canvas above
    loose->AddComponent<RectTransform>();
    GameObject* looseChild = GameObject::Create("Loose Child", &loose->transform());
    GameObject* worldPet = GameObject::Create("World Pet");
    GameObject* worldPart = GameObject::Create("World Part", &worldPet->transform());
    struct Case {
        const GameObject* object;
        bool inInterface;
    };
    // Two things are needed: a rectangle at the object or above it, and a canvas above that
    // rectangle. The button counts itself, the canvas's own object does not, and a rectangle
    // without a canvas makes nothing below it part of the interface.
    const Case cases[] = {{pet, true},
                          {part, true},
                          {&button->gameObject(), true},
                          {&canvas->gameObject(), false},
                          {looseChild, false},
                          {worldPart, false},
                          {worldPet, false}};
    for (const Case& c : cases) {
        EXPECT_EQ(UIDrawList::IsInterfaceModel(*c.object), c.inInterface) << c.object->name();
    }
}

TEST_F(UIDrawListTest, CanvasesAreFoundWhereverAndWheneverTheyCome) {
    // A world model under plain objects, asked about before any canvas exists.
    GameObject* holder = GameObject::Create("Holder");
    GameObject* slot = GameObject::Create("Slot", &holder->transform());
    MeshRenderer* model = AddBox("Model", &slot->transform());
    // Asking now matters: an answer remembered from here would be wrong once the holder becomes a
    // canvas, and the checks below would catch it.
    EXPECT_FALSE(UIDrawList::IsInterfaceModel(model->gameObject()));
    EXPECT_TRUE(UIDrawList::Collect().empty());

    // The holder becomes a canvas later, its slot a rectangle: the model is the interface's now.
    holder->AddComponent<RectTransform>();
    holder->AddComponent<Canvas>();
    slot->AddComponent<RectTransform>()->SetSizeDelta({100, 100});
    EXPECT_TRUE(UIDrawList::IsInterfaceModel(model->gameObject()));
    EXPECT_EQ(Names(UIDrawList::Collect()), (std::vector<std::string>{"Model*"}));

    // A canvas deep under objects that are no interface, beside a big tree of plain parts.
    GameObject* far = GameObject::Create("Far");
    GameObject* pen = GameObject::Create("Pen", &far->transform());
    // These boxes are beside the deep canvas, not under it, so none of them may appear in the
    // list.
    for (int i = 0; i < 20; ++i) {
        AddBox("Part", &GameObject::Create("Pet", &pen->transform())->transform());
    }
    GameObject* deep = GameObject::Create("Deep", &pen->transform());
    deep->AddComponent<RectTransform>();
    // The higher order puts the badge after the model, whichever canvas is found first.
    deep->AddComponent<Canvas>()->SetSortingOrder(1);
    uitest::MakeImage("Badge", deep->GetComponent<Canvas>(), {}, {50, 50});
    EXPECT_EQ(Names(UIDrawList::Collect()), (std::vector<std::string>{"Model*", "Badge"}));

    // Gone again: destroyed canvases no longer claim what was under them.
    DestroyImmediate(far);
    // Only the canvas component goes; holder and slot keep their rectangles. Destroy takes effect
    // by the end of the step, so the step must come before the checks.
    Destroy(holder->GetComponent<Canvas>());
    uitest::Step();
    EXPECT_FALSE(UIDrawList::IsInterfaceModel(model->gameObject()));
    EXPECT_TRUE(UIDrawList::Collect().empty());
}

TEST_F(UIDrawListTest, AClosedWindowLeavesAnAfterimageThatOnlyDraws) {
    // Afterimages are kept in static state, so one left by an earlier test would add to the counts
    // here.
    UIAfterimage::Clear();
    Canvas* canvas = uitest::MakeCanvas("Canvas");
    uitest::MakeImage("Backdrop", canvas, {}, {750, 1334});
    // A window: a dim over the screen and a card with a label and a model on it.
    Image* dim = uitest::MakeImage("Window", canvas, {}, {750, 1334});
    GameObject& window = dim->gameObject();
    Image* card = uitest::MakeImage("Card", dim, {0, 100}, {400, 300});
    Text* label = uitest::MakeRect("Label", card, {}, {300, 60})->gameObject().AddComponent<Text>();
    label->SetText("Hello");
    label->SetFontSize(30);
    AddBox("Pet", &uitest::MakeRect("Anchor", card, {}, {100, 100})->transform(), 80.0f);
    uitest::Step();
    const std::vector<UIDrawItem> open = UIDrawList::Collect();
    ASSERT_EQ(Names(open), (std::vector<std::string>{"Backdrop", "Window", "Card", "Label", "Pet*"}));

    window.SetActive(false);
    // What it would draw if still shown: the same items in the same places.
    const std::vector<UIDrawItem> last = UIDrawList::CollectAsShown(window);
    ASSERT_EQ(Names(last), (std::vector<std::string>{"Window", "Card", "Label", "Pet*"}));
    for (std::size_t i = 0; i < last.size(); ++i) {
        // The open list starts with the backdrop, which is not part of the window, so its indices
        // are one ahead.
        EXPECT_EQ(last[i].screenRect.x, open[i + 1].screenRect.x);
        EXPECT_EQ(last[i].screenRect.width, open[i + 1].screenRect.width);
    }
    EXPECT_EQ(Names(UIDrawList::Collect()), (std::vector<std::string>{"Backdrop"}));

    const Rect cardBox = card->GetComponent<RectTransform>()->ScreenRect();
    const Vector2 centre{cardBox.x + cardBox.width * 0.5f, cardBox.y + cardBox.height * 0.5f};
    // The items last 0.2 s. Those of the card and below it also shrink toward the given centre,
    // down to 0.8 of their size; the others keep their place.
    UIAfterimage::Start(last, &card->gameObject(), centre, 0.2f, 0.8f);
    EXPECT_EQ(UIAfterimage::Count(), 1u);
    uitest::Step(6); // 0.1 s: half-way
    const std::vector<UIDrawItem> fading = UIDrawList::Collect();
    ASSERT_EQ(fading.size(), 5u);
    EXPECT_EQ(fading[0].object->name(), "Backdrop");
    // The dim fades in place; the card's items fade and shrink toward its centre.
    EXPECT_NEAR(fading[1].color.a, 0.5f, 0.01f);
    // The dim is the card's parent, not below it, so its width stays exactly the same.
    EXPECT_EQ(fading[1].screenRect.width, last[0].screenRect.width);
    EXPECT_LT(fading[2].screenRect.width, last[1].screenRect.width * 0.95f);
    EXPECT_GT(fading[2].screenRect.width, last[1].screenRect.width * 0.8f);
    EXPECT_NEAR(fading[2].screenRect.x + fading[2].screenRect.width * 0.5f, centre.x, 0.01f);
    // Text shrinks through its pixel scale, so the letters get smaller along with their rectangle.
    EXPECT_LT(fading[3].pixelScale, last[2].pixelScale);
    EXPECT_EQ(fading[4].kind, UIDrawItem::Kind::Model);
    EXPECT_LT(fading[4].color.a, 1.0f);
    for (std::size_t i = 1; i < fading.size(); ++i) {
        EXPECT_EQ(fading[i].object, nullptr) << "nothing of the closed window is reachable through it";
    }
    // Taps go through it to what is open beneath.
    const auto hits = EventSystem::Get().RaycastAll(centre);
    ASSERT_FALSE(hits.empty());
    EXPECT_EQ(hits.front().gameObject->name(), "Backdrop");

    // A model destroyed meanwhile is simply left out; the rest ends on time.
    Destroy(&card->transform().GetChild(1)->gameObject());
    uitest::Step();
    EXPECT_EQ(UIDrawList::Collect().size(), 4u);
    // With the seven steps already taken this makes 13 steps of 1/60 s, about 0.217 s, just past
    // the 0.2 s it lasts.
    uitest::Step(6);
    EXPECT_EQ(UIAfterimage::Count(), 0u);
    EXPECT_EQ(Names(UIDrawList::Collect()), (std::vector<std::string>{"Backdrop"}));
}

// Without a window nothing draws: afterimages must end all the same, or a long headless run
// keeps every one it ever started.
TEST_F(UIDrawListTest, AfterimagesEndWhenNothingDrawsThem) {
    UIAfterimage::Clear();
    Canvas* canvas = uitest::MakeCanvas("Canvas");
    Image* card = uitest::MakeImage("Card", canvas, {}, {400, 300});
    uitest::Step();
    for (int i = 0; i < 200; ++i) {
        // With no object given to shrink, the items only fade.
        UIAfterimage::Start(UIDrawList::CollectAsShown(card->gameObject()), nullptr, {}, 0.2f, 1.0f);
        uitest::Step(15); // 0.25 s, longer than one lasts
    }
    EXPECT_EQ(UIAfterimage::Count(), 0u);
    // Held may still include the last one although it has ended, but the number must not grow with
    // the 200 rounds.
    EXPECT_LE(UIAfterimage::Held(), 1u);
    // Two started together both show until they are done.
    UIAfterimage::Start(UIDrawList::CollectAsShown(card->gameObject()), nullptr, {}, 0.2f, 1.0f);
    UIAfterimage::Start(UIDrawList::CollectAsShown(card->gameObject()), nullptr, {}, 0.2f, 1.0f);
    // A second afterimage of the same card does not replace the first.
    EXPECT_EQ(UIAfterimage::Count(), 2u);
    UIAfterimage::Clear();
}

} // namespace
