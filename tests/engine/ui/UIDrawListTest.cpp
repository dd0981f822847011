#include <gtest/gtest.h>

#include "UiTestScene.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Mask.h"
#include "engine/ui/RectMask2D.h"
#include "engine/ui/Text.h"
#include "engine/ui/UIDrawList.h"

using namespace engine;

namespace {

class UIDrawListTest : public ::testing::Test {
protected:
    void SetUp() override {
        World::Reset();
        Screen::Set(1500, 2668, 326); // twice the reference resolution
    }
    void TearDown() override {
        World::Reset();
        Screen::Set(750, 1334, 326);
    }
};

TEST_F(UIDrawListTest, ListsVisibleGraphicsBackToFrontWithWhatToDraw) {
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
    fill->SetFillAmount(0.4f);
    fill->SetColor(Color(1, 0, 0, 0.5f));
    auto* group = fill->gameObject().AddComponent<CanvasGroup>();
    group->SetAlpha(0.5f);
    Image* faded = uitest::MakeImage("Faded", base, {}, {10, 10});
    faded->SetColor(Color::Clear());

    const auto items = UIDrawList::Collect();
    ASSERT_EQ(items.size(), 2u);
    EXPECT_EQ(items[0].object->name(), "Fill");
    EXPECT_EQ(items[0].kind, UIDrawItem::Kind::Image);
    EXPECT_EQ(items[0].sprite, "button_fill");
    EXPECT_FLOAT_EQ(items[0].fillAmount, 0.4f);
    EXPECT_FLOAT_EQ(items[0].color.a, 0.25f);
    EXPECT_FLOAT_EQ(items[0].screenRect.x, 750 - 200);
    EXPECT_FLOAT_EQ(items[0].screenRect.width, 400);
    EXPECT_FLOAT_EQ(items[0].pixelScale, 2.0f);

    EXPECT_EQ(items[1].object->name(), "Label");
    EXPECT_EQ(items[1].kind, UIDrawItem::Kind::Text);
    EXPECT_EQ(items[1].text, "Level 3");
    EXPECT_EQ(items[1].fontSize, 32);
    EXPECT_EQ(items[1].sortingOrder, 1);
    EXPECT_FLOAT_EQ(items[1].screenRect.y, (667 + 100 - 30) * 2);

    // A simple image always draws whole, whatever its stored fill.
    fill->SetType(Image::Type::Simple);
    EXPECT_FLOAT_EQ(UIDrawList::Collect()[0].fillAmount, 1.0f);
    group->SetAlpha(0.0f);
    EXPECT_EQ(UIDrawList::Collect().size(), 1u);
}

TEST_F(UIDrawListTest, MasksClipAndDropWhatLiesOutside) {
    Canvas* canvas = uitest::MakeCanvas("Canvas");
    auto* viewport = uitest::MakeRect("Viewport", canvas, {}, {200, 200});
    viewport->gameObject().AddComponent<RectMask2D>();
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
    mask->SetShowMaskGraphic(false);
    const auto items = UIDrawList::Collect();
    ASSERT_EQ(items.size(), 1u);
    EXPECT_EQ(items[0].object->name(), "Row");
    EXPECT_FLOAT_EQ(items[0].clipRect.yMax(), (667 + 100) * 2);
    const auto hits = EventSystem::Get().RaycastAll({750, 1334 + 190 * 2});
    ASSERT_EQ(hits.size(), 0u); // the row's part outside the window
    const auto inside = EventSystem::Get().RaycastAll({750, 1334});
    ASSERT_EQ(inside.size(), 1u);
    EXPECT_EQ(inside[0].gameObject->name(), "Window");
}

} // namespace
