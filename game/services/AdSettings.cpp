#include "game/services/AdSettings.h"

#include <charconv>
#include <cmath>

#include "engine/core/Log.h"
#include "engine/resources/Resources.h"

namespace game {
namespace {

std::string_view Trim(std::string_view text) {
    const auto first = text.find_first_not_of(" \t\r");
    if (first == std::string_view::npos) {
        return {};
    }
    const auto last = text.find_last_not_of(" \t\r");
    return text.substr(first, last - first + 1);
}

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
    int lineNumber = 0;
    auto problem = [&](const std::string& what) {
        std::string message = "AdSettings line " + std::to_string(lineNumber) + " >>> " + what;
        engine::Log::Warning(message);
        if (problems != nullptr) {
            problems->push_back(message);
        }
    };
    while (!text.empty()) {
        ++lineNumber;
        const auto newline = text.find('\n');
        std::string_view line = Trim(text.substr(0, newline));
        text = newline == std::string_view::npos ? std::string_view() : text.substr(newline + 1);
        if (line.empty() || line.front() == '#') {
            continue;
        }
        const auto equals = line.find('=');
        if (equals == std::string_view::npos) {
            problem("no '=' in \"" + std::string(line) + "\"");
            continue;
        }
        const std::string key(Trim(line.substr(0, equals)));
        const std::string_view value = Trim(line.substr(equals + 1));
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
            if (!value.empty() && !IsValidAdUnit(value)) {
                problem(key + " is not 32 lower-case hexadecimal digits: \"" + std::string(value) + "\"");
                continue;
            }
            *unit = std::string(value);
        } else if (seconds != nullptr) {
            if (!ParseSeconds(value, *seconds)) {
                problem(key + " is not a number: \"" + std::string(value) + "\"");
            }
        } else if (key == "outcome") {
            if (auto outcome = ParseAdOutcome(value)) {
                settings.outcome = *outcome;
            } else {
                problem("unknown outcome \"" + std::string(value) + "\"");
            }
        } else {
            problem("unknown key \"" + key + "\"");
        }
    }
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
