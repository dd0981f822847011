/*
 * Checks how a slider clamps, rounds and reports its value, and how the value, the fill rectangle
 * and the pointer stay in step. The fixture builds one slider with its fill on a fresh world and
 * records each reported value in `seen`; the tests then set values directly or queue pointer
 * input. Queued input needs a world step before its effect can be checked.
 */
#include <vector>

#include <gtest/gtest.h>

#include "UiTestScene.h"
#include "engine/ui/Slider.h"

using namespace engine;

namespace {

class SliderTest : public ::testing::Test {
protected:
    void SetUp() override {
        World::Reset();
        Screen::Set(750, 1334, 326);
        Canvas* canvas = uitest::MakeCanvas("Canvas");
        // Track 400 wide centred on the screen: x 175..575.
        Image* body = uitest::MakeImage("Slider", canvas, {}, {400, 40});
        slider = body->gameObject().AddComponent<Slider>();
        auto* area = uitest::MakeRect("Fill Area", body, {}, {});
        area->StretchToParent();
        fill = uitest::MakeRect("Fill", area, {}, {});
        fill->StretchToParent();
        fill->gameObject().AddComponent<Image>()->SetRaycastTarget(false);
        slider->SetFillRect(fill);
        // The callback writes into the fixture, and gtest makes a new fixture for each test, so
        // the list starts empty.
        slider->onValueChanged.Subscribe([this](float v) { seen.push_back(v); });
    }
    void TearDown() override { World::Reset(); }

    Slider* slider = nullptr;
    RectTransform* fill = nullptr;
    std::vector<float> seen;
};

TEST_F(SliderTest, ClampsAndRoundsValues) {
    struct Case {
        float min, max;
        bool whole;
        float input, expected;
    };
    // 4.5 expects 5, so this half goes up and not to the even neighbour 4; NAN must come out as a
    // finite 0.
    const Case cases[] = {
        {0, 10, false, 12, 10},      {0, 10, false, -1, 0}, {0, 10, true, 3.4f, 3}, {0, 10, true, 3.6f, 4},
        {0, 1, false, 0.25f, 0.25f}, {2, 5, true, 4.5f, 5}, {-5, 5, false, -7, -5}, {0, 10, false, NAN, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.min << ".." << c.max << (c.whole ? " whole " : " ") << c.input);
        slider->SetValueWithoutNotify(0);
        slider->SetMinValue(c.min);
        slider->SetMaxValue(c.max);
        slider->SetWholeNumbers(c.whole);
        slider->SetValue(c.input);
        EXPECT_FLOAT_EQ(slider->value(), c.expected);
        EXPECT_FLOAT_EQ(slider->normalizedValue(), (c.expected - c.min) / (c.max - c.min));
    }
}

TEST_F(SliderTest, NotifiesOnlyOnChangeAndReclampsOnNewBounds) {
    slider->SetMaxValue(10);
    slider->SetValue(8);
    slider->SetValue(8);
    slider->SetValueWithoutNotify(9);
    // The second 8 is no change and the 9 is set silently, so 8 is reported once.
    EXPECT_EQ(seen, (std::vector<float>{8}));
    slider->SetMaxValue(5); // the value no longer fits
    EXPECT_FLOAT_EQ(slider->value(), 5);
    EXPECT_EQ(seen, (std::vector<float>{8, 5}));
}

TEST_F(SliderTest, FillFollowsTheValueAndThePointerSetsIt) {
    slider->SetValue(0.25f);
    EXPECT_FLOAT_EQ(fill->anchorMax().x, 0.25f);
    EXPECT_NEAR(fill->ScreenRect().width, 100, 0.01f);
    // Reversed, the fill hangs on the right end: from 1 - 0.25 = 0.75 up to 1.
    slider->SetDirection(Slider::Direction::RightToLeft);
    EXPECT_FLOAT_EQ(fill->anchorMin().x, 0.75f);
    EXPECT_FLOAT_EQ(fill->anchorMax().x, 1.0f);
    slider->SetDirection(Slider::Direction::LeftToRight);

    slider->SetMaxValue(200);
    Input::QueuePointerDown(0, {175 + 300, 667}); // three quarters along the track
    uitest::Step();
    // (475 - 175) / 400 = 0.75 of the track, and 0.75 * 200 = 150.
    EXPECT_FLOAT_EQ(slider->value(), 150);
    Input::QueuePointerMove(0, {900, 667}); // dragged past the end
    uitest::Step();
    EXPECT_FLOAT_EQ(slider->value(), 200);
    Input::QueuePointerUp(0, {900, 667});
    uitest::Step();

    slider->SetInteractable(false);
    // x 175 is the start of the track, which would give 0 if the slider still took input.
    Input::QueuePointerDown(0, {175, 667});
    uitest::Step();
    EXPECT_FLOAT_EQ(slider->value(), 200);
}

} // namespace
