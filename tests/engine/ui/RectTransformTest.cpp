/*
 * Checks how anchors, pivots, sizes and the canvas scale turn into rectangles on screen, and how
 * screen points map back into them. Tests build elements under a canvas, change the screen, the
 * parent or the transform, and compare ScreenRect, in pixels, or rect, in local units. Rectangles
 * are given by their lower-left corner, with y pointing up. Several tests change the screen size
 * and read the layout straight away without stepping a frame, so it has to be up to date whenever
 * it is read.
 */
#include <cmath>

#include <gtest/gtest.h>

#include "UiTestScene.h"
#include "engine/ui/RectTransformUtility.h"

using namespace engine;

namespace {

class RectTransformTest : public ::testing::Test {
protected:
    void SetUp() override {
        World::Reset();
        Screen::Set(750, 1334, 326);
    }
    void TearDown() override {
        World::Reset();
        // The screen size is static state that many tests here change, so the reference size is
        // put back for whatever runs next.
        Screen::Set(750, 1334, 326);
    }
};

void ExpectRect(const Rect& r, float x, float y, float w, float h) {
    EXPECT_NEAR(r.x, x, 0.01f);
    EXPECT_NEAR(r.y, y, 0.01f);
    EXPECT_NEAR(r.width, w, 0.01f);
    EXPECT_NEAR(r.height, h, 0.01f);
}

struct LayoutCase {
    const char* label;
    int screenW, screenH;
    float match;
    Vector2 anchorMin, anchorMax, pivot, position, size;
    // Expected pixels, written in canvas units times the scale the case implies.
    float scale;
    float x, y, w, h; // canvas units
};

TEST_F(RectTransformTest, LaysOutAnchorsPivotsAndSizesAcrossScreens) {
    const float tallMatchHeight = 2340.0f / 1334.0f;
    // Fitting the height gives a scale of about 1.754, which leaves 1080 / 1.754, or about 616,
    // canvas units for the width.
    const float canvasWidthAtTallMatchHeight = 1080.0f / tallMatchHeight;
    // In the corner case the canvas is 750 × 1334 units at scale 2. The top-right pivot sits at
    // (740, 1314), and taking off the size gives (640, 1264). In the inset case the canvas is 750
    // × 1625 units, and the negative size shortens the stretched element to 650 × 1425. In
    // landscape the two ratios, 1334 / 750 and 750 / 1334, cancel out at half match, which gives
    // scale 1.
    const LayoutCase cases[] = {
        {"centre, reference screen",
         750,
         1334,
         0.0f,
         {0.5f, 0.5f},
         {0.5f, 0.5f},
         {0.5f, 0.5f},
         {0, 0},
         {100, 50},
         1.0f,
         325,
         642,
         100,
         50},
        {"top-right corner, double density",
         1500,
         2668,
         0.0f,
         {1, 1},
         {1, 1},
         {1, 1},
         {-10, -20},
         {100, 50},
         2.0f,
         640,
         1264,
         100,
         50},
        {"inset stretch, tall phone fit width",
         1080,
         2340,
         0.0f,
         {0, 0},
         {1, 1},
         {0.5f, 0.5f},
         {0, 0},
         {-100, -200},
         1.44f,
         50,
         100,
         650,
         1425},
        {"bottom bar, tall phone fit height",
         1080,
         2340,
         1.0f,
         {0, 0},
         {1, 0},
         {0.5f, 0},
         {0, 30},
         {0, 120},
         tallMatchHeight,
         0,
         30,
         canvasWidthAtTallMatchHeight,
         120},
        {"left middle, landscape half match",
         1334,
         750,
         0.5f,
         {0, 0.5f},
         {0, 0.5f},
         {0, 0.5f},
         {20, 0},
         {200, 100},
         1.0f,
         20,
         325,
         200,
         100},
    };
    for (const LayoutCase& c : cases) {
        SCOPED_TRACE(c.label);
        World::Reset();
        Screen::Set(c.screenW, c.screenH, 326);
        Canvas* canvas = uitest::MakeCanvas("Canvas");
        canvas->GetComponent<CanvasScaler>()->SetMatchWidthOrHeight(c.match);
        auto* rt = uitest::MakeRect("E", canvas, {}, {});
        rt->SetAnchors(c.anchorMin, c.anchorMax);
        rt->SetPivot(c.pivot);
        rt->SetSizeDelta(c.size);
        // Size and position are written after the anchors and pivot, so the case's own values
        // stand whatever those setters do to them.
        rt->SetAnchoredPosition(c.position);
        ExpectRect(rt->ScreenRect(), c.x * c.scale, c.y * c.scale, c.w * c.scale, c.h * c.scale);
        // The local rectangle has the pivot as its origin and ignores the canvas scale. With a
        // pivot of (1, 1) and a size of 100 × 50 it starts at (-100, -50).
        ExpectRect(rt->rect(), -c.pivot.x * c.w, -c.pivot.y * c.h, c.w, c.h);
    }
}

TEST_F(RectTransformTest, NestedElementsFollowTheirParentAndTheScreen) {
    Canvas* canvas = uitest::MakeCanvas("Canvas");
    auto* panel = uitest::MakeRect("Panel", canvas, {50, 0}, {400, 300});
    panel->SetPivot({0, 0});
    auto* title = uitest::MakeRect("Title", panel, {0, -10}, {100, 40}, {0.5f, 1.0f});
    title->SetPivot({0.5f, 1.0f});
    // Panel's lower-left corner sits at the screen centre plus 50; the title hangs 10 below its top.
    ExpectRect(title->ScreenRect(), 575, 917, 100, 40);
    // The transform's position is the pivot, here the middle of the title's top edge: 425 + 200
    // across and 967 - 10 up.
    EXPECT_NEAR(title->transform().position().x, 625, 0.01f);
    EXPECT_NEAR(title->transform().position().y, 957, 0.01f);

    Screen::Set(1500, 2668, 326);
    ExpectRect(title->ScreenRect(), 1150, 1834, 200, 80);

    // Resizing the parent moves the top-anchored child with the top edge.
    Screen::Set(750, 1334, 326);
    panel->SetSizeDelta({400, 500});
    ExpectRect(title->ScreenRect(), 575, 1117, 100, 40);
}

TEST_F(RectTransformTest, MovingTheTransformBecomesTheAnchoredPosition) {
    Canvas* canvas = uitest::MakeCanvas("Canvas");
    auto* rt = uitest::MakeRect("E", canvas, {10, 20}, {100, 100}, {0, 0});
    // Anchored at the canvas's lower-left corner; local space is relative to the canvas centre.
    const Vector3 local = rt->transform().localPosition();
    // The lower-left corner lies at (-375, -667) as seen from the canvas centre.
    EXPECT_NEAR(local.x, -375 + 10, 0.01f);
    EXPECT_NEAR(local.y, -667 + 20, 0.01f);

    rt->transform().SetPosition({200, 300, 0}); // e.g. a move tween in screen space
    EXPECT_NEAR(rt->anchoredPosition().x, 200, 0.01f);
    EXPECT_NEAR(rt->anchoredPosition().y, 300, 0.01f);
    // The taken-over position survives a screen change as an anchored position.
    Screen::Set(1500, 2668, 326);
    ExpectRect(rt->ScreenRect(), (200 - 50) * 2, (300 - 50) * 2, 200, 200);
}

TEST_F(RectTransformTest, ReparentingKeepsTheScreenRectangle) {
    Canvas* canvas = uitest::MakeCanvas("Canvas");
    auto* panel = uitest::MakeRect("Panel", canvas, {100, -200}, {400, 300});
    panel->transform().SetLocalScale({0.5f, 0.5f, 1});
    auto* button = uitest::MakeRect("Button", panel, {-20, -30}, {120, 60}, {1, 1});
    Canvas* overlay = uitest::MakeCanvas("Overlay", "Default", 1);
    auto* holder = uitest::MakeRect("Holder", overlay, {0, 0}, {10, 10}, {0, 0});

    // The panel's top-right corner is at (575, 542) on screen. The panel's scale of 0.5 halves the
    // button's offset and size, which puts its pivot at (565, 527) and makes it 60 × 30 pixels.
    const Rect before = button->ScreenRect();
    button->transform().SetParent(&holder->transform(), true); // lifted into the overlay
    const Rect lifted = button->ScreenRect();
    EXPECT_NEAR(lifted.x, before.x, 0.01f);
    EXPECT_NEAR(lifted.y, before.y, 0.01f);
    // The holder isn't scaled like the panel, so the width stays at 60 only if the move also
    // carries the panel's 0.5 over to the button.
    EXPECT_NEAR(lifted.width, before.width, 0.01f);
    button->transform().SetParent(&panel->transform(), true); // and put back
    EXPECT_NEAR(button->ScreenRect().x, before.x, 0.01f);
    // In the 10 × 10 holder the same anchors meant another point, so the offset has to be worked
    // out again on the way back.
    EXPECT_NEAR(button->anchoredPosition().x, -20, 0.01f);
    EXPECT_NEAR(button->anchoredPosition().y, -30, 0.01f);
}

TEST_F(RectTransformTest, OffsetsAndScaleShapeTheRectangle) {
    Canvas* canvas = uitest::MakeCanvas("Canvas");
    auto* rt = uitest::MakeRect("E", canvas, {}, {});
    rt->SetAnchors({0, 0}, {1, 1});
    rt->SetOffsetMin({10, 20});
    rt->SetOffsetMax({-30, -40});
    // The offsets count from the anchored corners, and negative maximum values pull inwards: x
    // runs from 10 to 720 and y from 20 to 1294.
    ExpectRect(rt->ScreenRect(), 10, 20, 750 - 40, 1334 - 60);
    EXPECT_NEAR(rt->offsetMin().x, 10, 0.01f);
    EXPECT_NEAR(rt->offsetMax().y, -40, 0.01f);

    auto* box = uitest::MakeRect("Box", canvas, {0, 0}, {100, 100});
    box->transform().SetLocalScale({2, 0.5f, 1});
    ExpectRect(box->ScreenRect(), 375 - 100, 667 - 25, 200, 50);
    box->SetSizeWithCurrentAnchors(RectTransform::Axis::Horizontal, 40);
    // rect() leaves out the element's own scale, so it reports 40 although the box is 80 pixels
    // wide on screen.
    EXPECT_NEAR(box->rect().width, 40, 0.01f);
}

struct ScaleCase {
    int w, h;
    Vector2 reference;
    float match;
};

TEST_F(RectTransformTest, ScalerBlendsWidthAndHeightRatiosGeometrically) {
    const ScaleCase cases[] = {
        {750, 1334, {750, 1334}, 0.0f},  {1080, 2340, {750, 1334}, 0.0f}, {1080, 2340, {750, 1334}, 1.0f},
        {1080, 2340, {750, 1334}, 0.5f}, {2048, 1536, {750, 1334}, 0.3f}, {640, 960, {750, 1334}, 0.75f},
    };
    for (const ScaleCase& c : cases) {
        SCOPED_TRACE(testing::Message() << c.w << "x" << c.h << " match " << c.match);
        // The scaler works without a canvas here because the screen size is passed in. For 1080 ×
        // 2340 the ratios are 1.44 and about 1.754: half match gives the root of their product,
        // about 1.589, where a plain average would give 1.597. Expand takes the smaller ratio and
        // Shrink the larger.
        CanvasScaler scaler;
        scaler.SetReferenceResolution(c.reference);
        scaler.SetMatchWidthOrHeight(c.match);
        const float rx = static_cast<float>(c.w) / c.reference.x;
        const float ry = static_cast<float>(c.h) / c.reference.y;
        EXPECT_NEAR(scaler.ComputeScaleFactor(c.w, c.h), std::pow(rx, 1.0f - c.match) * std::pow(ry, c.match),
                    1e-4f);
        scaler.SetScreenMatchMode(CanvasScaler::ScreenMatchMode::Expand);
        EXPECT_FLOAT_EQ(scaler.ComputeScaleFactor(c.w, c.h), std::min(rx, ry));
        scaler.SetScreenMatchMode(CanvasScaler::ScreenMatchMode::Shrink);
        EXPECT_FLOAT_EQ(scaler.ComputeScaleFactor(c.w, c.h), std::max(rx, ry));
    }
    CanvasScaler scaler;
    // Unusable input is met with a usable value: a match above 1 is clamped, a reference width of
    // 0 leaves 750 × 1334 in place, and an empty screen gives scale 1 and not 0.
    scaler.SetMatchWidthOrHeight(3.0f);
    EXPECT_EQ(scaler.matchWidthOrHeight(), 1.0f);
    scaler.SetReferenceResolution({0, 100});
    EXPECT_EQ(scaler.referenceResolution(), Vector2(750, 1334));
    EXPECT_EQ(scaler.ComputeScaleFactor(0, 0), 1.0f);
}

TEST_F(RectTransformTest, ScreenPointsMapIntoTurnedAndScaledRectangles) {
    Canvas* canvas = uitest::MakeCanvas("Canvas");
    auto* rt = uitest::MakeRect("E", canvas, {100, 0}, {200, 100});
    rt->transform().SetLocalEulerAngles({0, 0, 90}); // now 100 wide, 200 tall on screen
    rt->transform().SetLocalScale({2, 2, 1});        // and 200 × 400
    Vector2 local;
    ASSERT_TRUE(RectTransformUtility::ScreenPointToLocalPointInRectangle(*rt, {475, 667 + 150}, local));
    EXPECT_NEAR(local.x, 75, 0.01f); // turned 90°: screen up is local +x, halved by the scale
    EXPECT_NEAR(local.y, 0, 0.01f);
    // The two probes tell the turned rectangle from the unturned one. Turned, it reaches 100
    // sideways and 200 up, so (90, 190) is inside and (110, 0) outside; unturned, both answers
    // would be reversed.
    EXPECT_TRUE(RectTransformUtility::RectangleContainsScreenPoint(*rt, {475 + 90, 667 + 190}));
    EXPECT_FALSE(RectTransformUtility::RectangleContainsScreenPoint(*rt, {475 + 110, 667}));
    Vector3 world;
    // The point lies far outside the rectangle and still succeeds, since the rectangle's plane is
    // what gets hit, not its area.
    ASSERT_TRUE(RectTransformUtility::ScreenPointToWorldPointInRectangle(*rt, {10, 20}, world));
    EXPECT_EQ(RectTransformUtility::WorldToScreenPoint(world), Vector2(10, 20));

    rt->transform().SetLocalEulerAngles({90, 0, 0}); // edge-on
    // Seen edge-on, the plane runs along the line of sight, so there is no single point to return
    // and the call reports failure.
    EXPECT_FALSE(RectTransformUtility::ScreenPointToWorldPointInRectangle(*rt, {475, 667}, world));
}

} // namespace
