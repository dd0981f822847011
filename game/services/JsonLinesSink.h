#pragma once
// JsonLinesSink — where the local analytics, progression and attribution SDKs put their events:
// one JSON object per line, {"id":…,"ts":"<local ISO time>","sdk":…,"name":…,"params":{…}}, appended and
// written per event so a crash loses nothing. Each event starts on its own line; the file is
// private, close-on-exec and rotated at its size limit (one previous file is kept). A sink that
// cannot write logs that once and goes on; on a nearly full disk it drops events (the saves need
// the room) and says so once each time. The id is "<install id>:<run>:<sequence>", unique per
// event of an install, so an uploaded copy can be told from a resent one; a sink without an id
// prefix writes no id.
//
// With deferred writes (while the upload runs) an event costs the caller no system call: the line
// waits in memory and a writer thread of the sink appends what waits every kDeferredSeconds, so a
// killed process loses at most the events of that last moment.
#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "engine/core/AppendFile.h"
#include "game/services/AnalyticsParameter.h"

namespace game {

class JsonLinesSink {
public:
    static constexpr std::string_view kFileName = "analytics.jsonl";

    static constexpr std::int64_t kLimitBytes = 1 << 20;
    static constexpr double kDeferredSeconds = 0.1;

    explicit JsonLinesSink(std::string path, std::int64_t limitBytes = kLimitBytes)
        : m_path(path), m_file(std::make_unique<engine::AppendFile>(std::move(path), limitBytes)) {}
    ~JsonLinesSink();
    JsonLinesSink(const JsonLinesSink&) = delete;
    JsonLinesSink& operator=(const JsonLinesSink&) = delete;
    // <data dir>/analytics.jsonl
    static std::string DefaultPath();

    // Returns false when the line could not be written (deferred: when the last write failed).
    bool Append(std::string_view sdk, std::string_view name, const std::vector<AnalyticsParameter>& params);
    // On: lines wait in memory for the sink's writer thread. Off writes what waits and stops it.
    void SetDeferredWrites(bool on);
    bool DeferredWrites() const { return m_writer.joinable(); }
    // Writes what waits now (any thread).
    void Flush();
    // Whether the file can be opened for appending now.
    bool CanWrite();

    // Every later event gets the id "<prefix>:<n>", n counting from 1.
    void SetEventIdPrefix(std::string prefix) { m_idPrefix = std::move(prefix); }
    // Called with every line as it is logged (without the newline), whether or not the file took
    // it: where a platform queues the upload itself (the browser). Empty: none.
    void SetLineListener(std::function<void(std::string_view line)> listener) {
        m_listener = std::move(listener);
    }
    // A prefix no other run of this install has: the install id and this run's start.
    static std::string RunIdPrefix(std::string_view installId);

    const std::string& path() const { return m_path; }
    int FailedWrites() const { return m_failedWrites.load(); }

    // The line Append writes, without the newline.
    static std::string FormatLine(std::string_view timestamp, std::string_view sdk, std::string_view name,
                                  const std::vector<AnalyticsParameter>& params);
    // The same with the event id first (none when id is empty).
    static std::string FormatLine(std::string_view id, std::string_view timestamp, std::string_view sdk,
                                  std::string_view name, const std::vector<AnalyticsParameter>& params);
    static std::string Quote(std::string_view text);

private:
    bool Write(const std::string& lines);

    std::string m_path;
    std::unique_ptr<engine::AppendFile> m_file;
    std::mutex m_fileMutex; // the file, between the caller and the writer thread
    std::atomic<int> m_failedWrites{0};
    std::atomic<bool> m_lastWriteFailed{false};
    bool m_givingWaySaid = false; // under m_fileMutex
    std::mutex m_pendingMutex;
    std::string m_pending; // deferred lines, each ending in a newline
    std::condition_variable m_wake;
    bool m_stopWriter = false;
    std::thread m_writer;
    std::string m_idPrefix;
    std::int64_t m_sequence = 0;
    std::function<void(std::string_view)> m_listener;
};

} // namespace game
