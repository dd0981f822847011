#pragma once
// AdSettings — the deployment's ad configuration, read from the key=value resource
// "Config/Ads" (assets/Config/Ads.settings): the three ad units and how the local ad SDK behaves.
//
//     # comment
//     rewarded_video_unit = 0123456789abcdef0123456789abcdef
//     outcome = fill
#include "game/services/AdOutcome.h"

#include <string>
#include <string_view>
#include <vector>

namespace game {

struct AdSettings {
    static constexpr std::string_view kResourcePath = "Config/Ads";

    // Each empty or 32 lower-case hexadecimal digits; an empty unit is never requested.
    std::string bannerUnit;
    std::string interstitialUnit;
    std::string rewardedVideoUnit;

    // Local ad SDK.
    AdOutcome outcome = AdOutcome::Fill;
    float loadSeconds = 0.5f;       // time a load takes
    float videoSeconds = 5.0f;      // countdown of a rewarded video
    float autoCloseSeconds = 1.5f;  // the overlay closes itself this long after the reward; < 0: never
    float closeEarlySeconds = 2.0f; // close-early: when the viewer closes the video

    // Reads the text; faults (unknown keys, bad numbers or outcomes, malformed units) are logged
    // with their line, collected in problems, and leave the default in place.
    static AdSettings Parse(std::string_view text, std::vector<std::string>* problems = nullptr);
    // Parse of the resource; the defaults (no units) when it is missing.
    static AdSettings Load(const std::string& path = std::string(kResourcePath));

    static bool IsValidAdUnit(std::string_view unit);
};

} // namespace game
