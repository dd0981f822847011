/*
 * Checks the life of a ComponentSingleton through a small subclass that counts its
 * initializations: creation on demand, adoption of a placed component, rejection of a duplicate,
 * and replacement after destruction. Instance and Create share one registered object per type, so
 * the tests compare pointers and counts. Destruction and scene loads are followed by a world step
 * before their results are read.
 */
#include "game/core/ComponentSingleton.h"

#include <gtest/gtest.h>

#include "engine/core/SceneManager.h"
#include "engine/core/World.h"
#include "game/app/GameReset.h"

namespace game {
namespace {

class CounterManager : public ComponentSingleton<CounterManager> {
public:
    void Initialize() override {
        ++initializeCalls;
        // Kept because the object is renamed later, so the name at this moment could not be read
        // afterwards.
        nameAtInitialize = gameObject().name();
    }
    int initializeCalls = 0;
    std::string nameAtInitialize;
};

class SingletonTest : public ::testing::Test {
protected:
    void SetUp() override { game::GameReset::All(); }
    void TearDown() override { game::GameReset::All(); }
};

TEST_F(SingletonTest, InstanceCreatesOnceOnObjectNamedAfterType) {
    CounterManager* first = CounterManager::Instance();
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->gameObject().name(), "CounterManager");
    EXPECT_EQ(first->initializeCalls, 1);
    // Initialize runs before the object gets its name.
    EXPECT_EQ(first->nameAtInitialize, "");
    EXPECT_EQ(CounterManager::Create(), first);
    EXPECT_EQ(CounterManager::Instance(), first);
    EXPECT_EQ(engine::World::Get().FindObjectsOfType<CounterManager>().size(), 1u);
}

TEST_F(SingletonTest, MadeWhileABuildScopeIsOpenItIsInitializedBeforeItIsHandedOut) {
    engine::World::BuildScope scope;
    // Instance must not wait for the open scope to close, since its caller may use the result at
    // once.
    CounterManager* made = CounterManager::Instance();
    EXPECT_EQ(made->initializeCalls, 1);
    EXPECT_EQ(CounterManager::Instance(), made);
    EXPECT_EQ(made->initializeCalls, 1);
}

TEST_F(SingletonTest, MadeWhileABuildScopeIsOpenItInitializesOnceWhenTheScopeCloses) {
    CounterManager* made = nullptr;
    {
        engine::World::BuildScope scope;
        made = CounterManager::Create();
    }
    // The count is read after both the scope's end and a frame, so a second initialization at
    // either point would show.
    engine::World::Get().Step(1.0f / 60);
    EXPECT_EQ(made->initializeCalls, 1);
    EXPECT_EQ(CounterManager::Instance(), made);
}

TEST_F(SingletonTest, InstanceFindsOnePlacedInTheScene) {
    auto* placed = engine::GameObject::Create("Placed")->AddComponent<CounterManager>();
    EXPECT_EQ(CounterManager::Instance(), placed);
    EXPECT_EQ(placed->gameObject().name(), "Placed");
    // A single object in the world shows that the lookup made no extra one beside the placed
    // component.
    EXPECT_EQ(engine::World::Get().Objects().size(), 1u);
}

TEST_F(SingletonTest, DuplicateDestroysItsOwnObjectAndLeavesTheFirstUntouched) {
    CounterManager* first = CounterManager::Create();
    // The Ref turns false once its object is destroyed, whereas the raw copy pointer dangles after
    // the step and must be read before it.
    engine::Ref<engine::GameObject> other = engine::GameObject::Create("Copy");
    auto* copy = other->AddComponent<CounterManager>();
    EXPECT_EQ(copy->initializeCalls, 0);
    engine::World::Get().Step(1.0f / 60);
    EXPECT_FALSE(other);
    EXPECT_EQ(CounterManager::Instance(), first);
    EXPECT_EQ(first->initializeCalls, 1);
}

TEST_F(SingletonTest, DestroyedInstanceIsReplacedAndSurvivesSceneLoads) {
    CounterManager* first = CounterManager::Create();
    engine::SceneManager::Register("Next", [] {});
    ASSERT_TRUE(engine::SceneManager::LoadScene("Next"));
    engine::World::Get().Step(1.0f / 60);
    EXPECT_EQ(CounterManager::Instance(), first) << "the instance survives a scene load";
    engine::Destroy(&first->gameObject());
    engine::World::Get().Step(1.0f / 60);
    // HasInstance only asks, while Instance on the next line creates a replacement.
    EXPECT_FALSE(CounterManager::HasInstance());
    CounterManager* second = CounterManager::Instance();
    // The count tells a new component from the old one; comparing pointers would not, as the freed
    // address may be used again.
    EXPECT_EQ(second->initializeCalls, 1);
}

} // namespace
} // namespace game
