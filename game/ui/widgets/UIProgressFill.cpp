/*
 * Draws a value from 0 to 1 on a slider, a percentage text and two captions. SetTarget either
 * snaps to the value through Show or records a rise, which Update then draws frame by frame. Show
 * is the one place that changes the value drawn.
 */
#include "game/ui/widgets/UIProgressFill.h"

#include <algorithm>

#include "engine/core/Time.h"
#include "engine/tween/Ease.h"

namespace game {

std::string UIProgressFill::PercentText(float value) {
    return std::to_string(static_cast<int>(std::clamp(value, 0.0f, 1.0f) * 100.0f)) + "%";
}

void UIProgressFill::SetTarget(float value) {
    value = std::clamp(value, 0.0f, 1.0f);
    if (!m_started || value <= m_shown) {
        // The first value and every fall show at once: only gains are celebrated.
        m_started = true;
        m_target = value;
        Show(value);
        return;
    }
    // Asking again for the value under way must not restart its clock.
    if (value == m_target) {
        return;
    }
    m_from = m_shown;
    m_target = value;
    m_elapsed = 0.0f;
    // A rise from 0.2 to 0.8 takes 0.9 * 0.6 = 0.54 s; one from 0.1 to 0.3 gives 0.18, raised to
    // 0.35.
    m_seconds = std::max(kMinimumSeconds, kFullSeconds * (value - m_from));
}

void UIProgressFill::Update() {
    if (m_hold > 0.0f) {
        // On the game's clock, as the fall it waits for.
        m_hold = std::max(0.0f, m_hold - engine::Time::deltaTime());
        return;
    }
    if (m_shown == m_target) {
        return;
    }
    m_elapsed += engine::Time::unscaledDeltaTime();
    if (m_elapsed >= m_seconds) {
        Show(m_target);
        return;
    }
    const float x = m_elapsed / m_seconds;
    Show(m_from + (m_target - m_from) * engine::EaseValue(engine::Ease::OutCubic, x));
}

void UIProgressFill::Show(float value) {
    // full() reads m_shown, so this comes before the captions.
    m_shown = value;
    if (slider) {
        slider->SetValue(value);
    }
    if (percent) {
        percent->SetText(PercentText(value));
    }
    if (caption) {
        caption->SetActive(!full());
    }
    if (fullCaption) {
        fullCaption->SetActive(full());
    }
}

} // namespace game
