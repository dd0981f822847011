/*
 * Checks the helpers of CommonLogic: inclusive random draws, percent chances, the device clock,
 * daily reset instants and the camera lookup by layer. The fixture resets the game's global state
 * around each test and seeds the shared random source, so the statistical bounds meet the same
 * sequence on every run. The draw tests reseed or loop over that one source, while the camera test
 * builds its cameras in the current world and then takes them away one by one.
 */
#include "game/core/CommonLogic.h"

#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/core/World.h"
#include "engine/platform/Device.h"
#include "engine/platform/FixedClock.h"
#include "engine/render/Camera.h"
#include "game/app/GameReset.h"

#include <gtest/gtest.h>

#include <limits>
#include <map>
#include <memory>

namespace game {
namespace {

using engine::DateTime;

class CommonLogicTest : public ::testing::Test {
protected:
    void SetUp() override {
        game::GameReset::All();
        engine::Random::InitState(1234);
    }
    void TearDown() override { game::GameReset::All(); }
};

TEST_F(CommonLogicTest, IntegerDrawsIncludeBothEnds) {
    std::map<int, int> seen;
    for (int i = 0; i < 3000; ++i) {
        ++seen[CommonLogic::GetRandomValue(1, 3)];
    }
    // Three distinct values, all within 1 to 3, mean that both ends and the middle were drawn.
    ASSERT_EQ(seen.size(), 3u);
    for (const auto& [value, count] : seen) {
        EXPECT_GE(value, 1);
        EXPECT_LE(value, 3);
        EXPECT_GT(count, 850) << value; // about 1000 each
    }
    for (int i = 0; i < 100; ++i) {
        EXPECT_EQ(CommonLogic::GetRandomValue(3, 3), 3);
    }
    // The top of the int range is reachable without overflowing max + 1.
    const int top = std::numeric_limits<int>::max();
    bool sawTop = false;
    for (int i = 0; i < 200; ++i) {
        // With two possible values, 200 fair draws would all miss the top with a chance of about 1
        // in 2^200, so a miss means it cannot be reached.
        const int v = CommonLogic::GetRandomValue(top - 1, top);
        EXPECT_GE(v, top - 1);
        sawTop = sawTop || v == top;
    }
    EXPECT_TRUE(sawTop);
}

TEST_F(CommonLogicTest, IntegerDrawsUseTheSharedSource) {
    engine::Random::InitState(99);
    const int first = CommonLogic::GetRandomValue(0, 1000000);
    const int second = CommonLogic::GetRandomValue(0, 1000000);
    engine::Random::InitState(99);
    // Range excludes its integer upper end, so 1000001 here matches an inclusive 1000000 above.
    EXPECT_EQ(engine::Random::Range(0, 1000001), first);
    // This matches only if the first draw moved the source by exactly one step, the same as a
    // direct Range call does.
    EXPECT_EQ(CommonLogic::GetRandomValue(0, 1000000), second);
}

TEST_F(CommonLogicTest, FloatDrawsStayInTheClosedRange) {
    // Both start outside the range on the wrong side, so the first draw replaces them both.
    float low = 10.0f;
    float high = -10.0f;
    for (int i = 0; i < 5000; ++i) {
        const float v = CommonLogic::GetRandomValue(-2.0f, 2.0f);
        ASSERT_GE(v, -2.0f);
        ASSERT_LE(v, 2.0f);
        low = std::min(low, v);
        high = std::max(high, v);
    }
    // A tenth at either end is 2.5% of the width of 4, so about 125 of the 5000 draws should land
    // there.
    EXPECT_LT(low, -1.9f);
    EXPECT_GT(high, 1.9f);
    EXPECT_EQ(CommonLogic::GetRandomValue(1.5f, 1.5f), 1.5f);
}

// For 20% the expected count is 20000 with a standard deviation near 126, so the 600 either way is
// more than four deviations. Percents of 0 or less must never hit and those of 100 or more must
// always hit, which is why these rows allow no spread. The largest int would expose a percent that
// overflows when scaled.
TEST_F(CommonLogicTest, ChanceIsAPercentOfOneHundredThousandDraws) {
    const struct {
        int percent;
        int low;
        int high;
    } cases[] = {
        {20, 19400, 20600},
        {40, 39300, 40700},
        {0, 0, 0},
        {-5, 0, 0},
        {100, 100000, 100000},
        {250, 100000, 100000},
        {std::numeric_limits<int>::max(), 100000, 100000},
    };
    for (const auto& c : cases) {
        int hits = 0;
        for (int i = 0; i < 100000; ++i) {
            hits += CommonLogic::CheckChance(c.percent) ? 1 : 0;
        }
        EXPECT_GE(hits, c.low) << c.percent << "%";
        EXPECT_LE(hits, c.high) << c.percent << "%";
    }
}

TEST_F(CommonLogicTest, CurrentTimeIsTheDeviceClock) {
    const DateTime now = DateTime::FromParts(2026, 12, 23, 7, 45, 0);
    // A fixed clock allows an exact comparison, with no allowance for time passing between two
    // reads.
    engine::Device::SetClock(std::make_unique<engine::FixedClock>(now));
    EXPECT_EQ(CommonLogic::GetCurrentTime(), now);
}

// The reset instant itself belongs to the new day: with hour 10, 09:59:59 on the 23rd still has
// its last reset on the 22nd, while 10:00:00 has it on the 23rd and its next on the 24th.
TEST_F(CommonLogicTest, DailyResetInstantsAroundTheResetHour) {
    const struct {
        DateTime time;
        int hour;
        DateTime last;
        DateTime next;
    } cases[] = {
        {DateTime::FromParts(2026, 12, 23, 9, 59, 59), 10, DateTime::FromParts(2026, 12, 22, 10, 0, 0),
         DateTime::FromParts(2026, 12, 23, 10, 0, 0)},
        {DateTime::FromParts(2026, 12, 23, 10, 0, 0), 10, DateTime::FromParts(2026, 12, 23, 10, 0, 0),
         DateTime::FromParts(2026, 12, 24, 10, 0, 0)},
        {DateTime::FromParts(2026, 12, 23, 18, 0, 0), 18, DateTime::FromParts(2026, 12, 23, 18, 0, 0),
         DateTime::FromParts(2026, 12, 24, 18, 0, 0)},
        {DateTime::FromParts(2026, 12, 23, 17, 59, 0), 18, DateTime::FromParts(2026, 12, 22, 18, 0, 0),
         DateTime::FromParts(2026, 12, 23, 18, 0, 0)},
        // Across a month, a year and a leap day.
        {DateTime::FromParts(2027, 1, 1, 3, 0, 0), 10, DateTime::FromParts(2026, 12, 31, 10, 0, 0),
         DateTime::FromParts(2027, 1, 1, 10, 0, 0)},
        {DateTime::FromParts(2028, 2, 28, 23, 0, 0), 10, DateTime::FromParts(2028, 2, 28, 10, 0, 0),
         DateTime::FromParts(2028, 2, 29, 10, 0, 0)},
        {DateTime::FromParts(2026, 12, 23, 0, 0, 0), 0, DateTime::FromParts(2026, 12, 23, 0, 0, 0),
         DateTime::FromParts(2026, 12, 24, 0, 0, 0)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.time.ToIsoString() + " reset " + std::to_string(c.hour));
        const DateTime last = CommonLogic::GetLastResetTime(c.time, c.hour);
        const DateTime next = CommonLogic::GetNextResetTime(c.time, c.hour);
        EXPECT_EQ(last.ToIsoString(), c.last.ToIsoString());
        EXPECT_EQ(next.ToIsoString(), c.next.ToIsoString());
        // Last may equal the time but next may not, so a time always lies in exactly one reset
        // period.
        EXPECT_LE(last, c.time);
        EXPECT_GT(next, c.time);
    }
}

// Bit n of the mask stands for layer n, so ~0u draws all 32 layers.
engine::Camera* MakeCamera(const char* name, std::uint32_t mask, float depth) {
    auto* camera = engine::GameObject::Create(name)->AddComponent<engine::Camera>();
    camera->cullingMask = mask;
    camera->depth = depth;
    return camera;
}

TEST_F(CommonLogicTest, CameraForLayerIsTheFirstLiveEnabledOneThatDrawsIt) {
    // Creation order and depth order agree here, so World comes first by either measure and wins
    // layer 8 although Everything draws it too.
    engine::Camera* world = MakeCamera("World", 1u << 0 | 1u << 8, 0.0f);
    engine::Camera* ui = MakeCamera("UI", 1u << 5, 1.0f);
    engine::Camera* everything = MakeCamera("Everything", ~0u, 2.0f);

    EXPECT_EQ(CommonLogic::FindCameraForLayer(8), world);
    EXPECT_EQ(CommonLogic::FindCameraForLayer(5), ui);
    EXPECT_EQ(CommonLogic::FindCameraForLayer(31), everything);
    // 32 and -1 have no bit in a 32-bit mask, and shifting by them would be undefined, so even the
    // camera that draws everything must not match.
    EXPECT_EQ(CommonLogic::FindCameraForLayer(32), nullptr);
    EXPECT_EQ(CommonLogic::FindCameraForLayer(-1), nullptr);

    // A disabled component, an inactive object and a destroyed object each drop a camera from the
    // search, which then falls through to the next match.
    world->SetEnabled(false);
    EXPECT_EQ(CommonLogic::FindCameraForLayer(8), everything);
    ui->gameObject().SetActive(false);
    EXPECT_EQ(CommonLogic::FindCameraForLayer(5), everything);
    engine::DestroyImmediate(&everything->gameObject());
    // The UI camera still exists with its layer 5 bit set, but its object is inactive, so nothing
    // is left to find.
    EXPECT_EQ(CommonLogic::FindCameraForLayer(5), nullptr);
    EXPECT_EQ(CommonLogic::FindCameraForLayer(31), nullptr);
}

} // namespace
} // namespace game
