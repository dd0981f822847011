#pragma once
// UIProgressFill — a progress bar that fills over a moment instead of jumping: a rise runs from the
// value shown to the new one on an ease-out, the percentage counting up with it; a fall (a new
// kind reached, a rebirth) shows at once. Unscaled time, so a paused game still finishes the fill.
#include <string>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"

namespace game {

class UIProgressFill : public engine::Component {
public:
    // Seconds a rise from empty to full takes; shorter rises take a share of it, never under kMinimumSeconds.
    static constexpr float kFullSeconds = 0.9f;
    static constexpr float kMinimumSeconds = 0.35f;

    engine::Ref<engine::Slider> slider;
    // Shows "{0}%" of the value drawn; optional.
    engine::Ref<engine::Text> percent;
    // Optional captions: `caption` while the bar is short of full, `fullCaption` (what to do now)
    // once it is drawn full.
    engine::Ref<engine::GameObject> caption;
    engine::Ref<engine::GameObject> fullCaption;

    // The value the bar goes to (0..1).
    void SetTarget(float value);
    // A rise asked for from now on waits until `seconds` of game time have passed (a bought pet
    // still falling: the bar fills as it lands). A hold already waiting or a fill under way is
    // left to run (the second pet of a double summon joins the first one's fill). Falls still
    // show at once.
    void HoldRise(float seconds) {
        if (m_hold <= 0.0f && !filling()) {
            m_hold = seconds;
        }
    }
    bool holding() const { return m_hold > 0.0f; }
    float target() const { return m_target; }
    float shown() const { return m_shown; }
    bool filling() const { return m_shown != m_target; }
    // Drawn full (the fill has arrived).
    bool full() const { return m_started && m_shown >= 1.0f; }

    void Update() override;

    // The percentage text of a value: truncated toward zero.
    static std::string PercentText(float value);

private:
    void Show(float value);

    float m_target = 0.0f;
    float m_shown = 0.0f;
    float m_from = 0.0f;
    float m_seconds = 0.0f;
    float m_elapsed = 0.0f;
    float m_hold = 0.0f;
    bool m_started = false;
};

} // namespace game
