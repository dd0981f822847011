#include "engine/render/RenderScale.h"

#include <gtest/gtest.h>

namespace engine {
namespace {

// Feeds frames of one interval until the scale changes or `frames` have passed; the scale then.
float After(RenderScale& s, double seconds, int frames) {
    for (int i = 0; i < frames; ++i) {
        if (s.AddFrame(seconds)) {
            break;
        }
    }
    return s.scale();
}

TEST(RenderScaleTest, BoundsAndStartFollowTheDevicePixelRatio) {
    struct Case {
        double ratio;
        float floor, cap, start;
    };
    const Case cases[] = {
        {3.0, 1.0f, 2.0f, 1.5f},                              // a phone: capped at 2, starting between
        {2.0, 1.0f, 2.0f, 1.5f},     {1.0, 1.0f, 1.0f, 1.0f}, // a desktop screen: nothing to adapt
        {1.25, 1.0f, 1.25f, 1.0f},                            // a quarter step of room
        {0.75, 0.75f, 0.75f, 0.75f}, {0.0, 0.5f, 0.5f, 0.5f}, // a broken report is not a zero-sized buffer
    };
    for (const Case& c : cases) {
        const RenderScale s(c.ratio);
        EXPECT_FLOAT_EQ(s.floor(), c.floor) << c.ratio;
        EXPECT_FLOAT_EQ(s.cap(), c.cap) << c.ratio;
        EXPECT_FLOAT_EQ(s.scale(), c.start) << c.ratio;
    }
}

TEST(RenderScaleTest, SlowFramesStepDownToTheFloorAndStayThere) {
    RenderScale s(3.0);
    EXPECT_FLOAT_EQ(After(s, 0.1, 200), 1.0f) << "a 100 ms frame at 1.5 aims far under the budget";
    EXPECT_FLOAT_EQ(After(s, 0.1, 500), 1.0f) << "never under the floor";
}

TEST(RenderScaleTest, SlightlySlowFramesStepDownOneStep) {
    RenderScale s(3.0);
    EXPECT_FLOAT_EQ(After(s, 0.027, 200), 1.25f);
}

TEST(RenderScaleTest, QuickFramesStepUpOnlyAfterSeveralWindowsAndNotPastTheCap) {
    RenderScale s(3.0);
    const int warmUp = 10;
    // One quick window short is not enough.
    for (int i = 0; i < warmUp + (RenderScale::kQuickWindows - 1) * RenderScale::kWindow; ++i) {
        EXPECT_FALSE(s.AddFrame(1.0 / 60.0));
    }
    EXPECT_FLOAT_EQ(s.scale(), 1.5f);
    EXPECT_FLOAT_EQ(After(s, 1.0 / 60.0, RenderScale::kWindow), 1.75f);
    EXPECT_FLOAT_EQ(After(s, 1.0 / 60.0, 1000), 2.0f);
    EXPECT_FLOAT_EQ(After(s, 1.0 / 60.0, 1000), 2.0f);
}

TEST(RenderScaleTest, FramesInTheBandAndStallsChangeNothing) {
    const double intervals[] = {0.020, 0.024, 0.6, 5.0, 0.0, -1.0};
    for (const double seconds : intervals) {
        RenderScale s(3.0);
        EXPECT_FLOAT_EQ(After(s, seconds, 1000), 1.5f) << seconds;
    }
}

TEST(RenderScaleTest, AQuickRunBrokenBySlowerFramesStartsAgain) {
    RenderScale s(3.0);
    const int shortRun = (RenderScale::kQuickWindows - 1) * RenderScale::kWindow;
    After(s, 1.0 / 60.0, 10 + shortRun);
    After(s, 0.021, RenderScale::kWindow); // in the band: the run of quick windows ends
    After(s, 1.0 / 60.0, shortRun);
    EXPECT_FLOAT_EQ(s.scale(), 1.5f);
    EXPECT_FLOAT_EQ(After(s, 1.0 / 60.0, RenderScale::kWindow), 1.75f);
}

TEST(RenderScaleTest, AScaleFoundTooSlowIsTriedAgainOnlyAfterALongQuickRun) {
    RenderScale s(3.0);
    EXPECT_FLOAT_EQ(After(s, 1.0 / 60.0, 1000), 1.75f);
    EXPECT_FLOAT_EQ(After(s, 0.027, 1000), 1.5f);
    // Quick at 1.5 again: 1.75 stays out until the long run is over.
    int frames = 0;
    while (!s.AddFrame(1.0 / 60.0) && frames < 10000) {
        ++frames;
    }
    EXPECT_FLOAT_EQ(s.scale(), 1.75f);
    EXPECT_GE(frames, (RenderScale::kRetryWindows - 1) * RenderScale::kWindow);
}

} // namespace
} // namespace engine
