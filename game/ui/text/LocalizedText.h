#pragma once
// LocalizedText — shows the string-bag text of LocalizationKey and follows the player's
// language choice while enabled.
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Ref.h"
#include "engine/ui/Text.h"

namespace game {

class LocalizedText : public engine::Component {
public:
    std::string LocalizationKey;
    // The text on the same object unless set.
    engine::Ref<engine::Text> text;

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

    // Writes the string-bag text of LocalizationKey.
    void Refresh();

private:
    engine::EventToken m_token = 0;
};

} // namespace game
