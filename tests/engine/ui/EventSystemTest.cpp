#include <cmath>
#include <gtest/gtest.h>

#include <vector>

#include "engine/core/Time.h"

#include "UiTestScene.h"
#include "engine/core/Log.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/RectMask2D.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Toggle.h"

using namespace engine;

namespace {

// The small buttons cover x 225–325 and 425–525 at y 617–717, so leftPoint and rightPoint hit
// their centres. The full-screen back button catches whatever gets past them, which is why tests
// watch backClicks too.
class EventSystemTest : public ::testing::Test {
protected:
    void SetUp() override {
        World::Reset();
        Screen::Set(750, 1334, 326);
        backClicks = leftClicks = rightClicks = 0;
        canvas = uitest::MakeCanvas("Canvas");
        // Two buttons side by side, 200 px apart, over a background with a button of its own.
        back = uitest::MakeButton("Back", canvas, {}, {750, 1334}, &backClicks);
        left = uitest::MakeButton("Left", canvas, {-100, 0}, {100, 100}, &leftClicks);
        right = uitest::MakeButton("Right", canvas, {100, 0}, {100, 100}, &rightClicks);
    }
    void TearDown() override { World::Reset(); }

    Canvas* canvas = nullptr;
    Button* back = nullptr;
    Button* left = nullptr;
    Button* right = nullptr;
    int backClicks = 0;
    int leftClicks = 0;
    int rightClicks = 0;
    const Vector2 leftPoint{275, 667};
    const Vector2 rightPoint{475, 667};
};

TEST_F(EventSystemTest, ClickNeedsPressAndReleaseOnTheSameButton) {
    uitest::Tap(leftPoint);
    EXPECT_EQ(leftClicks, 1);

    // Press on the left, release on the right: nobody clicks.
    Input::QueuePointerDown(0, leftPoint);
    uitest::Step();
    EXPECT_TRUE(left->isPressed());
    Input::QueuePointerMove(0, rightPoint);
    uitest::Step();
    Input::QueuePointerUp(0, rightPoint);
    uitest::Step();
    EXPECT_EQ(leftClicks, 1);
    EXPECT_EQ(rightClicks, 0);
    EXPECT_FALSE(left->isPressed());

    // Wandering off and back before the release still clicks.
    Input::QueuePointerDown(0, rightPoint);
    uitest::Step();
    // This point is off both small buttons and over the background, yet the press stays with the
    // right button, and backClicks is still 0 at the end.
    Input::QueuePointerMove(0, {600, 900});
    uitest::Step();
    Input::QueuePointerMove(0, rightPoint);
    Input::QueuePointerUp(0, rightPoint);
    uitest::Step();
    EXPECT_EQ(rightClicks, 1);

    // Press and release queued in one frame still click once.
    Input::QueuePointerDown(0, leftPoint);
    Input::QueuePointerUp(0, leftPoint);
    uitest::Step(2);
    EXPECT_EQ(leftClicks, 2);
    EXPECT_EQ(backClicks, 0);
}

TEST_F(EventSystemTest, DisabledButtonsSwallowTheTapWithoutClicking) {
    struct Case {
        const char* label;
        void (*disable)(Button*);
        bool fallsThrough; // the tap reaches the background instead
        bool pressable;    // Button::Press still works
    };
    // In the rows that swallow the tap, the button's object still takes the ray, so the background
    // stays unclicked. An inactive object and a group that doesn't block rays both let it through,
    // but of these two only the group leaves Press working.
    const Case cases[] = {
        {"not interactable", [](Button* b) { b->SetInteractable(false); }, false, false},
        {"group not interactable",
         [](Button* b) { b->gameObject().AddComponent<CanvasGroup>()->SetInteractable(false); }, false,
         false},
        {"inactive object", [](Button* b) { b->gameObject().SetActive(false); }, true, false},
        {"component disabled", [](Button* b) { b->SetEnabled(false); }, false, false},
        {"group lets rays through",
         [](Button* b) { b->gameObject().AddComponent<CanvasGroup>()->SetBlocksRaycasts(false); }, true,
         true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        // A fresh scene per row keeps one row's disabling off the next row's button; SetUp also
        // clears the click counters.
        TearDown();
        SetUp();
        c.disable(left);
        uitest::Tap(leftPoint);
        EXPECT_EQ(leftClicks, 0);
        EXPECT_EQ(backClicks, c.fallsThrough ? 1 : 0);
        // Press comes after the count checks because a successful call raises leftClicks itself.
        EXPECT_EQ(left->Press(), c.pressable);
    }
}

TEST_F(EventSystemTest, ButtonGoneBeforeReleaseDoesNotClick) {
    Input::QueuePointerDown(0, leftPoint);
    uitest::Step();
    // With the left button inactive, the release lands on the background. Neither may click: one
    // is gone and the other never received the press.
    left->gameObject().SetActive(false);
    Input::QueuePointerUp(0, leftPoint);
    uitest::Step();
    left->gameObject().SetActive(true);
    EXPECT_EQ(leftClicks, 0);
    EXPECT_EQ(backClicks, 0);

    Input::QueuePointerDown(0, rightPoint);
    uitest::Step();
    Destroy(&right->gameObject());
    uitest::Step();
    Input::QueuePointerUp(0, rightPoint);
    uitest::Step();
    EXPECT_EQ(backClicks, 0);
}

// A finger held still taps what it pressed even when that moved away under it (a popup's card
// still growing); a finger that went off, or something come over the button, cancels.
TEST_F(EventSystemTest, StillFingerTapsTheButtonThatMovedUnderIt) {
    struct Case {
        const char* label;
        Vector2 releaseAt; // where the finger lets go
        bool coverLeft;    // a panel opened over the left button meanwhile
        Vector2 wanderTo;  // where the finger went in between (the press point: nowhere)
        int leftClicks, rightClicks, backClicks;
    };
    const Case cases[] = {
        {"moved away, finger still", leftPoint, false, leftPoint, 1, 0, 0},
        {"moved away, finger a few pixels on", leftPoint + Vector2{4, 3}, false, leftPoint, 1, 0, 0},
        {"finger slid off to the right button", rightPoint, false, rightPoint, 0, 0, 0},
        {"finger went off and came back", leftPoint, false, {600, 900}, 0, 0, 0},
        {"a panel came over it", leftPoint, true, leftPoint, 0, 0, 0},
    };
    for (const Case& c : cases) {
        leftClicks = rightClicks = backClicks = 0;
        auto* rect = left->GetComponent<RectTransform>();
        rect->SetAnchoredPosition({-100, 0});
        Input::QueuePointerDown(0, leftPoint);
        uitest::Step();
        ASSERT_TRUE(left->isPressed()) << c.label;
        // The button moves 120 px up: the press point is now on the background.
        rect->SetAnchoredPosition({-100, 120});
        Button* panel = nullptr;
        int panelClicks = 0;
        if (c.coverLeft) {
            panel = uitest::MakeButton("Panel", canvas, {-100, 120}, {300, 300}, &panelClicks);
        }
        if (c.wanderTo.x != leftPoint.x || c.wanderTo.y != leftPoint.y) {
            Input::QueuePointerMove(0, c.wanderTo);
            uitest::Step();
        }
        Input::QueuePointerMove(0, c.releaseAt);
        Input::QueuePointerUp(0, c.releaseAt);
        uitest::Step();
        EXPECT_EQ(leftClicks, c.leftClicks) << c.label;
        EXPECT_EQ(rightClicks, c.rightClicks) << c.label;
        EXPECT_EQ(backClicks, c.backClicks) << c.label;
        EXPECT_EQ(panelClicks, 0) << c.label;
        if (panel != nullptr) {
            Destroy(&panel->gameObject());
            uitest::Step();
        }
    }
}

TEST_F(EventSystemTest, PressRaisesOnlyWhenInteractableAndPressedScaleRestores) {
    EXPECT_TRUE(left->Press());
    EXPECT_EQ(leftClicks, 1);
    canvas->gameObject().AddComponent<CanvasGroup>()->SetInteractable(false);
    EXPECT_FALSE(left->Press());
    EXPECT_EQ(leftClicks, 1);

    TearDown();
    SetUp();
    left->SetPressedScale(0.9f);
    // Held: squashed to 0.9 of its height, a little wider, also while the game is paused.
    Time::SetTimeScale(0.0f);
    Input::QueuePointerDown(0, leftPoint);
    uitest::Step(6);
    EXPECT_FLOAT_EQ(left->transform().localScale().y, 0.9f);
    // Half of the lost height is added to the width: 1 + (1 - 0.9) / 2 = 1.05.
    EXPECT_FLOAT_EQ(left->transform().localScale().x, 1.05f);
    // Released: it springs past its size, then rests exactly where it was.
    Input::QueuePointerUp(0, leftPoint);
    // Four frames must end inside the overshoot and twenty more must outlast it, so both counts
    // depend on the spring's speed and the frame length.
    uitest::Step(4);
    EXPECT_GT(left->transform().localScale().y, 1.0f);
    uitest::Step(20);
    EXPECT_FLOAT_EQ(left->transform().localScale().x, 1.0f);
    EXPECT_FLOAT_EQ(left->transform().localScale().y, 1.0f);
    EXPECT_EQ(leftClicks, 1);
    // Pressed again mid-spring and hidden while held: back at the first rest scale at once.
    Input::QueuePointerDown(0, leftPoint);
    uitest::Step(3);
    Input::QueuePointerUp(0, leftPoint);
    uitest::Step(2);
    Input::QueuePointerDown(0, leftPoint);
    uitest::Step(2);
    left->gameObject().SetActive(false);
    // No frame runs between hiding and this check, so the deactivation itself must restore the
    // scale. The second press began while the button was still springing; had it taken that
    // passing scale as its rest, the result would not be 1.
    EXPECT_FLOAT_EQ(left->transform().localScale().x, 1.0f);
    EXPECT_FLOAT_EQ(left->transform().localScale().y, 1.0f);
    Time::SetTimeScale(1.0f);
}

TEST_F(EventSystemTest, ToggleFlipsOnClick) {
    Image* box = uitest::MakeImage("Toggle", canvas, {0, 300}, {80, 80});
    auto* toggle = box->gameObject().AddComponent<Toggle>();
    Image* check = uitest::MakeImage("Check", box, {}, {60, 60});
    // The check mark covers the middle of the box. With its raycasts off, the tap at (375, 967)
    // goes to the box that carries the toggle.
    check->SetRaycastTarget(false);
    toggle->SetGraphic(check);
    std::vector<bool> seen;
    toggle->onValueChanged.Subscribe([&seen](bool on) { seen.push_back(on); });
    uitest::Tap({375, 967});
    EXPECT_FALSE(toggle->isOn());
    EXPECT_FALSE(check->enabled());
    uitest::Tap({375, 967});
    EXPECT_TRUE(toggle->isOn());
    EXPECT_EQ(seen, (std::vector<bool>{false, true}));
    toggle->SetIsOnWithoutNotify(false);
    EXPECT_EQ(seen.size(), 2u);
}

// The window covers x 225–525 and y 517–817. The content's anchor and pivot both lie on the top
// edge, so an anchored y of 0 shows the top and a larger y scrolls down, as far as 900 - 300 =
// 600. The normalized position runs the other way, from 1 at the top to 0 at the bottom.
class ScrollRectTest : public ::testing::Test {
protected:
    void SetUp() override {
        World::Reset();
        Screen::Set(750, 1334, 326);
        Canvas* canvas = uitest::MakeCanvas("Canvas");
        // A 300×300 window at the screen centre over a 300×900 column whose top starts at the window's top.
        Image* window = uitest::MakeImage("Scroll", canvas, {}, {300, 300});
        window->gameObject().AddComponent<RectMask2D>();
        scroll = window->gameObject().AddComponent<ScrollRect>();
        content = uitest::MakeRect("Content", window, {}, {300, 900}, {0.5f, 1.0f});
        content->SetPivot({0.5f, 1.0f});
        scroll->SetContent(content);
        scroll->SetHorizontal(false);
        scroll->SetInertia(false);
        cell = uitest::MakeButton("Cell", content, {0, -50}, {300, 100}, &cellClicks);
        cell->GetComponent<RectTransform>()->SetAnchors({0.5f, 1.0f}, {0.5f, 1.0f});
    }
    void TearDown() override { World::Reset(); }

    // Plays a whole gesture with one frame per event. The loop starts at 1 because the press
    // already stands at the start point, and its last move reaches the end point, so the release
    // adds no movement.
    void Drag(Vector2 from, Vector2 to, int steps) {
        Input::QueuePointerDown(0, from);
        uitest::Step();
        for (int i = 1; i <= steps; ++i) {
            Input::QueuePointerMove(
                0, Vector2::Lerp(from, to, static_cast<float>(i) / static_cast<float>(steps)));
            uitest::Step();
        }
        Input::QueuePointerUp(0, to);
        uitest::Step();
    }

    ScrollRect* scroll = nullptr;
    RectTransform* content = nullptr;
    Button* cell = nullptr;
    int cellClicks = 0;
};

TEST_F(ScrollRectTest, DraggingScrollsAndCancelsTheClickUnderThePointer) {
    EXPECT_NEAR(scroll->verticalNormalizedPosition(), 1.0f, 1e-4f); // top shown
    Drag({375, 767}, {375, 967}, 4);                                // starts on the cell
    // The pointer ends at 967, above the window's top edge at 817, and the content still follows
    // for the full 200 pixels, with none lost to the drag threshold.
    EXPECT_NEAR(content->anchoredPosition().y, 200, 0.01f);
    EXPECT_NEAR(scroll->verticalNormalizedPosition(), 1.0f - 200.0f / 600.0f, 1e-4f);
    EXPECT_EQ(cellClicks, 0);

    // Clamped: the column never leaves the window.
    Drag({375, 600}, {375, 1300}, 5);
    // 200 + 700 would give 900, but the range ends at 600.
    EXPECT_NEAR(content->anchoredPosition().y, 600, 0.01f);
    EXPECT_NEAR(scroll->verticalNormalizedPosition(), 0.0f, 1e-4f);
    Drag({375, 700}, {375, 100}, 5);
    EXPECT_NEAR(content->anchoredPosition().y, 0, 0.01f);

    // A small wobble below the drag threshold is still a tap.
    Input::QueuePointerDown(0, {375, 767});
    uitest::Step();
    // The move is (3, 4), a distance of 5 pixels.
    Input::QueuePointerMove(0, {378, 771});
    uitest::Step();
    Input::QueuePointerUp(0, {378, 771});
    uitest::Step();
    EXPECT_EQ(cellClicks, 1);
}

TEST_F(ScrollRectTest, NormalizedPositionMovesTheContentAndInertiaGlides) {
    scroll->SetVerticalNormalizedPosition(0.25f);
    EXPECT_NEAR(content->anchoredPosition().y, 0.75f * 600.0f, 0.01f);
    scroll->SetNormalizedPosition({0, 1});
    EXPECT_NEAR(content->anchoredPosition().y, 0.0f, 0.01f);

    scroll->SetInertia(true);
    Drag({375, 700}, {375, 800}, 2);
    const float released = content->anchoredPosition().y;
    EXPECT_GT(scroll->velocity().y, 0.0f);
    uitest::Step(10);
    EXPECT_GT(content->anchoredPosition().y, released);
    uitest::Step(600);
    // The comparison is exact on purpose: the velocity has to become zero, not just fade towards
    // it.
    EXPECT_EQ(scroll->velocity().y, 0.0f);
    EXPECT_LE(content->anchoredPosition().y, 600.0f + 0.01f);
}

// Scroll distance from the top: how far the column's top stands above the window's top.
float FromTop(const RectTransform* content) {
    return content->anchoredPosition().y;
}

TEST_F(ScrollRectTest, SnapRestsOnWholeStepsOrTheFarEnd) {
    // 950 tall: the range (650) is not a whole number of 100-unit steps, so its end is a stop too.
    content->SetSizeDelta({300, 950});
    scroll->SetSnapStep({0, 100});
    // The stops are the hundreds from 0 to 600, then 650, and the nearest one wins: 560 goes on to
    // 600, while 630 is 20 away from 650 and 30 from 600. The drag of 900 runs into the end of the
    // range.
    const struct {
        float drag;
        float rest;
    } cases[] = {{130, 100}, {170, 200}, {40, 0}, {560, 600}, {630, 650}, {900, 650}};
    for (const auto& c : cases) {
        scroll->SetVerticalNormalizedPosition(1.0f);
        uitest::Step(60);
        ASSERT_NEAR(FromTop(content), 0.0f, 0.01f);
        Drag({375, 560}, {375, 560 + c.drag}, 4);
        uitest::Step(90);
        EXPECT_NEAR(FromTop(content), c.rest, 0.01f) << "dragged " << c.drag;
    }

    // A set position eases to the nearest stop too.
    scroll->SetVerticalNormalizedPosition(1.0f - 330.0f / 650.0f);
    EXPECT_NEAR(FromTop(content), 330.0f, 0.01f);
    // Axis 1 is the vertical one. No frame has run since the position was set, so the content
    // stands at 330 while its target is already 300.
    EXPECT_NEAR(scroll->SnapTarget(1), 300.0f, 0.01f);
    uitest::Step(90);
    EXPECT_NEAR(FromTop(content), 300.0f, 0.01f);

    // A fling glides, then comes to rest on a stop.
    scroll->SetInertia(true);
    Drag({375, 560}, {375, 700}, 2);
    EXPECT_GT(scroll->velocity().y, 0.0f);
    uitest::Step(240);
    EXPECT_EQ(scroll->velocity().y, 0.0f);
    const float rest = FromTop(content);
    // The drag adds 140 to the 300 left by the easing above, so whatever lies past 440 was covered
    // by the glide.
    EXPECT_GT(rest, 440.0f);
    // The remainder test recognises whole hundreds; the far end leaves 50 and needs its own
    // comparison.
    EXPECT_TRUE(std::fabs(std::fmod(rest, 100.0f)) < 0.01f || std::fabs(rest - 650.0f) < 0.01f) << rest;
}

// A tapped arrow steps the row by whole stops from where it rests or is heading, inside the range.
TEST_F(ScrollRectTest, StepByEasesWholeStepsAndStopsAtTheEnds) {
    content->SetSizeDelta({300, 950}); // range 650: six whole steps and the far end
    scroll->SetSnapStep({0, 100});
    const struct {
        float from;
        std::vector<float> steps;
        float rest;
    } cases[] = {{0, {1}, 100},    {0, {3}, 300},    {0, {1, 1}, 200}, {600, {1}, 650}, {650, {1}, 650},
                 {650, {-1}, 600}, {650, {-2}, 500}, {300, {-10}, 0},  {0, {-1}, 0},    {200, {2, -1}, 300}};
    for (const auto& c : cases) {
        scroll->SetVerticalNormalizedPosition(1.0f - c.from / 650.0f);
        uitest::Step(60);
        ASSERT_NEAR(FromTop(content), c.from, 0.01f);
        for (float step : c.steps) {
            scroll->StepBy({0, step});
            uitest::Step(2); // taps in quick succession: the row has not arrived yet
        }
        uitest::Step(90);
        EXPECT_NEAR(FromTop(content), c.rest, 0.01f)
            << "from " << c.from << ", " << c.steps.size() << " taps";
    }

    // An axis without a snap step does not move; a drag takes over from an aim.
    scroll->SetVerticalNormalizedPosition(1.0f);
    scroll->SetSnapStep({0, 0});
    scroll->StepBy({0, 2});
    uitest::Step(60);
    EXPECT_NEAR(FromTop(content), 0.0f, 0.01f);
    scroll->SetSnapStep({0, 100});
    scroll->StepBy({0, 5});
    uitest::Step(1);
    Drag({375, 560}, {375, 560 + 130}, 4);
    const float dragged = FromTop(content);
    uitest::Step(90);
    EXPECT_LT(FromTop(content), 500.0f) << "from " << dragged;
    EXPECT_NEAR(std::remainder(FromTop(content), 100.0f), 0.0f, 0.01f);
}

} // namespace
