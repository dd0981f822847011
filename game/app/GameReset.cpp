/*
 * Puts process-wide state back in one call, the engine's first and the game's after it. All of it
 * lives in static members, which outlast the scene objects and would otherwise carry over into the
 * next run. The layers are defined after the engine's reset because the engine is what holds their
 * names.
 */
#include "game/app/GameReset.h"

#include "engine/backend/headless/EngineReset.h"
#include "game/core/GameLayers.h"
#include "game/data/AnimalListObject.h"
#include "game/data/ConstValueObject.h"
#include "game/data/LevelDataObject.h"
#include "game/data/StringBagStorage.h"
#include "game/profile/UserManager.h"
#include "game/sound/AudioClipBox.h"
#include "game/tutorial/TutorialManager.h"
#include "game/ui/popups/UICollectionPopup.h"
#include "game/ui/popups/UIUpgradePopup.h"
#include "game/world/AnimalComponent.h"
#include "game/world/CameraSizeController.h"
#include "game/world/TumbleAnimalSystem.h"

namespace game {

void GameReset::All() {
    engine::EngineReset::All();
    // A listener left on a static event would still be called by the next world's events.
    StringBagStorage::LanguageChanged.Clear();
    UserManager::PurchaseAnimalCountChanged.Clear();
    UserManager::PurchaseAnimalCooltimeChanged.Clear();
    UserManager::LevelChanged.Clear();
    UserManager::PenClearRequested.Clear();
    AnimalComponent::PickUpEvent.Clear();
    AnimalComponent::SpinEvent.Clear();
    TumbleAnimalSystem::SummonPetEvent.Clear();
    TutorialManager::TutorialStartedEvent.Clear();
    UIUpgradePopup::CurrentPetChanged.Clear();
    // Plain statics such as this flag and the camera sizes need a line each here.
    UICollectionPopup::isFirstOpen = true;
    CameraSizeController::CameraSize = 0.0f;
    CameraSizeController::defaultOrthographicSize = 0.0f;
    ConstValueObject::Unload();
    LevelDataObject::Unload();
    AnimalListObject::Unload();
    AudioClipBox::ResetSceneAudioClips();
    GameLayers::Define();
}

} // namespace game
