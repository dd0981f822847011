#pragma once
// UIQuitGamePopup — asks before leaving the game. Quitting stores the last play time and schedules
// the daily reminders first, then ends the application. Opening and closing play the "open" sound.
#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace game {

class UIMain;

class UIQuitGamePopup : public engine::Component {
public:
    engine::Ref<UIMain> uiMain;

    void OnEnable() override;
    void OnDisable() override;

    void OnClickQuitGameButton();
    void OnClickCloseButton();
};

} // namespace game
