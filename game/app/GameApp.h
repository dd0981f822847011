#pragma once
// GameApp — registers the game's scenes and opens the first one. The backend calls Start once
// its services (data folder, preferences, clock) are set up.
#include <optional>
#include <string>

namespace game {

class GameApp {
public:
    struct Config {
        std::string
            language;    // a sheet code of the language table ("ja") to override the device's; empty: device
        std::string ads; // outcome of the local ad SDK (--ads); empty: the settings file's
        bool debug = false; // --debug: development aids on screen (the runtime-hierarchy button)
        // Where the rating prompt sends the player; unset: the store listing; empty: no prompt.
        std::optional<std::string> ratingUrl = std::nullopt;
        std::string analyticsUrl = {}; // --analytics-url: the events' collector; empty: the settings file's
    };

    static void Start(const Config& config);
};

} // namespace game
