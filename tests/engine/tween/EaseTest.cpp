#include <gtest/gtest.h>

#include <cmath>

#include "engine/tween/Ease.h"

namespace engine {
namespace {

struct EaseCase {
    Ease ease;
    float overshoot;
    float x;
    float expected;
};

class EaseAtPoint : public ::testing::TestWithParam<EaseCase> {};

TEST_P(EaseAtPoint, MatchesHandComputedValue) {
    const EaseCase& c = GetParam();
    EXPECT_NEAR(EaseValue(c.ease, c.x, c.overshoot), c.expected, 1e-5f);
}

// Values worked out by hand from each curve's formula.
INSTANTIATE_TEST_SUITE_P(Curves, EaseAtPoint,
                         ::testing::Values(EaseCase{Ease::Linear, 1.70158f, 0.25f, 0.25f},
                                           // InBack with s = 1: 2x³ − x², negative before the middle.
                                           EaseCase{Ease::InBack, 1.0f, 0.25f, -0.03125f},
                                           EaseCase{Ease::InBack, 1.0f, 0.5f, 0.0f},
                                           EaseCase{Ease::InBack, 1.0f, 0.75f, 0.28125f},
                                           // InBack with the default s: 0.125·2.70158 − 0.25·1.70158.
                                           EaseCase{Ease::InBack, 1.70158f, 0.5f, -0.0876975f},
                                           EaseCase{Ease::InCubic, 1.70158f, 0.5f, 0.125f},
                                           EaseCase{Ease::OutCirc, 1.70158f, 0.5f, 0.8660254f},
                                           EaseCase{Ease::OutQuad, 1.70158f, 0.5f, 0.75f},
                                           EaseCase{Ease::InOutSine, 1.70158f, 0.25f, 0.1464466f},
                                           EaseCase{Ease::InOutSine, 1.70158f, 0.5f, 0.5f},
                                           EaseCase{Ease::InQuad, 1.70158f, 0.5f, 0.25f},
                                           EaseCase{Ease::OutCubic, 1.70158f, 0.5f, 0.875f},
                                           EaseCase{Ease::InOutQuad, 1.70158f, 0.25f, 0.125f},
                                           EaseCase{Ease::InOutQuad, 1.70158f, 0.75f, 0.875f},
                                           EaseCase{Ease::OutBack, 1.70158f, 0.5f, 1.0876975f},
                                           EaseCase{Ease::InCirc, 1.70158f, 0.5f, 0.1339746f}));

TEST(Ease, EveryCurveStartsAtZeroAndEndsAtOne) {
    for (int e = static_cast<int>(Ease::Linear); e <= static_cast<int>(Ease::InOutBack); ++e) {
        const Ease ease = static_cast<Ease>(e);
        EXPECT_EQ(EaseValue(ease, 0.0f), 0.0f) << e;
        EXPECT_EQ(EaseValue(ease, 1.0f), 1.0f) << e;
        // Past either end the curve is clamped, so a late frame never overshoots the end.
        EXPECT_EQ(EaseValue(ease, 1.5f), 1.0f) << e;
        EXPECT_EQ(EaseValue(ease, -0.5f), 0.0f) << e;
        // Continuous at the ends: just inside, the value is close to the end value.
        EXPECT_NEAR(EaseValue(ease, 0.999f), 1.0f, 0.05f) << e;
        EXPECT_NEAR(EaseValue(ease, 0.001f), 0.0f, 0.05f) << e;
    }
}

} // namespace
} // namespace engine
