#pragma once
// RewardedVideoOverlay — the state of the local ad SDK's full-screen "video": a countdown, a
// skip/close button and "reward received" at the end. It only keeps time and says what to draw;
// a view draws View() and forwards taps on the button to PressClose().
#include <string>

namespace game {

class RewardedVideoOverlay {
public:
    enum class Phase { Playing, Rewarded, Closed };

    // What a view shows.
    struct View {
        std::string caption;    // "Reward in 4s" / "Reward received"
        int secondsLeft = 0;    // whole seconds of the countdown, rounded up
        float progress = 0.f;   // 0..1 of the countdown
        std::string closeLabel; // "Skip" while playing, "Close" after the reward
        bool rewarded = false;
    };

    // autoCloseSeconds < 0: stays open after the reward until PressClose.
    RewardedVideoOverlay(float videoSeconds, float autoCloseSeconds);

    // Moves time on. Returns true when this step paid the reward (once per video).
    bool Advance(float seconds);
    // The viewer pressed skip/close. Closing while playing forfeits the reward. Returns false
    // when it was already closed.
    bool PressClose();

    Phase phase() const { return m_phase; }
    bool IsOpen() const { return m_phase != Phase::Closed; }
    bool Rewarded() const { return m_rewarded; }
    View GetView() const;

private:
    float m_videoSeconds;
    float m_autoCloseSeconds;
    float m_elapsed = 0.f;
    float m_sinceReward = 0.f;
    Phase m_phase = Phase::Playing;
    bool m_rewarded = false;
};

} // namespace game
