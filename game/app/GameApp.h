#pragma once
// GameApp — registers the game's scenes and opens the first one. The backend calls Start once
// its services (data folder, preferences, clock) are set up.
#include <string>

namespace game {

class GameApp {
public:
    struct Config {
        std::string language; // "ko"|"en"|"ja"|"sc"|"tc" to override the device language; empty: device
    };

    static void Start(const Config& config);
};

} // namespace game
