#pragma once
// AnalyticsSettings — the deployment's analytics upload, read from the key=value resource
// "Config/Analytics" (assets/Config/Analytics.settings). No url means no upload.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace game {

struct AnalyticsSettings {
    static constexpr std::string_view kResourcePath = "Config/Analytics";

    std::string url;                        // ClickHouse HTTP interface; empty: nothing is sent
    int batchEvents = 500;                  // events per request
    int maxAgeDays = 30;                    // older queued events are dropped
    std::int64_t queueLimitBytes = 1 << 20; // rotation size of the events file (the queue)

    // Faults (unknown keys, bad numbers, refused urls) are logged with their line, collected in
    // problems, and leave the default in place.
    static AnalyticsSettings Parse(std::string_view text, std::vector<std::string>* problems = nullptr);
    static AnalyticsSettings Load(const std::string& path = std::string(kResourcePath));

    // https anywhere; plain http only to this machine, since events carry the install id. Never a
    // password (in the user part or as a "password" parameter): every player gets the settings.
    static bool IsAllowedUrl(std::string_view url);
};

} // namespace game
