/*
 * Drives tweens by stepping the world by hand and compares the animated values with numbers worked
 * out beforehand. A call on Tweens registers a tween and returns a small handle, through which
 * ease, delay and callbacks are set; World::Step then moves it on, writes the value and, at the
 * end, runs OnComplete. The tests cover timing, delays, killing, pausing, destroyed targets and
 * stale handles, then jumps, rotations and colours. The world and the tween manager are shared
 * state, so they are reset around every test.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Mathf.h"
#include "engine/core/Quaternion.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/tween/TweenManager.h"
#include "engine/tween/Tweens.h"

namespace engine {
namespace {

class TweenTest : public ::testing::Test {
protected:
    void SetUp() override { World::Reset(); }
    // Drops tweens that a test left running. Their callbacks may refer to locals of the test body,
    // which are gone by now.
    void TearDown() override { World::Reset(); }

    // The default of 0.25 is exact in binary, so four steps add up to exactly 1 s and mid-way
    // values are simple quarters.
    static void Step(int frames, float dt = 0.25f) {
        for (int i = 0; i < frames; ++i) {
            World::Get().Step(dt);
        }
    }
    // Compares axis by axis, for values that went through a sine or a rotation and may be off by
    // rounding.
    static void ExpectNear(Vector3 actual, Vector3 expected, float tolerance = 1e-5f) {
        EXPECT_NEAR(actual.x, expected.x, tolerance);
        EXPECT_NEAR(actual.y, expected.y, tolerance);
        EXPECT_NEAR(actual.z, expected.z, tolerance);
    }
};

TEST_F(TweenTest, MoveFollowsTheCurveAndEndsExactlyOnTheEndValue) {
    struct Case {
        Ease ease;
        float overshoot;
        std::vector<float> xAfterEachStep; // x of a move from 0 to 10 over 1 s, dt 0.25
    };
    // Each value is 10 times the curve at 0.25, 0.5, 0.75 and 1. InBack with overshoot 1 is 2x³ −
    // x², so x = 0.75 gives 0.84375 − 0.5625 = 0.28125, hence 2.8125. OutQuad at 0.25 is 1 − 0.75²
    // = 0.4375, hence 4.375.
    const Case cases[] = {
        {Ease::Linear, kDefaultOvershoot, {2.5f, 5.0f, 7.5f, 10.0f}},
        {Ease::InBack, 1.0f, {-0.3125f, 0.0f, 2.8125f, 10.0f}}, // backs away, then rushes in
        {Ease::OutQuad, kDefaultOvershoot, {4.375f, 7.5f, 9.375f, 10.0f}},
        {Ease::InCubic, kDefaultOvershoot, {0.15625f, 1.25f, 4.21875f, 10.0f}},
    };
    for (const Case& c : cases) {
        // Gives each case a fresh world, so no object or tween of the previous one is stepped
        // along with it.
        World::Reset();
        GameObject* go = GameObject::Create("mover");
        go->transform().SetPosition({0, 1, 2});
        Tween t = Tweens::DoMove(go->transform(), {10, 1, 2}, 1.0f).SetEase(c.ease, c.overshoot);
        for (float expected : c.xAfterEachStep) {
            // Checked before each step, the last included: the handle must stay alive until the
            // step that finishes the move.
            ASSERT_TRUE(t.IsActive());
            Step(1);
            EXPECT_NEAR(go->transform().position().x, expected, 1e-4f) << static_cast<int>(c.ease);
        }
        EXPECT_EQ(go->transform().position(), Vector3(10, 1, 2));
        EXPECT_FALSE(t.IsActive());
    }
}

TEST_F(TweenTest, EndValueIsExactEvenWhenTheArithmeticIsNot) {
    GameObject* go = GameObject::Create("mover");
    go->transform().SetLocalPosition({0.1f, 0.7f, -0.3f});
    Tweens::DoLocalMove(go->transform(), {0.3f, 0.1f, 0.9f}, 0.1f);
    // Seven frames are about 0.117 s, just past the duration. In floats, start + (end − start) can
    // miss the end by a rounding step, so the last write has to be the end value itself.
    Step(7, 1.0f / 60.0f);
    EXPECT_EQ(go->transform().localPosition(), Vector3(0.3f, 0.1f, 0.9f));
}

TEST_F(TweenTest, CompletesInTheFrameWhereTheTimeAddsUpToTheDuration) {
    struct Case {
        float duration;
        float delay;
        float dt;
        int frames; // the frame the tween completes in
    };
    // The frame count is (delay + duration) / dt, for example (0.3 + 0.2) / 0.1 = 5. Most of these
    // dt values have no exact float form, so their sum may land just below the duration; the tween
    // must still end in that frame, even after 5000 additions.
    const Case cases[] = {
        {1.0f, 0.0f, 1.0f / 60.0f, 60}, {0.5f, 0.0f, 1.0f / 60.0f, 30}, {0.1f, 0.0f, 1.0f / 60.0f, 6},
        {0.7f, 0.0f, 0.1f, 7},          {1.0f, 0.0f, 1.0f / 50.0f, 50}, {100.0f, 0.0f, 1.0f / 50.0f, 5000},
        {0.5f, 0.5f, 1.0f / 60.0f, 60}, {0.3f, 0.2f, 0.1f, 5},          {2.0f, 0.0f, 1.0f / 30.0f, 60},
    };
    for (const Case& c : cases) {
        World::Reset();
        int done = 0;
        float value = 0.0f;
        // The tween has no target object here; the getter and setter alone connect it to the local
        // value.
        Tweens::DoFloat(
            nullptr, [&] { return value; }, [&](float v) { value = v; }, 1.0f, c.duration)
            .SetEase(Ease::Linear)
            .SetDelay(c.delay)
            .OnComplete([&] { ++done; });
        // One frame short of the end nothing may have completed, which catches a tolerance that is
        // too generous. The single step after it catches one that is too strict.
        Step(c.frames - 1, c.dt);
        EXPECT_EQ(done, 0) << c.duration << " s after " << c.delay << " s at " << c.dt;
        EXPECT_LT(value, 1.0f) << c.duration << " s after " << c.delay << " s at " << c.dt;
        Step(1, c.dt);
        EXPECT_EQ(done, 1) << c.duration << " s after " << c.delay << " s at " << c.dt;
        EXPECT_EQ(value, 1.0f);
    }
}

TEST_F(TweenTest, OnCompleteRunsOnceAfterTheFinalValue) {
    GameObject* go = GameObject::Create("mover");
    std::vector<Vector3> seen;
    // The callback records the position it finds, so the test sees whether the final value was
    // written before the call.
    Tweens::DoMove(go->transform(), {4, 0, 0}, 0.5f).OnComplete([&] {
        seen.push_back(go->transform().position());
    });
    Step(1);
    EXPECT_TRUE(seen.empty());
    // The tween ends in the first of these five steps; the other four would show a repeated
    // callback.
    Step(5);
    ASSERT_EQ(seen.size(), 1u);
    EXPECT_EQ(seen[0], Vector3(4, 0, 0));
}

TEST_F(TweenTest, StartValueIsReadWhenTheDelayIsOver) {
    GameObject* go = GameObject::Create("mover");
    Tween t = Tweens::DoLocalMove(go->transform(), {8, 0, 0}, 1.0f).SetEase(Ease::Linear).SetDelay(0.5f);
    Step(1);
    EXPECT_EQ(go->transform().localPosition(), Vector3(0, 0, 0));
    go->transform().SetLocalPosition({4, 0, 0}); // moved while the tween waits
    Step(1);                                     // the delay ends: start read, nothing applied yet
    EXPECT_EQ(go->transform().localPosition(), Vector3(4, 0, 0));
    Step(1);
    // A quarter of the way from 4 to 8 is 5. Had the start been read at creation, when x was 0,
    // this would be 2.
    EXPECT_NEAR(go->transform().localPosition().x, 5.0f, 1e-5f);
    EXPECT_TRUE(t.IsPlaying());
    // With the step above, these three make up the full second of the move, counted from the end
    // of the delay.
    Step(3);
    EXPECT_EQ(go->transform().localPosition(), Vector3(8, 0, 0));
    EXPECT_FALSE(t.IsActive());
}

TEST_F(TweenTest, TimeLeftOverFromTheDelayCountsTowardsTheTween) {
    float value = 0.0f;
    Tweens::DoFloat(
        nullptr, [&] { return value; }, [&](float v) { value = v; }, 10.0f, 1.0f)
        .SetEase(Ease::Linear)
        .SetDelay(0.1f);
    Step(1); // 0.1 s of delay, 0.15 s of tween
    // 0.15 s of a 1 s tween towards 10 gives 1.5. If the rest of the step were lost with the
    // delay, the value would still be 0.
    EXPECT_NEAR(value, 1.5f, 1e-5f);
}

TEST_F(TweenTest, SnappingRoundsToWholeUnits) {
    Vector3 v;
    Vector2 w;
    Tweens::DoVector3(
        nullptr, [&] { return v; }, [&](Vector3 x) { v = x; }, {7, 3, -5}, 1.0f)
        .SetEase(Ease::Linear)
        .SetSnapping(true);
    Tweens::DoVector2(
        nullptr, [&] { return w; }, [&](Vector2 x) { w = x; }, {-7, 9}, 1.0f)
        .SetEase(Ease::Linear)
        .SetSnapping(true);
    Step(1); // raw (1.75, 0.75, -1.25) and (-1.75, 2.25)
    EXPECT_EQ(v, Vector3(2, 1, -1));
    EXPECT_EQ(w, Vector2(-2, 2));
    // Progress is taken from the start value and not from the snapped one: half of 7 is 3.5,
    // although v already holds 2.
    Step(1); // raw (3.5, 1.5, -2.5) and (-3.5, 4.5): halves round away from zero
    EXPECT_EQ(v, Vector3(4, 2, -3));
    EXPECT_EQ(w, Vector2(-4, 5));
}

TEST_F(TweenTest, ScaledTweensStopAtTimeScaleZeroUnscaledOnesGoOn) {
    float scaled = 0.0f;
    float unscaled = 0.0f;
    Tweens::DoFloat(
        nullptr, [&] { return scaled; }, [&](float v) { scaled = v; }, 1.0f, 1.0f)
        .SetEase(Ease::Linear);
    Tweens::DoFloat(
        nullptr, [&] { return unscaled; }, [&](float v) { unscaled = v; }, 1.0f, 1.0f)
        .SetEase(Ease::Linear)
        .SetUpdate(true);
    // The scale changes after both tweens exist, so it must be looked up at each step and not
    // fixed at creation.
    Time::SetTimeScale(0.0f);
    Step(2);
    EXPECT_EQ(scaled, 0.0f);
    EXPECT_NEAR(unscaled, 0.5f, 1e-6f);
    Time::SetTimeScale(0.5f);
    // Two steps of 0.25 s at half speed add 0.25 s of scaled time, while the unscaled tween gains
    // another 0.5 s and finishes.
    Step(2);
    EXPECT_NEAR(scaled, 0.25f, 1e-6f);
    EXPECT_EQ(unscaled, 1.0f);
}

TEST_F(TweenTest, KillLeavesTheValueKillWithCompleteJumpsToTheEnd) {
    GameObject* a = GameObject::Create("a");
    GameObject* b = GameObject::Create("b");
    int doneA = 0;
    int doneB = 0;
    Tween ta = Tweens::DoLocalMove(a->transform(), {4, 0, 0}, 1.0f).SetEase(Ease::Linear).OnComplete([&] {
        ++doneA;
    });
    Tween tb = Tweens::DoLocalMove(b->transform(), {4, 0, 0}, 1.0f).SetEase(Ease::Linear).OnComplete([&] {
        ++doneB;
    });
    Step(1);
    // Both objects are at x = 1 here. A plain kill leaves a there and skips its callback; a kill
    // with completion writes b's end value and calls back at once, without waiting for a step.
    ta.Kill();
    tb.Kill(true);
    EXPECT_EQ(a->transform().localPosition(), Vector3(1, 0, 0));
    EXPECT_EQ(b->transform().localPosition(), Vector3(4, 0, 0));
    EXPECT_EQ(doneA, 0);
    EXPECT_EQ(doneB, 1);
    EXPECT_FALSE(ta.IsActive());
    EXPECT_FALSE(tb.IsActive());
    // A full second more would carry a to 4 if its tween were still being stepped.
    Step(4);
    EXPECT_EQ(a->transform().localPosition(), Vector3(1, 0, 0));
    tb.Kill(true); // a dead handle does nothing
    EXPECT_EQ(doneB, 1);
}

TEST_F(TweenTest, KillWithCompleteDuringTheDelayStillGoesFromTheCurrentValue) {
    GameObject* go = GameObject::Create("jumper");
    go->transform().SetLocalPosition({2, 0, 0});
    int done = 0;
    Tween t = Tweens::DoLocalJump(go->transform(), {6, 0, 0}, 3.0f, 1, 1.0f).SetDelay(2.0f).OnComplete([&] {
        ++done;
    });
    Step(1);
    // Only 0.25 s of the 2 s delay has passed, so the start value has not been read yet when the
    // jump is told to complete.
    t.Kill(true);
    EXPECT_EQ(go->transform().localPosition(), Vector3(6, 0, 0));
    EXPECT_EQ(done, 1);
}

TEST_F(TweenTest, KillTweensOfKillsEveryTweenOfThatTargetOnly) {
    GameObject* a = GameObject::Create("a");
    GameObject* b = GameObject::Create("b");
    int completions = 0;
    float alpha = 1.0f;
    Tweens::DoMove(a->transform(), {5, 0, 0}, 1.0f).OnComplete([&] { ++completions; });
    Tweens::DoScale(a->transform(), {2, 2, 2}, 1.0f).OnComplete([&] { ++completions; });
    // This tween is registered under the object, while the two above are registered under its
    // transform.
    Tweens::DoFloat(
        a, [&] { return alpha; }, [&](float v) { alpha = v; }, 0.0f, 1.0f)
        .OnComplete([&] { ++completions; });
    Tween other = Tweens::DoMove(b->transform(), {5, 0, 0}, 1.0f);
    Step(1);
    const Vector3 aPos = a->transform().position();
    // Object and transform count as the same target, so asking by transform finds all three
    // tweens, and asking by object afterwards finds none left.
    EXPECT_EQ(Tweens::KillTweensOf(a->transform()), 3);
    EXPECT_EQ(Tweens::KillTweensOf(a), 0);
    Step(4);
    EXPECT_EQ(completions, 0);
    // The move had already begun, so the position has to stay where the first step put it.
    EXPECT_EQ(a->transform().position(), aPos);
    EXPECT_EQ(b->transform().position(), Vector3(5, 0, 0));
    EXPECT_FALSE(other.IsActive());
}

TEST_F(TweenTest, TweenOfADestroyedTargetDiesSilently) {
    GameObject* go = GameObject::Create("doomed");
    GameObject* owner = GameObject::Create("owner");
    int completions = 0;
    int sets = 0;
    Tween move = Tweens::DoMove(go->transform(), {5, 0, 0}, 1.0f).OnComplete([&] { ++completions; });
    // The setter only counts its calls, which shows whether the tween still writes after its owner
    // is gone.
    Tween fade = Tweens::DoFloat(
                     owner, [] { return 0.0f; }, [&](float) { ++sets; }, 1.0f, 1.0f)
                     .OnComplete([&] { ++completions; });
    Step(1);
    Destroy(go);
    // Immediate destruction must end the tween before the next step, as the check below expects.
    // For the object passed to Destroy, the handle is only checked after more steps.
    DestroyImmediate(owner);
    EXPECT_FALSE(fade.IsActive());
    const int setsBefore = sets;
    Step(6);
    EXPECT_EQ(completions, 0);
    EXPECT_EQ(sets, setsBefore);
    EXPECT_FALSE(move.IsActive());
    move.Kill(true); // nothing to complete on a dead target
    EXPECT_EQ(completions, 0);
    // Dead tweens must also leave the manager's count, not just stop moving.
    EXPECT_EQ(TweenManager::Get().ActiveCount(), 0);
}

TEST_F(TweenTest, OnCompleteCanStartTheNextTweenAndKillOthers) {
    // A pointer that bobs: forth, back, forth... the way interface hints do.
    GameObject* go = GameObject::Create("pointer");
    GameObject* bystander = GameObject::Create("bystander");
    // Lasts 10 s, far longer than the test, so it can only become inactive by being killed from
    // the callback.
    Tween bystanderTween = Tweens::DoMove(bystander->transform(), {9, 0, 0}, 10.0f);
    std::vector<float> ends;
    // Held in a std::function so that the completion callback can start the next leg through it.
    // The callback copies forth, because that parameter no longer exists when the tween ends, and
    // takes the rest by reference.
    std::function<void(bool)> bob = [&](bool forth) {
        Tweens::DoLocalMove(go->transform(), forth ? Vector3(2, 0, 0) : Vector3(0, 0, 0), 0.5f)
            .SetEase(Ease::Linear)
            .OnComplete([&, forth] {
                ends.push_back(go->transform().localPosition().x);
                bystanderTween.Kill();
                Tweens::KillTweensOf(go->transform()); // the finished tween is already gone
                bob(!forth);
            });
    };
    bob(true);
    Step(2); // the first tween ends; the next one is created but waits for the next frame
    EXPECT_EQ(ends, std::vector<float>({2.0f}));
    EXPECT_EQ(go->transform().localPosition(), Vector3(2, 0, 0));
    EXPECT_FALSE(bystanderTween.IsActive());
    Step(1);
    // Halfway back from 2 to 0 after one step: the new tween did not move in the step that created
    // it.
    EXPECT_NEAR(go->transform().localPosition().x, 1.0f, 1e-5f);
    Step(5);
    // Eight steps in all make four legs of two steps, ending at 2, 0, 2 and 0. The one active
    // tween is the fifth leg, started by the last callback.
    EXPECT_EQ(ends, std::vector<float>({2.0f, 0.0f, 2.0f, 0.0f}));
    EXPECT_EQ(TweenManager::Get().ActiveCount(), 1);
}

TEST_F(TweenTest, OldHandlesNeverReachANewTweenInTheSameSlot) {
    GameObject* go = GameObject::Create("mover");
    Tween first = Tweens::DoMove(go->transform(), {1, 0, 0}, 0.25f);
    Step(2); // done and swept; its slot is free again
    Tween second = Tweens::DoMove(go->transform(), {5, 0, 0}, 1.0f);
    EXPECT_FALSE(first.IsActive());
    // If the old handle reached the slot's new tween, this would finish it at once.
    first.Kill(true);
    // Setters on a dead handle can still be chained but must have no effect; a delay of 3 s on the
    // second tween would keep it from arriving within the four steps below.
    first.SetDelay(3.0f).SetEase(Ease::InBack);
    EXPECT_TRUE(second.IsActive());
    EXPECT_FALSE(first == second);
    // A default-made handle refers to no tween at all.
    EXPECT_FALSE(Tween().IsActive());
    Step(4);
    EXPECT_EQ(go->transform().position(), Vector3(5, 0, 0));
}

TEST_F(TweenTest, PauseHoldsTheTweenPlayResumesIt) {
    float value = 0.0f;
    Tween t = Tweens::DoFloat(
                  nullptr, [&] { return value; }, [&](float v) { value = v; }, 1.0f, 1.0f)
                  .SetEase(Ease::Linear);
    Step(1);
    t.Pause();
    EXPECT_TRUE(t.IsActive());
    EXPECT_FALSE(t.IsPlaying());
    // Time spent paused must not count: with 0.25 s already played, these three steps would
    // otherwise finish the tween.
    Step(3);
    EXPECT_NEAR(value, 0.25f, 1e-6f);
    t.Play();
    // The remaining 0.75 s takes exactly three steps from where it stopped.
    Step(3);
    EXPECT_EQ(value, 1.0f);
}

TEST_F(TweenTest, ZeroDurationCompletesOnTheNextFrame) {
    GameObject* go = GameObject::Create("mover");
    int done = 0;
    Tweens::DoScale(go->transform(), {3, 3, 3}, 0.0f).OnComplete([&] { ++done; });
    // Creating the tween writes nothing, even with no time to wait; the value and the callback
    // come with the next step.
    EXPECT_EQ(go->transform().localScale(), Vector3(1, 1, 1));
    Step(1);
    EXPECT_EQ(go->transform().localScale(), Vector3(3, 3, 3));
    EXPECT_EQ(done, 1);
}

TEST_F(TweenTest, WorldResetDropsEveryTweenWithoutCallbacks) {
    int done = 0;
    float value = 0.0f;
    Tween t = Tweens::DoFloat(
                  nullptr, [&] { return value; }, [&](float v) { value = v; }, 1.0f, 1.0f)
                  .OnComplete([&] { ++done; });
    Step(1);
    World::Reset();
    EXPECT_FALSE(t.IsActive());
    EXPECT_EQ(TweenManager::Get().ActiveCount(), 0);
    // Two seconds, twice the duration, so a tween that survived the reset would have completed by
    // now.
    Step(8);
    EXPECT_EQ(done, 0);
}

TEST_F(TweenTest, JumpArcsOverTheStraightLineAndLandsOnTheEnd) {
    struct Case {
        int jumps;
        Vector3 start;
        Vector3 end;
        float power;
        std::vector<Vector3> afterEachStep; // linear ease, 1 s, dt 0.25
    };
    // The sine of 45 degrees, about 0.7071: the height of a single arc of power 1 at a quarter and
    // at three quarters of the way.
    const float s45 = std::sqrt(0.5f);
    // The height is the straight line plus power times a half sine wave per jump. With two jumps
    // the steps fall on peak, ground, peak and ground. In the third case the line rises from 1 to
    // 3, so a quarter of the way gives 1.5 + 0.7071, and halfway 2 + 1 = 3.
    const Case cases[] = {
        {1, {0, 0, 0}, {4, 0, 0}, 2.0f, {{1, 2 * s45, 0}, {2, 2, 0}, {3, 2 * s45, 0}, {4, 0, 0}}},
        {2, {0, 0, 0}, {0, 0, -4}, 1.0f, {{0, 1, -1}, {0, 0, -2}, {0, 1, -3}, {0, 0, -4}}},
        {1, {0, 1, 0}, {0, 3, 0}, 1.0f, {{0, 1.5f + s45, 0}, {0, 3, 0}, {0, 2.5f + s45, 0}, {0, 3, 0}}},
    };
    for (const Case& c : cases) {
        World::Reset();
        GameObject* go = GameObject::Create("jumper");
        go->transform().SetLocalPosition(c.start);
        Tweens::DoLocalJump(go->transform(), c.end, c.power, c.jumps, 1.0f).SetEase(Ease::Linear);
        for (const Vector3& expected : c.afterEachStep) {
            Step(1);
            ExpectNear(go->transform().localPosition(), expected);
        }
        // The steps above allow rounding, but the landing is compared with the end value directly.
        EXPECT_EQ(go->transform().localPosition(), c.end) << c.jumps;
    }
}

TEST_F(TweenTest, JumpUsesLocalCoordinatesUnderAParent) {
    GameObject* parent = GameObject::Create("parent");
    parent->transform().SetPosition({10, 0, 0});
    GameObject* go = GameObject::Create("child", &parent->transform());
    // The end is given relative to the parent, so (2, 0, 0) means x = 12 in the world. Read as a
    // world position, it would leave the child at local x = −8.
    Tweens::DoLocalJump(go->transform(), {2, 0, 0}, 1.0f, 1, 0.5f);
    Step(2);
    EXPECT_EQ(go->transform().localPosition(), Vector3(2, 0, 0));
    ExpectNear(go->transform().position(), {12, 0, 0});
}

TEST_F(TweenTest, RotateTakesTheShortestWay) {
    GameObject* go = GameObject::Create("turner");
    go->transform().SetEulerAngles({0, 350, 0});
    Tweens::DoRotate(go->transform(), {0, 10, 0}, 1.0f).SetEase(Ease::Linear);
    Step(1); // a quarter of 20 degrees past 350
    // From 350 to 10 is 20 degrees through 0, so a quarter of the way is 355. Blending the angles
    // as plain numbers would turn back 340 degrees and give 265 here.
    EXPECT_NEAR(Quaternion::Angle(go->transform().rotation(), Quaternion::Euler(0, 355, 0)), 0.0f, 0.05f);
    Step(1);
    EXPECT_NEAR(Quaternion::Angle(go->transform().rotation(), Quaternion::Identity()), 0.0f, 0.05f);
    Step(2);
    EXPECT_NEAR(Quaternion::Angle(go->transform().rotation(), Quaternion::Euler(0, 10, 0)), 0.0f, 0.01f);
}

TEST_F(TweenTest, LocalRotateTurnsRelativeToTheParent) {
    GameObject* parent = GameObject::Create("parent");
    parent->transform().SetEulerAngles({0, 90, 0});
    GameObject* go = GameObject::Create("child", &parent->transform());
    // The angle is measured from the parent, which is itself turned by 90: the child ends at 120
    // locally and at 90 + 120 = 210 in the world.
    Tweens::DoLocalRotate(go->transform(), {0, 120, 0}, 1.0f).SetEase(Ease::Linear);
    Step(2);
    EXPECT_NEAR(Quaternion::Angle(go->transform().localRotation(), Quaternion::Euler(0, 60, 0)), 0.0f, 0.05f);
    Step(2);
    EXPECT_NEAR(Quaternion::Angle(go->transform().rotation(), Quaternion::Euler(0, 210, 0)), 0.0f, 0.01f);
}

TEST_F(TweenTest, LookAtEndsFacingTheTarget) {
    GameObject* go = GameObject::Create("looker");
    go->transform().SetPosition({1, 0, 1});
    // From (1, 0, 1) the target lies at an offset of (0, 0, −6), which has the unit direction (0,
    // 0, −1). The argument is a point to look at, not a direction.
    Tweens::DoLookAt(go->transform(), {1, 0, -5}, 0.5f);
    Step(2);
    ExpectNear(go->transform().forward(), {0, 0, -1}, 1e-4f);
}

TEST_F(TweenTest, ColorTweenBlendsEveryChannel) {
    GameObject* owner = GameObject::Create("image");
    Color c(1, 0, 0, 1);
    Tweens::DoColor(
        owner, [&] { return c; }, [&](Color x) { c = x; }, Color(0, 1, 0, 0), 1.0f)
        .SetEase(Ease::Linear);
    Step(1);
    // After a quarter, red and alpha have gone from 1 to 0.75 and green from 0 to 0.25. Blue is 0
    // at both ends and is only covered by the final comparison.
    EXPECT_NEAR(c.r, 0.75f, 1e-6f);
    EXPECT_NEAR(c.g, 0.25f, 1e-6f);
    EXPECT_NEAR(c.a, 0.75f, 1e-6f);
    Step(3);
    EXPECT_EQ(c, Color(0, 1, 0, 0));
}

} // namespace
} // namespace engine
