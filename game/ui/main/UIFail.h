#pragma once
// UIFail — the time-out panel: one continue per stage, paid by a rewarded video, or giving up. After
// a first fail the give-up button waits 3 seconds; after a continued stage fails again only giving
// up is offered, at once.
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/ui/Text.h"

namespace game {

class UIMain;

class UIFail : public engine::Component {
public:
    static constexpr float kContinueWaitSeconds = 3.0f;

    engine::Ref<UIMain> uiMain;
    // The seconds a continue gives, with the unit of the player's language ("30s", "30초").
    engine::Ref<engine::Text> ContinueTimeText;
    engine::Ref<engine::GameObject> NoBt;
    engine::Ref<engine::GameObject> ContinueADBt;
    // The offer of a video beside the continue button, and what shows instead once the stage's
    // one continue is used (optional: a layout without them shows neither).
    engine::Ref<engine::GameObject> ContinueMessage;
    engine::Ref<engine::GameObject> NoContinueMessage;
    float continueWaitTime = kContinueWaitSeconds;

    // The give-up button's delay while the panel is shown.
    void Update() override;

    void SetFailUI(bool isContinue);
    void OnClickNoBt();
    void OnClickContinueBt();

    // A real number in its shortest form: 10 → "10", 7.5 → "7.5".
    static std::string ShortestNumber(float value);
    // The text of the continue's seconds: the string bag's format with the number filled in.
    static std::string ContinueSecondsText(float seconds);
};

} // namespace game
