#pragma once
// GameSceneMaster — opens the "Game" scene: the player profile, the background music, the menu,
// then the main screen's logo overlay (whose end runs the offline computation).
#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace game {

class UIMain;

class GameSceneMaster : public engine::Component {
public:
    engine::Ref<UIMain> uiMain;

    void Awake() override;
};

} // namespace game
