/*
 * Tests the render benchmark in three parts: the statistics over frame times, the one-line report,
 * and the scene of pets that gets measured. The first two are plain function calls on fixed
 * numbers. The scene test builds a real world from the asset folder for several pet counts, then
 * checks variety, visibility and movement through the transforms under the returned parent.
 */
#include "app/RenderBench.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/input/Screen.h"
#include "engine/render/Camera.h"
#include "engine/resources/Resources.h"
#include "game/app/GameReset.h"

namespace app {
namespace {

TEST(RenderBenchSummaryTest, MedianAndNearestRank95thPercentile) {
    struct Case {
        std::vector<double> seconds;
        double medianMs;
        double p95Ms;
    };
    // For an even count the median is the mean of the middle two: 50 and 51 ms give 50.5. The 95th
    // percentile is the value at rank 0.95 * 100 = 95.
    std::vector<double> hundred;
    for (int i = 100; i >= 1; --i) {
        hundred.push_back(i / 1000.0); // 100 ms down to 1 ms, unsorted on purpose
    }
    // Here the rank is exactly 0.95 * 20 = 19, so the answer is 19 ms and not the maximum of 20.
    std::vector<double> twenty;
    for (int i = 1; i <= 20; ++i) {
        twenty.push_back(i / 1000.0);
    }
    const Case cases[] = {
        {{}, 0.0, 0.0},
        {{0.004}, 4.0, 4.0},
        {{0.003, 0.001, 0.002}, 2.0, 3.0},
        {{0.004, 0.001, 0.003, 0.002}, 2.5, 4.0},
        {hundred, 50.5, 95.0},
        {twenty, 10.5, 19.0},
    };
    for (const Case& c : cases) {
        const RenderBench::Summary s = RenderBench::Summarise(c.seconds);
        EXPECT_NEAR(s.medianMs, c.medianMs, 1e-9) << c.seconds.size() << " frames";
        EXPECT_NEAR(s.p95Ms, c.p95Ms, 1e-9) << c.seconds.size() << " frames";
    }
}

TEST(RenderBenchSummaryTest, LineCarriesTheRunAndTheFigures) {
    // 12.3456 must round to 12.346, and the triangle count is too large for 32 bits, so a narrower
    // format would garble it. The third summary figure, 7.5, is printed last, after the counts.
    EXPECT_EQ(RenderBench::Line(100, 300, {12.3456, 20.0, 7.5}, {31, 123456789012LL, 77}),
              "bench-render pets=100 frames=300 median_ms=12.346 p95_ms=20.000 draw_calls=31 "
              "triangles=123456789012 state_changes=77 main_thread_ms=7.500");
}

// Resets the game before and after each test, because the resource root and screen size set here
// are global. The 450 by 800 screen must match the aspect ratio passed to BuildScene and the
// bounds checked below.
class RenderBenchSceneTest : public ::testing::Test {
protected:
    void SetUp() override {
        game::GameReset::All();
        engine::Resources::SetRoot(PETPEN_ASSETS_DIR);
        engine::Screen::Set(450, 800, 96.0f);
    }
    void TearDown() override { game::GameReset::All(); }
};

TEST_F(RenderBenchSceneTest, EveryKindInTurnAllInViewAndAllMoving) {
    const std::size_t kinds = engine::Resources::LoadAll("Models").size();
    // With a single kind the count of distinct names below would prove nothing.
    ASSERT_GT(kinds, 1u);
    for (int pets : {1, 37, 300}) {
        engine::World::Reset();
        engine::GameObject* parent = RenderBench::BuildScene(pets, 450.0f / 800.0f);
        ASSERT_NE(parent, nullptr);
        const auto& children = parent->transform().children();
        ASSERT_EQ(children.size(), static_cast<std::size_t>(pets));
        std::set<std::string> names;
        for (const engine::Transform* pet : children) {
            names.insert(pet->gameObject().name());
        }
        // Pets of one kind share a name, so the set counts kinds: one pet gives 1, and a crowd
        // larger than the number of kinds gives them all.
        EXPECT_EQ(names.size(), std::min<std::size_t>(kinds, static_cast<std::size_t>(pets))) << pets;

        const engine::Camera* camera = engine::Camera::main();
        ASSERT_NE(camera, nullptr);
        std::vector<engine::Vector3> before;
        for (const engine::Transform* pet : children) {
            const engine::Vector3 p = camera->WorldToScreenPoint(pet->position());
            // The depth test matters because a point behind the camera can still project inside
            // the screen rectangle. Only the pet's position is tested, not the extent of its
            // model.
            EXPECT_TRUE(p.x >= 0.0f && p.x <= 450.0f && p.y >= 0.0f && p.y <= 800.0f && p.z > 0.0f)
                << pets << " pets: " << pet->gameObject().name() << " off screen";
            before.push_back(pet->position());
        }
        std::vector<engine::Quaternion> turns;
        for (const engine::Transform* pet : children) {
            turns.push_back(pet->rotation());
        }
        // Five steps make 5/60 s, about 83 ms, so turning by more than 1.0 needs a rate above 12
        // per second. Positions and rotations were copied beforehand because the transforms change
        // in place.
        for (int i = 0; i < 5; ++i) {
            engine::World::Get().Step(1.0f / 60.0f);
        }
        for (std::size_t i = 0; i < children.size(); ++i) {
            EXPECT_GT(engine::Quaternion::Angle(children[i]->rotation(), turns[i]), 1.0f) << "pet " << i;
            EXPECT_NE(children[i]->position().y, before[i].y) << "pet " << i;
        }
    }
}

} // namespace
} // namespace app
