// PauseHolds: each cause holds the world on its own; the clock comes back at the game's own scale
// whatever the order, and only focus, hidden and video take the app to the background.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/platform/Application.h"
#include "engine/platform/PauseHolds.h"

namespace engine {
namespace {

// Plays tables of hold and release steps through PauseHolds and, after each one, compares the
// world's clock, the time scales and the app's paused state with the row's expected flags. The
// fixture subscribes to Application::Paused and collects what it announces, so a test can also
// check how often the app was told. Holds live in static state shared between tests, so TearDown
// releases every cause.
class PauseHoldsTest : public ::testing::Test {
protected:
    void SetUp() override {
        World::Reset();
        token = Application::Paused.Subscribe([this](bool paused) { pauses.push_back(paused); });
    }
    void TearDown() override {
        // Unsubscribed first, so the releases below cannot call into this fixture.
        Application::Paused.Unsubscribe(token);
        for (PauseCause c : {PauseCause::Focus, PauseCause::Hidden, PauseCause::Video, PauseCause::Game}) {
            PauseHolds::Release(c);
        }
        World::Reset();
    }

    std::vector<bool> pauses;
    EventToken token = 0;
};

// One call to PauseHolds::Set and the state expected after it; held is true to take the hold and
// false to release it.
struct HoldStep {
    PauseCause cause;
    bool held;
    bool frozen;     // the world's clock stands still after this step
    bool background; // the app counts as in the background
};

struct HoldCase {
    const char* name;
    std::vector<HoldStep> steps;
};

TEST_F(PauseHoldsTest, TheWorldRunsOnlyWhenNoCauseHoldsItAtTheGamesOwnScale) {
    // Each row ends with no cause held, which the next row relies on. The last one shows that
    // holds do not count: two takes of Focus end with one release, and a further release changes
    // nothing.
    const HoldCase cases[] = {
        {"VideoThenFocusNested",
         {{PauseCause::Video, true, true, true},
          {PauseCause::Focus, true, true, true},
          {PauseCause::Focus, false, true, true},
          {PauseCause::Video, false, false, false}}},
        {"FocusThenVideoInterleaved",
         {{PauseCause::Focus, true, true, true},
          {PauseCause::Video, true, true, true},
          {PauseCause::Focus, false, true, true},
          {PauseCause::Video, false, false, false}}},
        {"OptionsHoldTheClockButNotTheApp",
         {{PauseCause::Game, true, true, false},
          {PauseCause::Hidden, true, true, true},
          {PauseCause::Hidden, false, true, false},
          {PauseCause::Game, false, false, false}}},
        {"TakingAHoldTwiceNeedsOneRelease",
         {{PauseCause::Focus, true, true, true},
          {PauseCause::Focus, true, true, true},
          {PauseCause::Focus, false, false, false},
          {PauseCause::Focus, false, false, false}}},
    };
    // Scale 2 tells a clock restored to the game's own scale from one merely put back to 1.
    for (const float scale : {1.0f, 2.0f}) {
        for (const HoldCase& c : cases) {
            SCOPED_TRACE(std::string(c.name) + " at scale " + std::to_string(scale));
            Time::SetTimeScale(scale);
            pauses.clear();
            bool background = false;
            std::vector<bool> expectedPauses;
            for (const HoldStep& step : c.steps) {
                PauseHolds::Set(step.cause, step.held);
                const double before = Time::time();
                // At scale 2 a running step moves the clock by 0.5 * 2 = 1.0, a frozen one by 0.
                // These values are exact in binary, so plain equality works.
                World::Get().Step(0.5f);
                EXPECT_EQ(Time::time() - before, step.frozen ? 0.0 : 0.5 * scale);
                EXPECT_EQ(Time::timeScale(), step.frozen ? 0.0f : scale);
                EXPECT_EQ(Time::gameTimeScale(), scale) << "a hold never changes the game's own scale";
                EXPECT_EQ(PauseHolds::IsHeld(), step.frozen);
                EXPECT_EQ(PauseHolds::InBackground(), step.background);
                EXPECT_EQ(Application::IsPaused(), step.background);
                EXPECT_EQ(World::Get().applicationPaused(), step.background);
                // Only a flip of the flag is expected to be announced: VideoThenFocusNested has
                // four steps but yields just true, then false.
                if (step.background != background) {
                    expectedPauses.push_back(step.background);
                    background = step.background;
                }
            }
            EXPECT_EQ(pauses, expectedPauses) << "the app is told once per change";
        }
    }
}

} // namespace
} // namespace engine
