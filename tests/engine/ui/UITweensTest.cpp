/*
 * Runs fades, moves and resizes of interface elements through the tween system, stepping the world
 * by hand. Each step is 0.1 s, so a tween of 1 s is part way after a few steps and over after ten
 * more. The checks read the tweened properties between the steps.
 */
#include <gtest/gtest.h>

#include "UiTestScene.h"
#include "engine/core/Time.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/UITweens.h"

using namespace engine;

namespace {

class UITweensTest : public ::testing::Test {
protected:
    void SetUp() override {
        World::Reset();
        Screen::Set(750, 1334, 326);
        canvas = uitest::MakeCanvas("Canvas");
        image = uitest::MakeImage("Logo", canvas, {}, {100, 100});
    }
    void TearDown() override { World::Reset(); }
    static void Step(int frames) {
        for (int i = 0; i < frames; ++i) {
            World::Get().Step(0.1f);
        }
    }

    Canvas* canvas = nullptr;
    Image* image = nullptr;
};

TEST_F(UITweensTest, FadesReachTheirEndAndCallBack) {
    image->SetColor(Color(1, 0.5f, 0.25f, 0));
    bool done = false;
    UITweens::DoFade(*image, 1.0f, 1.0f).SetEase(Ease::Linear).OnComplete([&done] { done = true; });
    auto* group = canvas->gameObject().AddComponent<CanvasGroup>();
    UITweens::DoFade(*group, 0.0f, 0.5f).SetEase(Ease::Linear);
    // 0.3 s in, both fades are still running.
    Step(3);
    EXPECT_GT(image->color().a, 0.0f);
    EXPECT_LT(image->color().a, 1.0f);
    EXPECT_FLOAT_EQ(image->color().g, 0.5f); // only alpha changes
    // 13 steps make 1.3 s, past the end of both fades.
    Step(10);
    EXPECT_TRUE(done);
    EXPECT_FLOAT_EQ(image->color().a, 1.0f);
    EXPECT_FLOAT_EQ(group->alpha(), 0.0f);
}

TEST_F(UITweensTest, AnchorPosTweenMovesTheLayoutAndDiesWithTransformKill) {
    auto* rt = image->GetComponent<RectTransform>();
    Tween move = UITweens::DoAnchorPos(*rt, {0, 300}, 1.0f).SetEase(Ease::Linear);
    Step(6);
    EXPECT_GT(rt->anchoredPosition().y, 0.0f);
    EXPECT_LT(rt->anchoredPosition().y, 300.0f);
    EXPECT_NEAR(rt->ScreenRect().center().y, 667 + rt->anchoredPosition().y, 0.01f);
    // The tween is found through the transform, without its handle, and the result is the number
    // stopped.
    EXPECT_EQ(Tweens::KillTweensOf(rt->transform()), 1);
    const float stopped = rt->anchoredPosition().y;
    // Left running, the move would have reached 300 within these steps, so an unchanged y shows
    // that the kill held.
    Step(10);
    EXPECT_FALSE(move.IsActive());
    EXPECT_FLOAT_EQ(rt->anchoredPosition().y, stopped);

    UITweens::DoSizeDelta(*rt, {300, 50}, 0.5f);
    Step(10);
    EXPECT_EQ(rt->sizeDelta(), Vector2(300, 50));
}

} // namespace
