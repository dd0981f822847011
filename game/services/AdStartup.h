#pragma once
// AdStartup — starts the ad controller with the deployment's ad settings and the local ad SDK.
#include <string>

#include "game/services/AdSettings.h"

namespace game {

class AdStartup {
public:
    // Reads the ad settings resource; outcomeOverride (the command line's --ads) replaces its
    // outcome when non-empty. An unknown override is logged and ignored. Then makes the local ad
    // SDK, hands it to the ad controller and runs InitializeAdBroker with the settings' units and
    // the bottom-centre banner position. Returns the settings used.
    static AdSettings Start(const std::string& outcomeOverride = std::string());
    // The same with settings already read.
    static void Start(const AdSettings& settings);
};

} // namespace game
