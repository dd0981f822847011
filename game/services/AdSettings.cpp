/*
 * Turns key=value text into an AdSettings. Parse starts from the defaults and overwrites one field
 * per accepted entry, so a faulty entry costs only itself. Load fetches the resource text and
 * passes it to Parse without a problems list, so its caller gets settings but no faults.
 */
#include "game/services/AdSettings.h"

#include <charconv>
#include <cmath>

#include "engine/core/Log.h"
#include "engine/resources/Resources.h"
#include "game/data/SettingsText.h"

namespace game {
namespace {

// The whole text must be one finite number: "1.5" passes, "1.5s" fails because parsing stops
// before the s, and "inf" parses but is refused as not finite. Empty text fails too. A negative
// number passes, which autoCloseSeconds needs for its "never" setting. On failure out stays
// untouched.
bool ParseSeconds(std::string_view text, float& out) {
    float value = 0.f;
    const auto* end = text.data() + text.size();
    auto [ptr, ec] = std::from_chars(text.data(), end, value);
    if (ec != std::errc() || ptr != end || !std::isfinite(value)) {
        return false;
    }
    out = value;
    return true;
}

} // namespace

bool AdSettings::IsValidAdUnit(std::string_view unit) {
    if (unit.size() != 32) {
        return false;
    }
    for (char c : unit) {
        if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'))) {
            return false;
        }
    }
    return true;
}

AdSettings AdSettings::Parse(std::string_view text, std::vector<std::string>* problems) {
    AdSettings settings;
    SettingsText::Read(
        text, "AdSettings", problems,
        [&](const std::string& key, const std::string& value, const SettingsText::Problem& problem) {
            // A key selects at most one of the two pointers; both null leaves "outcome" or an
            // unknown key. If a key comes again, its later valid value replaces the earlier one.
            std::string* unit = key == "banner_unit"           ? &settings.bannerUnit
                                : key == "interstitial_unit"   ? &settings.interstitialUnit
                                : key == "rewarded_video_unit" ? &settings.rewardedVideoUnit
                                                               : nullptr;
            float* seconds = key == "load_seconds"          ? &settings.loadSeconds
                             : key == "video_seconds"       ? &settings.videoSeconds
                             : key == "auto_close_seconds"  ? &settings.autoCloseSeconds
                             : key == "close_early_seconds" ? &settings.closeEarlySeconds
                                                            : nullptr;
            if (unit != nullptr) {
                // IsValidAdUnit refuses empty text, so the empty case is let through here: it
                // means that no unit is set.
                if (!value.empty() && !IsValidAdUnit(value)) {
                    problem(key + " is not 32 lower-case hexadecimal digits: \"" + value + "\"");
                    return;
                }
                *unit = value;
            } else if (seconds != nullptr) {
                // Writes straight into the selected field, which is fine because a failed parse
                // leaves it as it was.
                if (!ParseSeconds(value, *seconds)) {
                    problem(key + " is not a number: \"" + value + "\"");
                }
            } else if (key == "outcome") {
                if (auto outcome = ParseAdOutcome(value)) {
                    settings.outcome = *outcome;
                } else {
                    problem("unknown outcome \"" + value + "\"");
                }
            } else {
                problem("unknown key \"" + key + "\"");
            }
        });
    return settings;
}

AdSettings AdSettings::Load(const std::string& path) {
    auto text = engine::Resources::LoadText(path);
    if (!text) {
        return AdSettings{};
    }
    return Parse(*text);
}

} // namespace game
