/*
 * Turns the analytics settings text into an AnalyticsSettings value, starting from the defaults
 * and replacing only the entries that pass their checks. Load fetches the text and hands it to
 * Parse, which tests the url with IsAllowedUrl. AnalyticsController applies that same test before
 * an upload, so a url from the command line obeys the same rules.
 */
#include "game/services/AnalyticsSettings.h"

#include <charconv>

#include "engine/resources/Resources.h"
#include "game/data/SettingsText.h"

namespace game {
namespace {

// The whole text has to be one number above zero: "20x" stops before the end, "0" and "-5" are not
// positive, and a value too large for T sets the error code. On failure out is untouched, which
// keeps the default.
template <typename T> bool ParsePositive(std::string_view text, T& out) {
    T value = 0;
    const auto* end = text.data() + text.size();
    auto [ptr, ec] = std::from_chars(text.data(), end, value);
    if (ec != std::errc() || ptr != end || value <= 0) {
        return false;
    }
    out = value;
    return true;
}

bool StartsWith(std::string_view text, std::string_view prefix) {
    return text.substr(0, prefix.size()) == prefix;
}

} // namespace

// The credential checks come before the scheme is looked at, so they bind https urls too. After
// them https passes with any host, http only with this machine's.
bool AnalyticsSettings::IsAllowedUrl(std::string_view url) {
    for (char c : url) {
        // Without the cast, a byte above 0x7f would be negative where char is signed and would
        // count as a control character.
        if (static_cast<unsigned char>(c) <= ' ' || c == 0x7f) {
            return false;
        }
    }
    // Whatever the settings hold ships to every player: a password there is public. The collector's
    // user for the game may only insert events, so it needs none.
    const std::size_t start = url.find("//") == std::string_view::npos ? 0 : url.find("//") + 2;
    const std::string_view authority = url.substr(start, url.find_first_of("/?#", start) - start);
    if (const auto at = authority.rfind('@');
        at != std::string_view::npos && authority.substr(0, at).find(':') != std::string_view::npos) {
        return false;
    }
    if (const auto query = url.find('?'); query != std::string_view::npos) {
        std::string_view rest = url.substr(query + 1);
        while (!rest.empty()) {
            // For "user=a&password=b" the first pair is "user=a", the rest then starts at
            // "password", and the url is refused. The last pair empties the rest and ends the
            // loop.
            const std::string_view pair = rest.substr(0, rest.find('&'));
            if (pair.substr(0, pair.find('=')) == "password") {
                return false;
            }
            rest = pair.size() < rest.size() ? rest.substr(pair.size() + 1) : std::string_view();
        }
    }
    if (StartsWith(url, "https://")) {
        // The scheme alone is 8 characters, so something has to follow it.
        return url.size() > 8;
    }
    if (!StartsWith(url, "http://")) {
        return false;
    }
    std::string_view rest = url.substr(7);
    // The host ends at the first '/', '?' or '#'; credentials before an '@' are not the host.
    rest = rest.substr(0, rest.find_first_of("/?#"));
    if (auto at = rest.rfind('@'); at != std::string_view::npos) {
        rest = rest.substr(at + 1);
    }
    std::string_view host = rest;
    // A bracketed host contains colons itself, so it is cut after the ']': "[::1]:8123" gives
    // "[::1]" and the port ":8123". Without a ']' the host comes out empty and the port test
    // refuses the url.
    if (StartsWith(host, "[")) {
        host = host.substr(0, host.find(']') + 1);
    } else {
        host = host.substr(0, host.find(':'));
    }
    const std::string_view port = rest.substr(host.size());
    if (!port.empty() && port[0] != ':') {
        return false;
    }
    return host == "127.0.0.1" || host == "localhost" || host == "[::1]";
}

AnalyticsSettings AnalyticsSettings::Parse(std::string_view text, std::vector<std::string>* problems) {
    AnalyticsSettings settings;
    SettingsText::Read(
        text, "AnalyticsSettings", problems,
        [&](const std::string& key, const std::string& value, const SettingsText::Problem& problem) {
            if (key == "url") {
                // An empty url is accepted without complaint; it means there is no collector, and
                // StartUpload then returns false unless it has an override.
                if (!value.empty() && !IsAllowedUrl(value)) {
                    problem("url must be https (or http to this machine) and hold no password: \"" + value +
                            "\"");
                    return;
                }
                settings.url = value;
            } else if (key == "batch_events") {
                if (!ParsePositive(value, settings.batchEvents)) {
                    problem("batch_events is not a positive whole number: \"" + value + "\"");
                }
            } else if (key == "max_age_days") {
                if (!ParsePositive(value, settings.maxAgeDays)) {
                    problem("max_age_days is not a positive whole number: \"" + value + "\"");
                }
            } else if (key == "queue_limit_bytes") {
                if (!ParsePositive(value, settings.queueLimitBytes)) {
                    problem("queue_limit_bytes is not a positive whole number: \"" + value + "\"");
                }
            } else {
                problem("unknown key \"" + key + "\"");
            }
        });
    return settings;
}

AnalyticsSettings AnalyticsSettings::Load(const std::string& path) {
    auto text = engine::Resources::LoadText(path);
    if (!text) {
        return AnalyticsSettings{};
    }
    return Parse(*text);
}

} // namespace game
