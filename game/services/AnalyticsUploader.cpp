/*
 * Moves events from a JSON-lines file to the server in batches, from a worker thread. Run repeats
 * UploadOnce, and each pass loads the cursor, matches its head id against the first line of the
 * current file and of its ".1" predecessor, reads whole lines from the saved offset, turns them
 * into rows and posts them. The cursor is saved after the post succeeds, so a failed batch is read
 * again from the same place. Stop, Clear and Run meet through m_mutex and two condition variables,
 * while m_stop and m_clear are atomic because UploadOnce and the poster look at them without the
 * lock.
 */
#include "game/services/AnalyticsUploader.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <random>
#include <sstream>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

#include "engine/core/Log.h"
#include "game/data/JsonText.h"

namespace game {
namespace {

constexpr std::size_t kReadChunk = 1 << 19; // a batch reads at most this much of the file

// The JSON string token starting at text[pos] ('"'), quotes included; pos moves past it.
std::optional<std::string_view> StringToken(std::string_view text, std::size_t& pos) {
    if (pos >= text.size() || text[pos] != '"') {
        return std::nullopt;
    }
    for (std::size_t i = pos + 1; i < text.size(); ++i) {
        // A backslash takes the next character with it, so in "a\"b" the middle quote does not end
        // the token. Escapes are stepped over, not decoded.
        if (text[i] == '\\') {
            ++i;
        } else if (text[i] == '"') {
            std::string_view token = text.substr(pos, i + 1 - pos);
            pos = i + 1;
            return token;
        }
    }
    return std::nullopt;
}

bool Expect(std::string_view text, std::size_t& pos, char c) {
    if (pos < text.size() && text[pos] == c) {
        ++pos;
        return true;
    }
    return false;
}

// Owns one read-only descriptor. It stays on the file it opened even if the path is renamed
// meanwhile, so the size, head id and bytes a pass sees belong to the same file.
class Fd {
public:
    explicit Fd(const std::string& path) : m_fd(::open(path.c_str(), O_RDONLY | O_CLOEXEC)) {}
    ~Fd() {
        if (m_fd >= 0) {
            ::close(m_fd);
        }
    }
    // A copy would close the same descriptor twice.
    Fd(const Fd&) = delete;
    Fd& operator=(const Fd&) = delete;
    bool ok() const { return m_fd >= 0; }
    // A file that could not be opened counts as empty.
    std::int64_t Size() const {
        struct stat st {};
        return m_fd >= 0 && ::fstat(m_fd, &st) == 0 ? static_cast<std::int64_t>(st.st_size) : 0;
    }
    // pread takes an explicit offset, so HeadId and the batch read do not disturb each other. It
    // may return fewer bytes than asked, hence the loop; at the end of the file or on an error the
    // result is just shorter than count.
    std::string Read(std::int64_t offset, std::size_t count) const {
        std::string out(count, '\0');
        std::size_t got = 0;
        while (got < count) {
            const ssize_t n = ::pread(m_fd, out.data() + got, count - got, static_cast<off_t>(offset) + got);
            if (n <= 0) {
                break;
            }
            got += static_cast<std::size_t>(n);
        }
        out.resize(got);
        return out;
    }
    // The event id of the file's first line; empty when it has none.
    std::string HeadId() const {
        if (!ok()) {
            return {};
        }
        // The first line must end within these 4096 bytes. A line still being written has no
        // newline yet, so the file has no head id for now.
        const std::string first = Read(0, 4096);
        const std::size_t end = first.find('\n');
        if (end == std::string::npos) {
            return {};
        }
        std::string_view line(first.data(), end);
        std::size_t pos = 0;
        if (!Expect(line, pos, '{') || line.substr(pos, 5) != "\"id\":") {
            return {};
        }
        pos += 5;
        // The id is kept as raw text between its quotes, the same form RowFromLine gives eventId.
        auto id = StringToken(line, pos);
        return id ? std::string(id->substr(1, id->size() - 2)) : std::string();
    }

private:
    int m_fd;
};

// "<install>:<run>" and the sequence number of an event id.
std::optional<std::pair<std::string_view, std::int64_t>> SplitId(std::string_view id) {
    // The last colon is the one that counts, since the prefix contains a colon itself: "a:1f:42"
    // splits into "a:1f" and 42.
    const std::size_t colon = id.rfind(':');
    if (colon == std::string_view::npos) {
        return std::nullopt;
    }
    std::int64_t seq = 0;
    for (char c : id.substr(colon + 1)) {
        if (c < '0' || c > '9') {
            return std::nullopt;
        }
        seq = seq * 10 + (c - '0');
    }
    return std::make_pair(id.substr(0, colon), seq);
}

} // namespace

AnalyticsUploader::AnalyticsUploader(std::string eventsPath, Config config, HttpPoster poster)
    : m_path(std::move(eventsPath)), m_cursorPath(m_path + std::string(kCursorSuffix)),
      m_config(std::move(config)), m_poster(std::move(poster)) {}

AnalyticsUploader::~AnalyticsUploader() {
    Stop();
}

void AnalyticsUploader::Start() {
    // A second call while a worker exists does nothing; assigning over a joinable std::thread
    // would end the process.
    if (m_worker.joinable()) {
        return;
    }
    // Reset before the thread exists, so that a Start after a Stop does not see the old run's
    // flags and quit at once.
    m_stop = false;
    m_draining = false;
    m_finished = false;
    m_worker = std::thread([this] { Run(); });
}

void AnalyticsUploader::Stop(double drainSeconds) {
    if (drainSeconds > 0 && m_worker.joinable()) {
        std::unique_lock lock(m_mutex);
        m_draining = true;
        m_wake.notify_all();
        // The wait releases the mutex, which Run needs to see m_draining and to set m_finished. It
        // ends when the worker has finished or the time is up, whichever comes first.
        m_done.wait_for(lock, std::chrono::duration<double>(drainSeconds), [this] { return m_finished; });
    }
    {
        // Set under the mutex so the change cannot fall between the worker's check of its wait
        // condition and its going to sleep, which would lose the wake-up. From here the poster
        // sees cancel as true.
        std::lock_guard lock(m_mutex);
        m_stop = true;
    }
    m_wake.notify_all();
    if (m_worker.joinable()) {
        m_worker.join();
    }
}

void AnalyticsUploader::Clear() {
    {
        std::lock_guard lock(m_mutex);
        // Only a request: the worker carries it out at its next pass, so the cursor file keeps a
        // single writer while the worker runs.
        m_clear = true;
    }
    m_wake.notify_all();
}

double AnalyticsUploader::RetryDelay(int failures, double baseSeconds, double maxSeconds, double jitter) {
    // The first failure waits the base delay. With base 1 and maximum 300, failure 4 gives 8
    // seconds and failure 10 gives 512, cut to 300. The clamp to 30 keeps the power of two bounded
    // however long an outage lasts.
    const int doublings = std::clamp(failures - 1, 0, 30);
    const double delay = std::min(maxSeconds, baseSeconds * std::ldexp(1.0, doublings));
    // Jitter comes after the cap, so the real wait can reach 1.5 times the maximum, 450 seconds
    // for a maximum of 300.
    return delay * std::clamp(jitter, 0.5, 1.5);
}

std::string AnalyticsUploader::InsertUrl(std::string_view url, bool cors) {
    std::string out(url);
    // A url that already has parameters gets its query appended with '&', one without starts it
    // with '?'.
    out += url.find('?') == std::string_view::npos ? '?' : '&';
    if (cors) {
        out += "add_http_cors_header=1&";
    }
    out += "query=INSERT%20INTO%20petpen.events%20FORMAT%20JSONEachRow";
    return out;
}

std::optional<AnalyticsUploader::Row> AnalyticsUploader::RowFromLine(std::string_view line,
                                                                     std::string_view installId) {
    // {"id":…,"ts":…,"sdk":…,"name":…,"params":{…}} as the sink writes it.
    std::size_t pos = 0;
    // This is no general JSON parser: it expects these keys in this order without spaces, as
    // JsonLinesSink::FormatLine writes them. A change to that format has to be made here too, or
    // the lines are skipped.
    if (!Expect(line, pos, '{')) {
        return std::nullopt;
    }
    std::optional<std::string_view> fields[4];
    constexpr std::string_view kKeys[4] = {"\"id\"", "\"ts\"", "\"sdk\"", "\"name\""};
    for (int i = 0; i < 4; ++i) {
        auto key = StringToken(line, pos);
        if (!key || *key != kKeys[i] || !Expect(line, pos, ':')) {
            return std::nullopt;
        }
        fields[i] = StringToken(line, pos);
        if (!fields[i] || !Expect(line, pos, ',')) {
            return std::nullopt;
        }
    }
    auto key = StringToken(line, pos);
    // The shortest valid rest is "{}}", empty params plus the brace that closes the event, hence
    // at least three characters.
    if (!key || *key != "\"params\"" || !Expect(line, pos, ':') || line.size() < pos + 3 ||
        line[pos] != '{' || line.substr(line.size() - 2) != "}}") {
        return std::nullopt;
    }
    // Drops the event's own closing brace: from {"level":3}} this keeps {"level":3}.
    const std::string_view params = line.substr(pos, line.size() - 1 - pos);
    const std::string_view ts = fields[1]->substr(1, fields[1]->size() - 2);
    // Checks only the length and the separators, which is enough for the fixed-position cuts
    // below.
    if (ts.size() < 19 || ts[4] != '-' || ts[7] != '-' || ts[10] != 'T' || ts[13] != ':' || ts[16] != ':') {
        return std::nullopt;
    }
    const std::string_view id = fields[0]->substr(1, fields[0]->size() - 2);
    if (id.empty()) {
        return std::nullopt;
    }
    Row row;
    row.eventId = std::string(id);
    // The full text is kept for the age check in UploadOnce; the row itself carries whole seconds.
    row.timestamp = std::string(ts);
    // The id, sdk and name tokens are copied with their quotes and escapes, so they need no new
    // quoting. The ts column gets characters 0 to 9, a space and characters 11 to 18, which leaves
    // out the 'T' and any fraction. Params are quoted as a whole and travel as one JSON string,
    // not as a nested object.
    row.json = "{\"event_id\":" + std::string(*fields[0]) + ",\"install_id\":" + JsonText::Quote(installId) +
               ",\"ts\":\"" + std::string(ts.substr(0, 10)) + ' ' + std::string(ts.substr(11, 8)) +
               "\",\"sdk\":" + std::string(*fields[2]) + ",\"name\":" + std::string(*fields[3]) +
               ",\"params\":" + JsonText::Quote(params) + "}";
    return row;
}

// A missing cursor file gives the default cursor, whose empty head makes UploadOnce treat it as a
// first run.
AnalyticsUploader::Cursor AnalyticsUploader::LoadCursor() const {
    Cursor cursor;
    std::ifstream in(m_cursorPath);
    std::string line;
    while (std::getline(in, line)) {
        const std::size_t eq = line.find('=');
        if (eq == std::string::npos) {
            continue;
        }
        const std::string key = line.substr(0, eq);
        const std::string value = line.substr(eq + 1);
        if (key == "head") {
            cursor.head = value;
        } else if (key == "offset") {
            // Text that is not a number becomes 0 and a negative number is raised to 0, so reading
            // never starts before the file.
            cursor.offset = std::max<std::int64_t>(0, std::atoll(value.c_str()));
        } else if (key == "last") {
            cursor.last = value;
        }
    }
    return cursor;
}

bool AnalyticsUploader::SaveCursor(const Cursor& cursor) const {
    // Written beside and renamed over, so a kill leaves the old cursor or the new one.
    const std::string temp = m_cursorPath + ".tmp";
    {
        // The inner block closes the stream before the rename. The flush brings a write error,
        // such as a full disk, to light while the old cursor is still in place.
        std::ofstream out(temp, std::ios::trunc);
        out << "head=" << cursor.head << "\noffset=" << cursor.offset << "\nlast=" << cursor.last << "\n";
        out.flush();
        if (!out) {
            return false;
        }
    }
    std::error_code ec;
    std::filesystem::rename(temp, m_cursorPath, ec);
    return !ec;
}

void AnalyticsUploader::CountGap(const Cursor& cursor, std::string_view firstId) {
    auto last = SplitId(cursor.last);
    auto first = SplitId(firstId);
    // Sequence numbers can be compared only within one run. If the last confirmed event was 40 and
    // the first one left is 100, then 41 to 99 are gone, 59 events.
    if (last && first && last->first == first->first) {
        if (first->second > last->second + 1) {
            const std::int64_t lost = first->second - last->second - 1;
            m_dropped += lost;
            engine::Log::Warning("AnalyticsUploader >>> the upload queue was full: " + std::to_string(lost) +
                                 " oldest events were dropped");
        }
    } else if (!cursor.last.empty()) {
        engine::Log::Warning("AnalyticsUploader >>> the upload queue was full: events of an earlier run were "
                             "dropped");
    }
}

AnalyticsUploader::Step AnalyticsUploader::UploadOnce() {
    // Must come before the files are opened and measured, so that what the sink still holds back
    // is part of this pass.
    if (m_config.beforeRead) {
        m_config.beforeRead();
    }
    Cursor cursor = LoadCursor();
    Fd current(m_path);
    // exchange takes the request and resets it in one step, so a Clear arriving later is kept for
    // the next pass. cursor.last stays as it was.
    if (m_clear.exchange(false)) {
        cursor.head = current.HeadId();
        cursor.offset = current.Size();
        SaveCursor(cursor);
        return Step::Idle;
    }
    Fd previous(m_path + ".1");
    const std::string currentHead = current.HeadId();
    const std::string previousHead = previous.HeadId();

    const Fd* source = nullptr;
    std::string sourceHead;
    bool lost = false;
    // The head id tells which file the cursor means, whatever its path is now. After a rotation
    // the same id turns up in the ".1" file and the offset still holds there.
    if (!cursor.head.empty() && cursor.head == currentHead) {
        source = &current;
        sourceHead = currentHead;
    } else if (!cursor.head.empty() && cursor.head == previousHead) {
        if (cursor.offset >= previous.Size()) {
            // The previous file is done: go on at the start of the current one.
            source = &current;
            sourceHead = currentHead;
            cursor.offset = 0;
        } else {
            source = &previous;
            sourceHead = previousHead;
        }
    } else {
        // First run, or both files rotated past the cursor.
        lost = !cursor.head.empty();
        // The previous file holds the older events, so it goes first when it has a readable head.
        source = previous.ok() && !previousHead.empty() ? &previous : &current;
        sourceHead = source == &previous ? previousHead : currentHead;
        cursor.offset = 0;
    }
    if (!source->ok() || sourceHead.empty()) {
        return Step::Idle;
    }
    const std::int64_t size = source->Size();
    if (cursor.offset >= size) {
        if (cursor.head != sourceHead) {
            cursor.head = sourceHead;
            SaveCursor(cursor);
        }
        return Step::Idle;
    }

    // The chunk may end in the middle of a line. That part is not consumed and is read again from
    // its start in the next pass.
    const std::string chunk = source->Read(cursor.offset, kReadChunk);
    std::string body;
    std::size_t consumed = 0;
    int events = 0;
    std::string lastId;
    std::int64_t tooOld = 0;
    while (events < m_config.batchEvents) {
        const std::size_t end = chunk.find('\n', consumed);
        if (end == std::string::npos) {
            break; // a line still being written, or the end of what was read
        }
        const std::string_view line(chunk.data() + consumed, end - consumed);
        // Moved before parsing, so an unreadable line is passed over instead of blocking the
        // queue.
        consumed = end + 1;
        auto row = RowFromLine(line, m_config.installId);
        if (!row) {
            continue;
        }
        // Only the first readable event after the cursor was lost can show the size of the gap.
        if (lost && lastId.empty() && events == 0 && tooOld == 0) {
            CountGap(cursor, row->eventId);
        }
        // Comparing as text works because ISO timestamps of the same layout sort in time order.
        if (!m_config.oldestTimestamp.empty() && row->timestamp < m_config.oldestTimestamp) {
            ++tooOld;
            lastId = row->eventId;
            continue;
        }
        body += row->json;
        body += '\n';
        lastId = row->eventId;
        ++events;
    }
    if (consumed == 0) {
        return Step::Idle;
    }
    if (events > 0) {
        std::string error;
        // m_stop doubles as the cancel flag, so Stop can cut a running request short.
        const long status = m_poster(InsertUrl(m_config.url), body, m_stop, error);
        if (status != 200) {
            const int failures = ++m_failures;
            // Logs tries 1, 10, 100 and so on, so a long outage does not fill the log.
            if (failures == 1 || failures == 10 * std::max(1, m_loggedFailures)) {
                m_loggedFailures = failures;
                engine::Log::Warning("AnalyticsUploader >>> upload failed (" +
                                     (status == 0 ? error : "HTTP " + std::to_string(status)) +
                                     "); the events stay queued, tries: " + std::to_string(failures));
            }
            return Step::Failed;
        }
    }
    // Counted only after the post went through; a failed batch is read again and would count them
    // twice.
    if (tooOld > 0) {
        m_dropped += tooOld;
        engine::Log::Warning("AnalyticsUploader >>> " + std::to_string(tooOld) +
                             " queued events were too old to send and were dropped");
    }
    m_failures = 0;
    m_loggedFailures = 0;
    m_uploaded += events;
    cursor.head = sourceHead;
    // consumed ends just after a newline, so the offset always advances to the start of a line. An
    // offset of 1000 with 300 bytes consumed becomes 1300.
    cursor.offset += static_cast<std::int64_t>(consumed);
    if (!lastId.empty()) {
        cursor.last = lastId;
    }
    if (!SaveCursor(cursor)) {
        engine::Log::Warning("AnalyticsUploader >>> cannot write " + m_cursorPath +
                             "; sent events may be sent again");
    }
    // Also returned when every line was skipped and nothing was posted: the cursor moved, so Run
    // should look for more at once.
    return Step::Sent;
}

void AnalyticsUploader::Run() {
    std::mt19937 random(std::random_device{}());
    // Random jitter keeps many clients from retrying in step after a shared outage.
    std::uniform_real_distribution<double> jitter(0.5, 1.5);
    while (!m_stop) {
        const Step step = UploadOnce();
        {
            std::lock_guard lock(m_mutex);
            if (m_draining && step != Step::Sent) {
                break; // all sent, or the server is away: a quit does not wait for retries
            }
        }
        double wait = m_config.pollSeconds;
        if (step == Step::Sent) {
            wait = 0;
        } else if (step == Step::Failed) {
            wait =
                RetryDelay(m_failures, m_config.retryBaseSeconds, m_config.retryMaxSeconds, jitter(random));
        }
        // Stop, Clear and a drain end the wait early. While draining the condition holds at once,
        // so batches follow each other without a pause.
        std::unique_lock lock(m_mutex);
        m_wake.wait_for(lock, std::chrono::duration<double>(wait),
                        [this] { return m_stop.load() || m_clear.load() || m_draining; });
    }
    // Reached on every way out of the loop, so a draining Stop wakes as soon as the worker is
    // done.
    std::lock_guard lock(m_mutex);
    m_finished = true;
    m_done.notify_all();
}

} // namespace game
