#pragma once
// AnalyticsUploader — sends the events of the JSON-lines file to a ClickHouse HTTP interface
// (INSERT … FORMAT JSONEachRow) from a worker thread of its own; the frame never waits for it.
//
// The queue is the events file itself (and its previous file): what the sink has written is not
// lost to a kill (while the upload runs the sink writes every tenth of a second, see JsonLinesSink). A cursor
// file beside it says how far the server has confirmed; it moves only after an HTTP 200, so a batch cut short
// by a kill or an outage is sent again on the next try or run, and the table's deduplication on event_id
// keeps one row. The queue's bounds are the file's: rotation drops the oldest file, events older than the
// configured age are skipped, and both are counted in Dropped().
#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <thread>

namespace game {

class AnalyticsUploader {
public:
    // Posts body to url; returns the HTTP status (0 when no answer came). Runs on the worker; it
    // should give up soon once cancel turns true.
    using HttpPoster = std::function<long(const std::string& url, const std::string& body,
                                          const std::atomic<bool>& cancel, std::string& error)>;

    struct Config {
        std::string url;       // the server's HTTP interface
        std::string installId; // the install_id column
        int batchEvents = 500;
        std::string oldestTimestamp; // ISO local time: queued events before it are dropped; empty: none
        double pollSeconds = 1.0;
        double retryBaseSeconds = 1.0;
        double retryMaxSeconds = 300.0;
        // Called before each pass reads the file: a sink writing later puts out what waits.
        std::function<void()> beforeRead;
    };

    static constexpr std::string_view kCursorSuffix = ".upload-cursor";

    AnalyticsUploader(std::string eventsPath, Config config, HttpPoster poster);
    ~AnalyticsUploader();
    AnalyticsUploader(const AnalyticsUploader&) = delete;
    AnalyticsUploader& operator=(const AnalyticsUploader&) = delete;

    void Start();
    // Stops the worker. With drainSeconds, it first goes on sending for up to that long while
    // batches go through (a quit sends what it can); an upload still under way is cancelled and its
    // batch stays queued.
    void Stop(double drainSeconds = 0);
    // Forgets every queued event: the worker moves the cursor to the end of the file.
    void Clear();

    enum class Step { Idle, Sent, Failed };
    // One pass of the worker: sends the next batch, if any. Only the worker calls it once started.
    Step UploadOnce();

    std::int64_t Uploaded() const { return m_uploaded.load(); }
    std::int64_t Dropped() const { return m_dropped.load(); }
    int ConsecutiveFailures() const { return m_failures.load(); }

    // The JSONEachRow row of one events-file line; nothing for a line it cannot read (a partial
    // line a kill left, a line from before events had ids).
    struct Row {
        std::string json;
        std::string eventId;
        std::string timestamp;
    };
    static std::optional<Row> RowFromLine(std::string_view line, std::string_view installId);

    // The delay before retry number failures (1, 2, …): doubling from the base up to the maximum,
    // times jitter in [0.5, 1.5).
    static double RetryDelay(int failures, double baseSeconds, double maxSeconds, double jitter);

    // "<url>?query=INSERT INTO petpen.events FORMAT JSONEachRow", escaped. With cors, the server is
    // also asked for the header that lets a page of another origin read its answer.
    static std::string InsertUrl(std::string_view url, bool cors = false);

private:
    struct Cursor {
        std::string head; // first event id of the file being read
        std::int64_t offset = 0;
        std::string last; // the last event id the server confirmed
    };

    void Run();
    Cursor LoadCursor() const;
    bool SaveCursor(const Cursor& cursor) const;
    void CountGap(const Cursor& cursor, std::string_view firstId);

    std::string m_path;
    std::string m_cursorPath;
    Config m_config;
    HttpPoster m_poster;

    std::thread m_worker;
    std::mutex m_mutex;
    std::condition_variable m_wake;
    std::condition_variable m_done;
    bool m_draining = false;
    bool m_finished = false;
    std::atomic<bool> m_stop{false};
    std::atomic<bool> m_clear{false};
    std::atomic<std::int64_t> m_uploaded{0};
    std::atomic<std::int64_t> m_dropped{0};
    std::atomic<int> m_failures{0};
    int m_loggedFailures = 0;
};

} // namespace game
