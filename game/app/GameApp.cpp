#include "game/app/GameApp.h"

#include "engine/core/SceneManager.h"

namespace game {

void GameApp::Start(const Config& /*config*/) {
    // The start-up scenes are registered here as they land.
    engine::SceneManager::Register("Logo", [] {});
    engine::SceneManager::LoadSceneNow("Logo");
}

} // namespace game
