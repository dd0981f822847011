#pragma once
// JsonLinesSink — where the local analytics, progression and attribution SDKs put their events:
// one JSON object per line, {"ts":"<local ISO time>","sdk":…,"name":…,"params":{…}}, appended and
// flushed per event so a crash loses nothing. A sink that cannot write logs that once and goes on.
#include <string>
#include <string_view>
#include <vector>

#include "game/services/AnalyticsParameter.h"

namespace game {

class JsonLinesSink {
public:
    static constexpr std::string_view kFileName = "analytics.jsonl";

    explicit JsonLinesSink(std::string path) : m_path(std::move(path)) {}
    // <data dir>/analytics.jsonl
    static std::string DefaultPath();

    // Returns false when the line could not be written.
    bool Append(std::string_view sdk, std::string_view name, const std::vector<AnalyticsParameter>& params);
    // Whether the file can be opened for appending now.
    bool CanWrite() const;

    const std::string& path() const { return m_path; }
    int FailedWrites() const { return m_failedWrites; }

    // The line Append writes, without the newline.
    static std::string FormatLine(std::string_view timestamp, std::string_view sdk, std::string_view name,
                                  const std::vector<AnalyticsParameter>& params);
    static std::string Quote(std::string_view text);

private:
    std::string m_path;
    int m_failedWrites = 0;
};

} // namespace game
