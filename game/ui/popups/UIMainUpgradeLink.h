#pragma once
// UIMainUpgradeLink — passes the upgrade popup's CurrentPetChanged on to the main screen's
// handler while enabled. It sits on the main screen's object, so it listens exactly while the
// screen does.
#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Ref.h"

namespace game {

class UIMain;

class UIMainUpgradeLink : public engine::Component {
public:
    engine::Ref<UIMain> uiMain;

    void OnEnable() override;
    void OnDisable() override;

private:
    engine::EventToken m_token = 0;
};

} // namespace game
