/*
 * Runs PenFreeArea::Carve on one fixed screen against a table of box layouts. The returned
 * rectangle must match the expected one in all four numbers, and is then intersected with each box
 * to show that none reaches into it.
 */
#include "game/world/PenFreeArea.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace game::testing {
namespace {

using engine::Rect;

struct CarveCase {
    const char* name;
    std::vector<Rect> boxes;
    Rect free;
};

class PenFreeAreaCarve : public ::testing::TestWithParam<CarveCase> {};

// A 450 × 800 portrait screen, origin bottom-left.
TEST_P(PenFreeAreaCarve, KeepsTheLargestRectangleClearOfEveryBox) {
    const Rect got = PenFreeArea::Carve({0, 0, 450, 800}, GetParam().boxes);
    EXPECT_FLOAT_EQ(got.x, GetParam().free.x);
    EXPECT_FLOAT_EQ(got.y, GetParam().free.y);
    EXPECT_FLOAT_EQ(got.width, GetParam().free.width);
    EXPECT_FLOAT_EQ(got.height, GetParam().free.height);
    for (const Rect& box : GetParam().boxes) {
        const Rect overlap = Rect::Intersect(got, box);
        // Zero width or height passes, so the result may share an edge with a box.
        EXPECT_TRUE(overlap.width <= 0.0f || overlap.height <= 0.0f);
    }
}

// In the play button case the button ends at y = 240 + 80 = 320 and the bar starts at 700, leaving
// 380 of height; the column ends at x = 15 + 70 = 85, leaving 365 of width.
INSTANTIATE_TEST_SUITE_P(
    Layouts, PenFreeAreaCarve,
    ::testing::Values(
        CarveCase{"nothing_over_the_pen", {}, {0, 0, 450, 800}},
        CarveCase{"top_bar_and_bottom_row", {{50, 700, 350, 100}, {0, 0, 450, 200}}, {0, 200, 450, 500}},
        // The wide play button takes the bottom; the narrow column on the left takes its strip.
        CarveCase{"play_button_then_side_column",
                  {{110, 240, 230, 80}, {15, 400, 70, 260}, {0, 700, 450, 100}},
                  {85, 320, 365, 380}},
        CarveCase{
            "a_box_outside_changes_nothing", {{0, 0, 450, 100}, {500, 500, 40, 40}}, {0, 100, 450, 700}},
        CarveCase{"covered_screen_leaves_nothing", {{0, 0, 450, 800}}, {0, 0, 0, 0}}),
    [](const auto& info) { return std::string(info.param.name); });

} // namespace
} // namespace game::testing
