/*
 * Moves a timed video from Playing to Rewarded to Closed. Advance drives the clock, PressClose can
 * end any open phase, and GetView derives the display from the same state.
 */
#include "game/services/RewardedVideoOverlay.h"

#include <algorithm>
#include <cmath>

namespace game {

RewardedVideoOverlay::RewardedVideoOverlay(float videoSeconds, float autoCloseSeconds)
    : m_videoSeconds(std::max(videoSeconds, 0.f)), m_autoCloseSeconds(autoCloseSeconds) {}

bool RewardedVideoOverlay::Advance(float seconds) {
    // A negative step counts as zero, so time cannot run backwards.
    seconds = std::max(seconds, 0.f);
    if (m_phase == Phase::Playing) {
        m_elapsed += seconds;
        if (m_elapsed >= m_videoSeconds) {
            m_phase = Phase::Rewarded;
            // Time beyond the end is not carried into the auto-close wait: a 12 s step on a 10 s
            // video leaves that wait at 0.
            m_rewarded = true;
            return true;
        }
        return false;
    }
    if (m_phase == Phase::Rewarded && m_autoCloseSeconds >= 0.f) {
        m_sinceReward += seconds;
        if (m_sinceReward >= m_autoCloseSeconds) {
            m_phase = Phase::Closed;
        }
    }
    return false;
}

bool RewardedVideoOverlay::PressClose() {
    if (m_phase == Phase::Closed) {
        return false;
    }
    // m_rewarded is left alone, so Rewarded() still answers after closing.
    m_phase = Phase::Closed;
    return true;
}

RewardedVideoOverlay::View RewardedVideoOverlay::GetView() const {
    View view;
    const float left = std::max(m_videoSeconds - m_elapsed, 0.f);
    view.secondsLeft = static_cast<int>(std::ceil(left));
    // A 5 s video after 1.2 s shows 4 seconds left and progress 0.24. A zero length gives 1 and
    // avoids the division.
    view.progress = m_videoSeconds > 0.f ? std::min(m_elapsed / m_videoSeconds, 1.f) : 1.f;
    view.rewarded = m_rewarded;
    view.caption = m_rewarded ? "Reward received" : "Reward in " + std::to_string(view.secondsLeft) + "s";
    view.closeLabel = m_rewarded ? "Close" : "Skip";
    return view;
}

} // namespace game
