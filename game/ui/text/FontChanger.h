#pragma once
// FontChanger — keeps its text in the font of the interface language: the English font for
// English, the Noto Sans CJK face of the language's region otherwise (see FontSlots).
#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Ref.h"
#include "engine/ui/Text.h"
#include "game/data/SupportLanguage.h"

namespace game {

class FontChanger : public engine::Component {
public:
    // The text on the same object unless set.
    engine::Ref<engine::Text> text;

    // Loads the two default fonts into the shared slots (start-up).
    static void SetDefaultFontFile();
    // Adds a changer to the text's object.
    static FontChanger* Bind(engine::Text& text);

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

    // Sets the font of language on the text.
    void Apply(SupportLanguage language);

private:
    engine::EventToken m_token = 0;
};

} // namespace game
