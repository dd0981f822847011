#pragma once
// UIGlowPulse — an image that breathes while a condition holds (a charge is ready, say): its alpha
// swells to `peakAlpha` and sinks back, over and over, on unscaled tweens; when the condition goes
// it fades out. The condition is asked once a frame.
#include <functional>

#include "engine/core/Component.h"
#include "engine/tween/Tween.h"

namespace game {

class UIGlowPulse : public engine::Component {
public:
    static constexpr float kBreathSeconds = 0.7f;
    static constexpr float kFadeOutSeconds = 0.2f;

    std::function<bool()> litWhen;
    float peakAlpha = 0.6f;
    // Share of the peak the glow sinks to between breaths.
    float lowShare = 0.25f;

    void Start() override;
    void Update() override;
    void OnDisable() override;

    bool lit() const { return m_lit; }

private:
    void Breathe(bool up);
    void SetAlpha(float a);

    bool m_lit = false;
    engine::Tween m_tween;
};

} // namespace game
