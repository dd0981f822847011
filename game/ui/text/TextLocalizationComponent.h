#pragma once
// TextLocalizationComponent — shows m_message with "{0}", "{1}", … filled by the string-bag texts
// of m_keys in order. It waits, a frame at a time, until the data manager exists, and writes the
// text again after every language change while enabled.
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Ref.h"
#include "engine/routine/Routine.h"
#include "engine/ui/Text.h"

namespace game {

class TextLocalizationComponent : public engine::Component {
public:
    static constexpr const char* kUpdateRoutine = "UpdateText";

    std::vector<std::string> m_keys;
    std::string m_message = "{0}";
    // The text on the same object unless set.
    engine::Ref<engine::Text> m_text;

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

    // The filled message for the current string bag.
    std::string Compose() const;

private:
    void Restart();
    engine::Routine UpdateText();

    engine::EventToken m_token = 0;
};

} // namespace game
