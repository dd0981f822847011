// Ref<T> going through an absent object: release builds answer nullptr as Get() does; debug builds
// stop at the misuse with a message that names the type and what was wrong.
#include "engine/core/Ref.h"

#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "engine/core/World.h"

namespace engine {
namespace {

class RefTest : public ::testing::Test {
protected:
    void SetUp() override { World::Reset(); }
    void TearDown() override { World::Reset(); }
};

#ifdef NDEBUG
TEST_F(RefTest, ReleaseBuildsGiveNullptrThroughAnAbsentRef) {
    Ref<GameObject> never;
    Ref<GameObject> gone = GameObject::Create("Gone");
    DestroyImmediate(gone.Get());
    EXPECT_EQ(never.operator->(), nullptr);
    EXPECT_EQ(gone.operator->(), nullptr);
}
#else
TEST_F(RefTest, DebugBuildsStopAtAnAbsentRefAndSayWhichOneAndWhy) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    Ref<GameObject> never;
    EXPECT_DEATH((void)never->name(), "never set.*T = engine::GameObject");
    Ref<GameObject> gone = GameObject::Create("Gone");
    DestroyImmediate(gone.Get());
    EXPECT_DEATH((void)gone->name(), "after its object was destroyed.*T = engine::GameObject");
    Ref<GameObject> live = GameObject::Create("Live");
    EXPECT_EQ(live->name(), "Live");
}
#endif

} // namespace
} // namespace engine
