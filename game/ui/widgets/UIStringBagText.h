#pragma once
// UIStringBagText — a fixed caption taken from the string bag by key; it follows the player's
// language choice.
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Ref.h"
#include "engine/ui/Text.h"

namespace game {

class UIStringBagText : public engine::Component {
public:
    std::string key;
    // The text on the same object unless set.
    engine::Ref<engine::Text> text;

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    // Writes the string-bag text of key.
    void Refresh();

private:
    engine::EventToken m_token = 0;
};

} // namespace game
