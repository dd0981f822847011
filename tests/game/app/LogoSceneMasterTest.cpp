#include "game/app/LogoSceneMaster.h"

#include <gtest/gtest.h>

#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/input/Screen.h"
#include "engine/prefs/Prefs.h"
#include "engine/ui/Image.h"
#include "game/app/GameReset.h"
#include "game/data/LogicDataManager.h"
#include "game/sound/AudioClipBox.h"
#include "game/sound/SoundManager.h"

namespace game {
namespace {

class LogoSceneMasterTest : public ::testing::Test {
protected:
    void SetUp() override {
        game::GameReset::All();
        engine::SceneManager::Register("Game", [this] { ++gameLoads; });
        using namespace engine;
        World::BuildScope scope;
        logo = GameObject::Create("Logo")->AddComponent<Image>();
        box = GameObject::Create("AudioClipBox")->AddComponent<AudioClipBox>();
        master = GameObject::Create("LogoSceneMaster")->AddComponent<LogoSceneMaster>();
        master->logo = logo;
        master->audioClipBox = box;
        // The logo and the master outlive the scene load, so they can be read after it.
        engine::DontDestroyOnLoad(&logo->gameObject());
        engine::DontDestroyOnLoad(&master->gameObject());
    }
    void TearDown() override { game::GameReset::All(); }
    void Frame() { engine::World::Get().Step(1.0f / 60.0f); }

    int gameLoads = 0;
    engine::Image* logo = nullptr;
    AudioClipBox* box = nullptr;
    LogoSceneMaster* master = nullptr;
};

TEST_F(LogoSceneMasterTest, FadesInHoldsFadesOutThenLoadsTheGameOnce) {
    std::vector<float> alphas;
    int loadedAtFrame = -1;
    for (int frame = 1; frame <= 200 && loadedAtFrame < 0; ++frame) {
        Frame();
        alphas.push_back(logo->color().a);
        if (engine::SceneManager::ActiveSceneName() == "Game") {
            loadedAtFrame = frame;
        }
    }
    ASSERT_GE(alphas.size(), 2u);
    // The first step happens in the first frame.
    EXPECT_NEAR(alphas[0], (1.0f / 60.0f) / 0.7f, 1e-6f);
    // 42 steps of 1/60 s over 0.7 s reach 1 (maybe a hair above); the next frame sets exactly 1.
    EXPECT_GE(alphas[41], 1.0f - 1e-5f);
    EXPECT_LT(alphas[40], 1.0f);
    EXPECT_EQ(alphas[42], 1.0f);
    // The hold: 0.5 s at exactly 1.
    EXPECT_EQ(alphas[60], 1.0f);
    EXPECT_EQ(alphas.back(), 0.0f) << "the fade ends at exactly 0";
    // About 0.7 + 0.5 + 0.7 s in all.
    EXPECT_GT(loadedAtFrame, 110);
    EXPECT_LT(loadedAtFrame, 122);
    EXPECT_EQ(gameLoads, 1);
    EXPECT_TRUE(master->audioClipLoaded());
    EXPECT_EQ(engine::Time::targetFrameRate(), 60);
    EXPECT_EQ(engine::Screen::sleepTimeout(), engine::Screen::NeverSleep);
    EXPECT_TRUE(LogicDataManager::HasInstance());
    EXPECT_TRUE(SoundManager::HasInstance());
}

TEST_F(LogoSceneMasterTest, WaitsFrameByFrameForTheClipsWhenTheyAreLate) {
    // Without its clip box the start-up never reports success, so the game must not open.
    master->audioClipBox = nullptr;
    for (int frame = 0; frame < 400; ++frame) {
        Frame();
    }
    EXPECT_EQ(gameLoads, 0);
    EXPECT_FALSE(master->audioClipLoaded());
    EXPECT_TRUE(master->IsRoutineRunning("StartUpRoutine"));
}

} // namespace
} // namespace game
