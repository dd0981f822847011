/*
 * Runs coroutines on a component and advances the world one frame at a time, to pin down in which
 * frame each kind of wait ends. A routine runs inside StartRoutine up to its first wait; after
 * that World::Step resumes it. The coroutines report through pointers to a log, counter or flag
 * that the test reads between frames. A last test covers changes to an event's handlers while it
 * is being raised.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Event.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/routine/Routine.h"

namespace engine {
namespace {

class Host : public Component {};

class RoutineTest : public ::testing::Test {
protected:
    void SetUp() override {
        World::Reset();
        host = GameObject::Create("Host")->AddComponent<Host>();
    }
    void TearDown() override { World::Reset(); }
    void Frame() { World::Get().Step(1.0f / 60.0f); }
    Host* host = nullptr;
    // Being a fixture member, the log outlives the routines that hold a pointer to it, up to the
    // reset in TearDown.
    std::vector<std::string> log;
};

// The wait of 0.5 s begins in frame 1, so it ends 30 frames later, in frame 31, not 30.
Routine Steps(std::vector<std::string>* log) {
    log->push_back("begin");
    co_await NextFrame{};
    log->push_back("frame 1");
    co_await WaitSeconds{0.5f};
    log->push_back("after 0.5 s at frame " + std::to_string(Time::frameCount()));
}

TEST_F(RoutineTest, RunsToFirstWaitAtOnceThenResumesOncePerFrame) {
    host->StartRoutine("Steps", Steps(&log));
    EXPECT_EQ(log, (std::vector<std::string>{"begin"}));
    Frame();
    EXPECT_EQ(log.size(), 2u);
    // 30 frames of 1/60 s make the half second, counted from the frame it began waiting in.
    for (int i = 0; i < 30; ++i) {
        Frame();
    }
    ASSERT_EQ(log.size(), 3u);
    EXPECT_EQ(log[2], "after 0.5 s at frame 31");
    EXPECT_FALSE(host->IsRoutineRunning("Steps"));
}

Routine Child(std::vector<std::string>* log) {
    log->push_back("child waits");
    co_await NextFrame{};
    log->push_back("child ends");
}

// Awaiting the child runs it at once up to its own wait, and its end costs the parent no extra
// frame.
Routine Parent(std::vector<std::string>* log) {
    co_await Child(log);
    log->push_back("parent goes on at frame " + std::to_string(Time::frameCount()));
}

TEST_F(RoutineTest, ParentGoesOnInTheFrameItsChildEnds) {
    host->StartRoutine("Parent", Parent(&log));
    Frame();
    EXPECT_EQ(log, (std::vector<std::string>{"child waits", "child ends", "parent goes on at frame 1"}));
}

Routine Forever(int* ticks) {
    for (;;) {
        ++*ticks;
        co_await NextFrame{};
    }
}

TEST_F(RoutineTest, StopByNameStopsEveryInstanceAndDestructionStopsAll) {
    int a = 0;
    int b = 0;
    int other = 0;
    host->StartRoutine("AIRoutine", Forever(&a));
    host->StartRoutine("AIRoutine", Forever(&b));
    host->StartRoutine("Other", Forever(&other));
    Frame();
    host->StopRoutine("AIRoutine");
    Frame();
    Frame();
    // One tick at the start and one in the first frame; the stop comes before the second.
    EXPECT_EQ(a, 2);
    EXPECT_EQ(b, 2);
    EXPECT_EQ(other, 4);
    // Destruction takes effect at the end of the next frame, so the routine still ticks once there
    // (4 to 5) and not in the frame after. The test leaves host alone from here on.
    Destroy(&host->gameObject());
    Frame();
    Frame();
    EXPECT_EQ(other, 5) << "routines die with their component";
    EXPECT_EQ(World::Get().RoutineCount(), 0u);
}

Routine WaitScaled(bool* done) {
    co_await WaitSeconds{0.1f};
    *done = true;
}

Routine WaitReal(bool* done) {
    co_await WaitSecondsRealtime{0.1f};
    *done = true;
}

TEST_F(RoutineTest, SecondWaitsFreezeAtTimeScaleZeroButRealtimeWaitsDoNot) {
    bool scaled = false;
    bool real = false;
    host->StartRoutine(WaitScaled(&scaled));
    host->StartRoutine(WaitReal(&real));
    Time::SetTimeScale(0.0f);
    // Twelve frames are 0.2 s of real time, twice the wait, yet add nothing to scaled time.
    for (int i = 0; i < 12; ++i) {
        Frame();
    }
    EXPECT_FALSE(scaled);
    EXPECT_TRUE(real);
    Time::SetTimeScale(1.0f);
    // Six frames make up 0.1 s; the seventh leaves room for rounding.
    for (int i = 0; i < 7; ++i) {
        Frame();
    }
    EXPECT_TRUE(scaled);
}

Routine UntilFlag(const bool* flag, int* resumedAt) {
    co_await WaitUntil{[flag] { return *flag; }};
    *resumedAt = Time::frameCount();
}

TEST_F(RoutineTest, WaitUntilTestsOncePerFrameAndSkipsWhenAlreadyTrue) {
    bool flag = false;
    int resumedAt = -1;
    host->StartRoutine(UntilFlag(&flag, &resumedAt));
    Frame();
    Frame();
    EXPECT_EQ(resumedAt, -1);
    flag = true;
    Frame();
    EXPECT_EQ(resumedAt, 3);
    int immediate = -1;
    host->StartRoutine(UntilFlag(&flag, &immediate));
    // The start happens between frames, while the frame count still reads 3.
    EXPECT_EQ(immediate, 3) << "a predicate that holds does not wait";
}

TEST_F(RoutineTest, InactiveObjectStartsNothing) {
    int ticks = 0;
    host->gameObject().SetActive(false);
    host->StartRoutine("AIRoutine", Forever(&ticks));
    Frame();
    // A count of 0 shows that not even the part before the first wait ran, though the coroutine
    // was already created as an argument.
    EXPECT_EQ(ticks, 0);
    EXPECT_FALSE(host->IsRoutineRunning("AIRoutine"));
}

TEST(EventTest, HandlersAddedOrRemovedDuringARaiseTakeEffectAsDocumented) {
    Event<int> ev;
    std::vector<std::string> calls;
    // Declared before the first handler, which captures it by reference and so sees the real token
    // assigned below by the time of the raise.
    EventToken second = 0;
    ev.Subscribe([&](int v) {
        calls.push_back("first " + std::to_string(v));
        ev.Unsubscribe(second);
        ev.Subscribe([&](int w) { calls.push_back("late " + std::to_string(w)); });
    });
    second = ev.Subscribe([&](int v) { calls.push_back("second " + std::to_string(v)); });
    ev.Raise(1);
    // The second handler was removed before its turn, and the one added during this raise has to
    // wait for the next.
    EXPECT_EQ(calls, (std::vector<std::string>{"first 1"}));
    calls.clear();
    // A token nobody holds must change nothing.
    ev.Unsubscribe(12345);
    ev.Raise(2);
    // This raise adds yet another late handler, so only the first two entries are compared.
    EXPECT_EQ(calls.front(), "first 2");
    EXPECT_EQ(calls[1], "late 2");
}

} // namespace
} // namespace engine
