/*
 * Checks how curves turn a time into a value and how clips collect curves and marks. The curve
 * tests evaluate keys directly under the three interpolations. The clip tests look at what the
 * builders produce and at how length and mark order follow from what is added, with no animator or
 * world involved.
 */
#include <gtest/gtest.h>

#include "engine/anim/AnimationClip.h"
#include "engine/anim/AnimationCurve.h"

using namespace engine;
using Interp = AnimationCurve::Interpolation;

namespace {

TEST(AnimationCurveTest, EvaluatesEachInterpolation) {
    // The keys are unevenly spaced on purpose: t = 2 is halfway from 1 to 3, so 10 falls to 5.
    const AnimationCurve linear({{0, 0}, {1, 10}, {3, 0}}, Interp::Linear);
    const AnimationCurve constant({{0, 0}, {1, 10}, {3, 0}}, Interp::Constant);
    const AnimationCurve smooth({{0, 0}, {1, 10}, {2, 0}}, Interp::Smooth);
    struct Case {
        const AnimationCurve* curve;
        float t, expected;
    };
    // Times outside the keys take the nearest end value. Constant holds the earlier key until the
    // next one's exact time: 0 at 0.99, 10 at 1.
    const Case cases[] = {
        {&linear, -1, 0},
        {&linear, 0.5f, 5},
        {&linear, 1, 10},
        {&linear, 2, 5},
        {&linear, 9, 0},
        {&constant, 0.99f, 0},
        {&constant, 1, 10},
        {&constant, 2.5f, 10},
        // Hermite with zero tangents at the ends and at the symmetric peak: smoothstep.
        {&smooth, 0.5f, 10 * (3 * 0.25f - 2 * 0.125f)},
        {&smooth, 1, 10},
        {&smooth, 1.5f, 10 * (3 * 0.25f - 2 * 0.125f)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "t=" << c.t);
        EXPECT_NEAR(c.curve->Evaluate(c.t), c.expected, 1e-5f);
    }
    EXPECT_EQ(AnimationCurve().Evaluate(1), 0.0f);
}

TEST(AnimationCurveTest, KeysStaySortedAndReplaceAtTheSameTime) {
    AnimationCurve c;
    c.AddKey(2, 20);
    c.AddKey(0, 0);
    c.AddKey(1, 5);
    // The second key at time 1 replaces the first, leaving three keys after four calls.
    c.AddKey(1, 10);
    ASSERT_EQ(c.keys().size(), 3u);
    EXPECT_FLOAT_EQ(c.Evaluate(1), 10);
    EXPECT_FLOAT_EQ(c.duration(), 2);
}

TEST(AnimationClipTest, BuildersAndMarks) {
    AnimationClip bob = AnimationClip::Bob("Walk", 0.5f, 0.4f, "Body", 1.0f);
    EXPECT_TRUE(bob.loop());
    EXPECT_FLOAT_EQ(bob.length(), 0.4f);
    ASSERT_EQ(bob.channels().size(), 1u);
    EXPECT_EQ(bob.channels()[0].path, "Body");
    // Half of the 0.4 s period is the top: base 1.0 plus height 0.5.
    EXPECT_FLOAT_EQ(bob.channels()[0].curve.Evaluate(0.2f), 1.5f);
    EXPECT_FLOAT_EQ(bob.channels()[0].curve.Evaluate(0.4f), 1.0f);

    AnimationClip spin = AnimationClip::Spin("Spin", 1, 2, 0.5f);
    EXPECT_FALSE(spin.loop());
    // Two turns are 720 degrees over 0.5 s, so the midpoint reads 360.
    EXPECT_FLOAT_EQ(spin.channels()[0].curve.Evaluate(0.25f), 360);

    AnimationClip clip("C", 0, false);
    clip.AddCurve("", AnimProperty::LocalScale, 0, AnimationCurve({{0, 1}, {2.5f, 2}}));
    clip.AddCurve("", AnimProperty::LocalScale, 7, AnimationCurve({{0, 1}, {9, 2}})); // no such axis
    // The length grew from 0 to the last key of the accepted curve; the refused one, ending at 9,
    // did not stretch it.
    EXPECT_FLOAT_EQ(clip.length(), 2.5f);
    clip.AddEvent(0.8f, "late");
    // A negative mark time is raised to 0, and marks are kept sorted by time whatever order they
    // are added in.
    clip.AddEvent(-1, "first");
    clip.AddEvent(0.3f, "early");
    ASSERT_EQ(clip.events().size(), 3u);
    EXPECT_EQ(clip.events()[0].name, "first");
    EXPECT_EQ(clip.events()[0].normalizedTime, 0.0f);
    EXPECT_EQ(clip.events()[2].name, "late");
}

} // namespace
