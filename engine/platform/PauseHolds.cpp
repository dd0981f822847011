/*
 * Keeps the pause causes as bits of one mask stored in Time, and tells the application and the
 * world when the background part of that mask turns from empty to non-empty or back. A Game hold
 * changes the mask without either call.
 */
#include "engine/platform/PauseHolds.h"

#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/platform/Application.h"

namespace engine {
namespace {

constexpr unsigned kBackground = static_cast<unsigned>(PauseCause::Focus) |
                                 static_cast<unsigned>(PauseCause::Hidden) |
                                 static_cast<unsigned>(PauseCause::Video);

} // namespace

void PauseHolds::Set(PauseCause cause, bool held) {
    const unsigned before = Time::pauseHolds();
    const unsigned bit = static_cast<unsigned>(cause);
    const unsigned after = held ? (before | bit) : (before & ~bit);
    if (after == before) {
        return;
    }
    // Stored before the calls below, so code they run already reads the new mask.
    Time::SetPauseHolds(after);
    const bool wasBackground = (before & kBackground) != 0;
    const bool background = (after & kBackground) != 0;
    // With Focus held, adding Hidden takes the mask from 1 to 3: still background, so nothing is
    // announced again.
    if (background != wasBackground) {
        Application::Pause(background);
        World::Get().SetApplicationPaused(background);
    }
}

bool PauseHolds::IsHeld(PauseCause cause) {
    return (Time::pauseHolds() & static_cast<unsigned>(cause)) != 0;
}

bool PauseHolds::IsHeld() {
    return Time::pauseHolds() != 0;
}

bool PauseHolds::InBackground() {
    return (Time::pauseHolds() & kBackground) != 0;
}

} // namespace engine
