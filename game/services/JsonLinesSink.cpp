/*
 * Formats analytics events as JSON lines and appends them to a file, either at once or through a
 * background writer. Append builds the line, then writes it directly or adds it to m_pending,
 * which Flush hands to Write in one piece. m_fileMutex covers the file and m_pendingMutex the
 * waiting text; where both are needed, the file's lock is taken first. SetDeferredWrites starts
 * and stops the writer and flushes what is left when it stops.
 */
#include "game/services/JsonLinesSink.h"

#include <chrono>
#include <cstdio>
#include <filesystem>

#include "engine/core/Log.h"
#include "engine/platform/Application.h"
#include "engine/platform/Device.h"
#include "game/data/JsonText.h"

namespace game {

std::string JsonLinesSink::DefaultPath() {
    return (std::filesystem::path(engine::Application::DataDir()) / kFileName).string();
}

std::string JsonLinesSink::Quote(std::string_view text) {
    return JsonText::Quote(text);
}

std::string JsonLinesSink::RunIdPrefix(std::string_view installId) {
    // The wall clock, not the game's (tests pin that): two runs never start in the same microsecond.
    const auto micros = std::chrono::duration_cast<std::chrono::microseconds>(
                            std::chrono::system_clock::now().time_since_epoch())
                            .count();
    // A 64-bit number takes at most 16 hex digits plus the terminator, so 24 bytes are enough.
    char run[24];
    std::snprintf(run, sizeof run, "%llx", static_cast<unsigned long long>(micros));
    return std::string(installId) + ':' + run;
}

std::string JsonLinesSink::FormatLine(std::string_view timestamp, std::string_view sdk, std::string_view name,
                                      const std::vector<AnalyticsParameter>& params) {
    return FormatLine({}, timestamp, sdk, name, params);
}

std::string JsonLinesSink::FormatLine(std::string_view id, std::string_view timestamp, std::string_view sdk,
                                      std::string_view name, const std::vector<AnalyticsParameter>& params) {
    std::string line = "{";
    // Without an id the key is left out entirely, and AnalyticsUploader::RowFromLine then returns
    // nothing for the line.
    if (!id.empty()) {
        line += "\"id\":" + Quote(id) + ',';
    }
    // The key order and the lack of spaces matter: AnalyticsUploader::RowFromLine reads exactly
    // this layout.
    line += "\"ts\":" + Quote(timestamp) + ",\"sdk\":" + Quote(sdk) + ",\"name\":" + Quote(name) +
            ",\"params\":{";
    bool first = true;
    for (const auto& p : params) {
        if (!first) {
            line += ',';
        }
        first = false;
        line += Quote(p.name) + ':';
        if (const auto* text = std::get_if<std::string>(&p.value)) {
            line += Quote(*text);
        } else {
            line += std::to_string(std::get<std::int64_t>(p.value));
        }
    }
    line += "}}";
    return line;
}

JsonLinesSink::~JsonLinesSink() {
    // Joins the writer and puts out the waiting lines; destroying a std::thread that is still
    // joinable would end the process.
    SetDeferredWrites(false);
}

bool JsonLinesSink::CanWrite() {
    std::lock_guard lock(m_fileMutex);
    return m_file->Open();
}

// Call with m_fileMutex held and with text that is not empty and ends in a newline, since the last
// character is cut off.
bool JsonLinesSink::Write(const std::string& lines) {
    // One record of several lines: the file ends each line as it stands and adds the last newline.
    const bool written = m_file->Append(std::string_view(lines).substr(0, lines.size() - 1));
    m_lastWriteFailed = !written;
    if (written) {
        m_givingWaySaid = false;
    } else if (m_file->GivingWay()) {
        // Said once each time the disk runs low; the saves need the room more than events do.
        if (!m_givingWaySaid) {
            m_givingWaySaid = true;
            engine::Log::Warning(
                "JsonLinesSink >>> the disk is nearly full: events are dropped so that saves "
                "keep room (" +
                m_path + ")");
        }
    } else if (m_failedWrites++ == 0) {
        engine::Log::Warning("JsonLinesSink >>> cannot write events to " + m_path + "; they are dropped");
    }
    return written;
}

void JsonLinesSink::Flush() {
    // The file's lock first and for the whole write: two flushes never swap their lines' order.
    std::lock_guard file(m_fileMutex);
    std::string lines;
    {
        // Held only for the swap, so Append does not wait for the disk here.
        std::lock_guard lock(m_pendingMutex);
        lines.swap(m_pending);
    }
    if (!lines.empty()) {
        Write(lines);
    }
}

void JsonLinesSink::SetDeferredWrites(bool on) {
    // Nothing to do when the writer is already in the wanted state.
    if (on == m_writer.joinable()) {
        return;
    }
    if (on) {
        m_stopWriter = false;
        m_writer = std::thread([this] {
            std::unique_lock lock(m_pendingMutex);
            while (!m_stopWriter) {
                // Waking early does no harm: with nothing pending it waits again, otherwise it
                // writes a little sooner.
                m_wake.wait_for(lock, std::chrono::duration<double>(kDeferredSeconds));
                if (m_pending.empty()) {
                    continue;
                }
                // Flush locks m_pendingMutex itself, so keeping it here would deadlock.
                lock.unlock();
                Flush();
                lock.lock();
            }
        });
        return;
    }
    {
        std::lock_guard lock(m_pendingMutex);
        m_stopWriter = true;
    }
    m_wake.notify_all();
    m_writer.join();
    // The writer may leave its loop with lines still pending. After the join this flush puts them
    // out.
    Flush();
}

bool JsonLinesSink::Append(std::string_view sdk, std::string_view name,
                           const std::vector<AnalyticsParameter>& params) {
    // The number rises by one per event within a run, which is what lets the uploader compute how
    // many are missing.
    const std::string id =
        m_idPrefix.empty() ? std::string() : m_idPrefix + ':' + std::to_string(++m_sequence);
    std::string line = FormatLine(id, engine::Device::Now().ToIsoString(), sdk, name, params);
    if (m_listener) {
        // The listener gets the line without its newline, before it is written or queued.
        m_listener(line);
    }
    if (m_writer.joinable()) {
        line += '\n';
        std::lock_guard lock(m_pendingMutex);
        m_pending += line;
        // The line is only queued at this point, so the result speaks of the last finished write,
        // not of this event.
        return !m_lastWriteFailed;
    }
    line += '\n';
    std::lock_guard file(m_fileMutex);
    return Write(line);
}

} // namespace game
