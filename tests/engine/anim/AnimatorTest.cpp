/*
 * Plays clips on an Animator in steps of 0.25 s and reads the outcome from the transform, the
 * state info and the list of fired marks. The fixture resets the world, registers the shared
 * states and records marks through onEvent. A test then calls Play or CrossFade and steps the
 * world. The first step after a start shows the starting pose without advancing, so n steps cover
 * n - 1 intervals.
 */
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/anim/Animator.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"

using namespace engine;

namespace {

// A quarter is exact in binary, so the playhead lands precisely on the marks at 0.5 and 1.0.
constexpr float kDt = 0.25f;

// Moves x from 0 to 10 over one second, with marks at the start, the middle and the end.
AnimationClip Slide(bool loop) {
    AnimationClip clip("Slide", 1.0f, loop);
    clip.AddCurve("", AnimProperty::LocalPosition, 0, AnimationCurve({{0, 0}, {1, 10}}));
    clip.AddEvent(0.0f, "start");
    clip.AddEvent(0.5f, "half");
    clip.AddEvent(1.0f, "end");
    return clip;
}

class AnimatorTest : public ::testing::Test {
protected:
    void SetUp() override {
        World::Reset();
        object = GameObject::Create("Pet");
        object->transform().SetLocalPosition({0, 7, 0});
        animator = object->AddComponent<Animator>();
        animator->AddState("Slide", Slide(false));
        animator->AddState("Loop", Slide(true));
        animator->AddState("Idle", AnimationClip::Bob("Idle", 1.0f, 2.0f));
        // Subscribed before a test adds its own handler; the list keeps marks in firing order.
        animator->onEvent.Subscribe([this](const std::string& name) { events.push_back(name); });
    }
    void TearDown() override {
        // The time scale is global, so a test that changes it must not slow or stop the next one.
        Time::SetTimeScale(1.0f);
        World::Reset();
    }
    void Step(int frames = 1) {
        for (int i = 0; i < frames; ++i) {
            World::Get().Step(kDt);
        }
    }
    float X() const { return object->transform().localPosition().x; }

    GameObject* object = nullptr;
    Animator* animator = nullptr;
    std::vector<std::string> events;
};

TEST_F(AnimatorTest, NonLoopingStatePlaysOnceAndHoldsItsLastPose) {
    animator->Play("Slide");
    Step(); // first evaluation shows the start
    EXPECT_FLOAT_EQ(X(), 0);
    EXPECT_FLOAT_EQ(object->transform().localPosition().y, 7); // an axis the clip leaves alone
    Step(2);
    EXPECT_FLOAT_EQ(X(), 5);
    EXPECT_FLOAT_EQ(animator->GetCurrentAnimatorStateInfo().normalizedTime, 0.5f);
    // These steps carry on to 2 s, well past the 1 s clip; x stays at 10 and "end" is not
    // repeated.
    Step(6);
    EXPECT_FLOAT_EQ(X(), 10);
    const AnimatorStateInfo info = animator->GetCurrentAnimatorStateInfo();
    EXPECT_TRUE(info.IsName("Slide"));
    EXPECT_FALSE(info.IsName("Loop"));
    EXPECT_GE(info.normalizedTime, 1.0f);
    EXPECT_FLOAT_EQ(info.length, 1.0f);
    EXPECT_EQ(events, (std::vector<std::string>{"start", "half", "end"}));
}

TEST_F(AnimatorTest, LoopingStateWrapsAndFiresMarksEveryLap) {
    animator->Play("Loop");
    Step(1 + 6); // 1.5 s in
    EXPECT_FLOAT_EQ(X(), 5);
    EXPECT_FLOAT_EQ(animator->GetCurrentAnimatorStateInfo().normalizedTime, 1.5f);
    // Lap 1: start, half, end; lap 2 begins where lap 1 ended (start) and reaches half.
    EXPECT_EQ(events, (std::vector<std::string>{"start", "half", "end", "start", "half"}));

    // A big frame that skips whole laps still reports every mark it passed.
    events.clear();
    // Moves from 1.5 s to 3.5 s: end and start at 2, half at 2.5, end and start at 3, half at 3.5.
    // The mark at 1.5 has already fired and is not repeated.
    animator->Evaluate(2.0f);
    EXPECT_EQ(events, (std::vector<std::string>{"end", "start", "half", "end", "start", "half"}));
}

TEST_F(AnimatorTest, PlayRestartsOnlyWhenAskedOrSwitching) {
    animator->Play("Slide");
    Step(3);
    animator->Play("Slide"); // already playing: keeps going
    Step();
    // The playhead stood at 0.5 s, so carrying on gives 0.75 s and x = 7.5; a restart would give
    // 0.
    EXPECT_FLOAT_EQ(X(), 7.5f);
    animator->Play("Slide", 0, 0.0f); // explicit restart
    Step();
    EXPECT_FLOAT_EQ(X(), 0);
    // An explicit start time also jumps within the playing state: 0.5 of the clip shows x = 5.
    // Layer -1 is accepted here just as layer 0 is above.
    animator->Play("Slide", -1, 0.5f);
    Step();
    EXPECT_FLOAT_EQ(X(), 5);
    animator->Play("Idle");
    Step(5); // 1 s into a 2 s bob: the top
    EXPECT_TRUE(animator->GetCurrentAnimatorStateInfo().IsName("Idle"));
    EXPECT_NEAR(object->transform().localPosition().y, 1.0f, 1e-5f);
}

TEST_F(AnimatorTest, UnknownStateOrLayerWarnsAndChangesNothing) {
    animator->Play("Slide");
    Step(3);
    LogCapture log;
    animator->Play("Dance");
    // A known state on a layer that does not exist is refused too, so the start time 0 must not
    // rewind Slide.
    animator->Play("Slide", 4, 0.0f);
    EXPECT_EQ(log.Count("Dance"), 1);
    EXPECT_EQ(log.Count("layer 4"), 1);
    Step();
    EXPECT_TRUE(animator->GetCurrentAnimatorStateInfo().IsName("Slide"));
    EXPECT_FLOAT_EQ(X(), 7.5f);
    EXPECT_FALSE(animator->HasState("Dance"));
    // Asking about a layer that does not exist gives an info with an empty name.
    EXPECT_TRUE(animator->GetCurrentAnimatorStateInfo(3).name.empty());
}

TEST_F(AnimatorTest, AHandlerThatPlaysAnotherStateCutsTheRestOfTheMarks) {
    AnimationClip in("In", 1.0f, false);
    in.AddEvent(1.0f, "inDone");
    // Shares its time with "inDone", so it would fire in the same evaluation if the handler did
    // not switch state first.
    in.AddEvent(1.0f, "afterInDone");
    AnimationClip out("Out", 1.0f, false);
    out.AddEvent(0.0f, "outStart");
    animator->AddState("In", in);
    animator->AddState("Out", out);
    animator->onEvent.Subscribe([this](const std::string& name) {
        if (name == "inDone") {
            animator->Play("Out");
        }
    });
    animator->Play("In");
    // Step five reaches 1.0 and fires "inDone"; step six is the first of Out and fires "outStart".
    Step(6);
    EXPECT_EQ(events, (std::vector<std::string>{"inDone", "outStart"}));
    EXPECT_TRUE(animator->GetCurrentAnimatorStateInfo().IsName("Out"));
}

TEST_F(AnimatorTest, TimeScaleSpeedAndDisablingControlThePlayhead) {
    animator->Play("Slide");
    Step();
    Time::SetTimeScale(0.0f);
    Step(4);
    EXPECT_FLOAT_EQ(X(), 0);
    // With the scale still 0, unscaled time moves the playhead by one full step, to 0.25 s.
    animator->SetUnscaledTime(true);
    Step();
    EXPECT_FLOAT_EQ(X(), 2.5f);
    animator->SetUnscaledTime(false);
    Time::SetTimeScale(1.0f);
    animator->SetSpeed(2.0f);
    // Double speed adds 0.5 s in one step: 0.25 + 0.5 = 0.75 s, so x = 7.5.
    Step();
    EXPECT_FLOAT_EQ(X(), 7.5f);
    animator->SetEnabled(false); // frozen pose
    Step(4);
    EXPECT_FLOAT_EQ(X(), 7.5f);
}

TEST_F(AnimatorTest, DrivesChildrenByPathAndKeepsOtherRotationAxes) {
    // Curve paths are relative to the animator's own object, so the grandchild is "Body/Head".
    GameObject* body = GameObject::Create("Body", &object->transform());
    GameObject::Create("Head", &body->transform());
    body->transform().SetLocalEulerAngles({0, 30, 0});
    AnimationClip flip("Flip", 1.0f, false);
    flip.AddCurve("Body", AnimProperty::LocalEulerAngles, 0, AnimationCurve({{0, 0}, {1, 180}}));
    flip.AddCurve("Body/Head", AnimProperty::LocalScale, 1, AnimationCurve({{0, 1}, {1, 3}}));
    // A path that matches no child must not keep the other curves from being applied.
    flip.AddCurve("Missing", AnimProperty::LocalScale, 1, AnimationCurve({{0, 1}, {1, 3}}));
    animator->AddState("Flip", flip);
    animator->Play("Flip");
    // Halfway through the clip, pitch is 90 and the head's scale is 2.
    Step(1 + 2);
    EXPECT_NEAR(Quaternion::Angle(body->transform().localRotation(), Quaternion::Euler(90, 30, 0)), 0.0f,
                0.05f);
    EXPECT_FLOAT_EQ(body->transform().Find("Head")->localScale().y, 2.0f);
    // Past 90° of pitch the rotation reads back as other angles (180 - x, y + 180, 180); the
    // animator keeps its own last write, so the yaw stays 30.
    Step(1);
    EXPECT_NEAR(Quaternion::Angle(body->transform().localRotation(), Quaternion::Euler(135, 30, 0)), 0.0f,
                0.05f);
    Step(1);
    EXPECT_NEAR(Quaternion::Angle(body->transform().localRotation(), Quaternion::Euler(180, 30, 0)), 0.0f,
                0.05f);
}

TEST_F(AnimatorTest, CrossFadeBlendsFromThePoseItFound) {
    object->transform().SetLocalPosition({20, 0, 0});
    // The blend weight rises from 0 to 1 over the 1 s fade while the clip itself plays. At 0.5 s
    // that is 0.5 * 20 + 0.5 * 5 = 12.5.
    animator->CrossFade("Slide", 1.0f, -1, 0.0f);
    Step(); // weight 0: the found pose
    EXPECT_FLOAT_EQ(X(), 20);
    Step(2); // 0.5 s: halfway between 20 and the clip's 5
    EXPECT_FLOAT_EQ(X(), 12.5f);
    Step(2); // fade over: the clip alone
    EXPECT_FLOAT_EQ(X(), 10);
}

TEST_F(AnimatorTest, LaterLayersWriteOverEarlierOnes) {
    AnimationClip hold("Hold", 1.0f, true);
    hold.AddCurve("", AnimProperty::LocalPosition, 0, AnimationCurve({{0, -3}, {1, -3}}));
    // Adding a state to layer 1 creates that layer.
    animator->AddState("Hold", hold, 1.0f, 1);
    EXPECT_EQ(animator->layerCount(), 2);
    animator->Play("Slide");
    // Without a layer argument, Play uses the layer that holds the state, so Slide keeps running
    // on layer 0.
    animator->Play("Hold");
    Step(3);
    // Both layers write x. Slide alone would give 5 at 0.5 s, but layer 1 is applied later and its
    // -3 stands.
    EXPECT_FLOAT_EQ(X(), -3);
    EXPECT_TRUE(animator->GetCurrentAnimatorStateInfo(1).IsName("Hold"));
    EXPECT_TRUE(animator->GetCurrentAnimatorStateInfo(0).IsName("Slide"));
}

} // namespace
