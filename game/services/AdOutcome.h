#pragma once
// AdOutcome — what the local ad SDK does with requests: the names used by `--ads` and by the
// "outcome" entry of the ad settings file.
#include <optional>
#include <string>
#include <string_view>

namespace game {

enum class AdOutcome {
    Fill,       // loads and plays; the reward is paid when the countdown ends
    NoFill,     // every load fails with a no-fill error
    FailLoad,   // every load fails with a network error
    FailPlay,   // loads, but every show fails to play
    CloseEarly, // plays, and the viewer closes it before the reward
};

// "fill", "nofill", "fail-load", "fail-play", "close-early"; nothing for any other text.
std::optional<AdOutcome> ParseAdOutcome(std::string_view text);
std::string AdOutcomeName(AdOutcome outcome);

} // namespace game
