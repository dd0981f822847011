// The game's part of a fresh world: what one test leaves in the game's own process-wide values is
// gone for the next, and the game's layers are named again.
#include "game/app/GameReset.h"

#include <gtest/gtest.h>

#include "engine/physics/Layers.h"
#include "game/core/GameLayers.h"
#include "game/data/StringBagStorage.h"
#include "game/profile/UserManager.h"
#include "game/ui/popups/UICollectionPopup.h"
#include "game/world/CameraSizeController.h"
#include "game/world/TumbleAnimalSystem.h"

namespace game {
namespace {

TEST(GameResetTest, TheGamesOwnValuesAreBackAndItsLayersNamed) {
    GameReset::All();
    StringBagStorage::LanguageChanged.Subscribe([](SupportLanguage) {});
    UserManager::LevelChanged.Subscribe([](int) {});
    TumbleAnimalSystem::SummonPetEvent.Subscribe([](int) {});
    UICollectionPopup::isFirstOpen = false;
    CameraSizeController::CameraSize = 33.0f;
    engine::Layers::Reset();
    ASSERT_EQ(engine::Layers::NameToLayer(GameLayers::kAnimalName), -1);

    GameReset::All();

    EXPECT_EQ(StringBagStorage::LanguageChanged.Count(), 0u);
    EXPECT_EQ(UserManager::LevelChanged.Count(), 0u);
    EXPECT_EQ(TumbleAnimalSystem::SummonPetEvent.Count(), 0u);
    EXPECT_TRUE(UICollectionPopup::isFirstOpen);
    EXPECT_EQ(CameraSizeController::CameraSize, 0.0f);
    EXPECT_EQ(engine::Layers::NameToLayer(GameLayers::kBackgroundName), GameLayers::kBackground);
    EXPECT_EQ(engine::Layers::NameToLayer(GameLayers::kAnimalName), GameLayers::kAnimal);
    EXPECT_EQ(engine::Layers::NameToLayer(GameLayers::kUI3DName), GameLayers::kUI3D);
}

} // namespace
} // namespace game
