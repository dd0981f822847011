/*
 * Dirties the engine's global state through its static interfaces, calls EngineReset::All() and
 * checks that the state is back at its start. Two baselines, a random number and the resource
 * root, are read after a first reset and compared after the second. The other expectations are
 * fixed values or the absence of what the test added. Scene registration is the exception, since
 * it has to survive the reset.
 */
#include "engine/backend/headless/EngineReset.h"

#include <gtest/gtest.h>

#include <memory>

#include "engine/core/GameObject.h"
#include "engine/core/Prefab.h"
#include "engine/core/Random.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/input/Screen.h"
#include "engine/physics/Layers.h"
#include "engine/platform/Application.h"
#include "engine/platform/Device.h"
#include "engine/platform/FixedClock.h"
#include "engine/prefs/Prefs.h"
#include "engine/resources/Resources.h"
#include "engine/ui/SortingLayer.h"
#include "engine/ui/TextMeasure.h"
#include "engine/ui/UIDrawItem.h"

namespace engine {
namespace {

// What one test leaves behind must not reach the next: every singleton a test changes is back
// at its start after one call.
TEST(EngineResetTest, EverySingletonATestChangesIsBackAtItsStart) {
    // Resetting first keeps leftovers of earlier tests in the same process out of the two
    // baselines.
    EngineReset::All();
    // The draw moves the generator on, so getting the same number again at the end needs a reset
    // that restores the starting seed.
    const std::uint32_t firstDraw = Random::NextUInt();
    const std::string defaultRoot = Resources::Root();

    GameObject::Create("Left behind");
    World::Get().Step(0.5f);
    Time::SetTimeScale(0.25f);
    SceneManager::Register("Elsewhere", [] {});
    ASSERT_TRUE(SceneManager::LoadSceneNow("Elsewhere"));
    Device::SetHeadless(true);
    // The year 2001 marks this clock: if it outlived the reset, Device::Now() would still report
    // it.
    Device::SetClock(std::make_unique<FixedClock>(DateTime::FromParts(2001, 2, 3, 4, 5, 6)));
    Application::SetDebugMode(true);
    Application::Pause(true);
    Application::onQuitting.Subscribe([] {});
    Application::Quit();
    Prefs::SetInt("left", 1);
    Prefs::SavingFailed.Subscribe([] {});
    Resources::SetRoot("/nowhere");
    Prefab::Register("Models/Left", Prefab("Left", [](GameObject&) {}));
    Random::InitState(99);
    Screen::Set(100, 200, 50.0f);
    ASSERT_TRUE(Layers::Define(12, "Left"));
    SortingLayer::SetLayers({"Default", "Left"});
    TextMeasure::SetMeasurer([](const UIDrawItem&) { return std::optional<Vector2>(Vector2{1.0f, 1.0f}); });

    EngineReset::All();

    EXPECT_TRUE(World::Get().Objects().empty());
    EXPECT_EQ(Time::frameCount(), 0);
    EXPECT_EQ(Time::timeScale(), 1.0f);
    EXPECT_EQ(SceneManager::ActiveSceneName(), "");
    // Only the active scene is cleared; the name registered above can still be loaded.
    EXPECT_TRUE(SceneManager::IsRegistered("Elsewhere")) << "registered scenes stay";
    EXPECT_FALSE(Device::IsHeadless());
    EXPECT_NE(Device::Now().Year(), 2001);
    EXPECT_FALSE(Application::IsDebugMode());
    EXPECT_FALSE(Application::IsPaused());
    EXPECT_FALSE(Application::IsQuitRequested());
    EXPECT_EQ(Application::onQuitting.Count(), 0u);
    EXPECT_FALSE(Prefs::HasKey("left"));
    EXPECT_EQ(Prefs::SavingFailed.Count(), 0u);
    EXPECT_EQ(Resources::Root(), defaultRoot);
    EXPECT_EQ(Prefab::Find("Models/Left"), nullptr);
    EXPECT_EQ(Random::NextUInt(), firstDraw);
    // 750 × 1334 is the size expected after a reset, well apart from the 100 × 200 set above.
    EXPECT_EQ(Screen::width(), 750);
    EXPECT_EQ(Screen::height(), 1334);
    EXPECT_FALSE(TextMeasure::HasMeasurer());
    EXPECT_EQ(Layers::NameToLayer("Left"), -1);
    EXPECT_FALSE(SortingLayer::Exists("Left"));
}

} // namespace
} // namespace engine
