#pragma once
// GameSceneMaster — opens the "Game" scene: the player profile, the background music, the menu.
#include "engine/core/Component.h"

namespace game {

class GameSceneMaster : public engine::Component {
public:
    void Awake() override;
};

} // namespace game
