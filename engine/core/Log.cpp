/*
 * Sends a line to stderr if its level passes, to the log file if one is open, and to the
 * registered listeners. One process-wide state holds the console level, the file and the
 * listeners, and the Log calls here lock its mutex before touching it. LogCapture sits on top as a
 * listener that keeps the text of lines, without their level, from its construction to its
 * destruction.
 */
#include "engine/core/Log.h"

#include "engine/core/AppendFile.h"

#include <cstdio>
#include <ctime>
#include <memory>
#include <mutex>
#include <utility>
#include <vector>

namespace engine {
namespace {

struct LogState {
    std::mutex mutex; // the analytics dependency check may log from a worker thread
    LogLevel consoleLevel = LogLevel::Info;
    std::unique_ptr<AppendFile> file;
    int nextToken = 1;
    std::vector<std::pair<int, Log::Listener>> listeners;
};

// Built on first use, so code that logs during static initialisation finds it ready.
LogState& State() {
    static LogState state;
    return state;
}

const char* LevelName(LogLevel level) {
    switch (level) {
    case LogLevel::Debug:
        return "debug";
    case LogLevel::Info:
        return "info";
    case LogLevel::Warning:
        return "warning";
    case LogLevel::Error:
        return "error";
    case LogLevel::Off:
        break;
    }
    return "?";
}

std::string FileLine(LogLevel level, std::string_view message) {
    std::time_t now = std::time(nullptr);
    std::tm tm{};
    localtime_r(&now, &tm);
    char stamp[32];
    std::strftime(stamp, sizeof stamp, "%Y-%m-%d %H:%M:%S", &tm);
    std::string line = std::string(stamp) + " [" + LevelName(level) + "] ";
    line.append(message);
    return line;
}

// Said in the file (and on stderr) when the log gives way to the saves on a nearly full disk.
std::string GiveWayNote(bool stopping) {
    // Printed straight to stderr: Open and Append run with the log's mutex held, and that mutex is
    // not recursive, so nothing here may go through Log::Write.
    const std::string message =
        stopping ? "Log >>> the disk is nearly full: the log stops here so that saves keep room"
                 : "Log >>> the disk has room again: the log goes on (lines in between were dropped)";
    std::fprintf(stderr, "[warning] %s\n", message.c_str());
    return FileLine(LogLevel::Warning, message);
}

} // namespace

void Log::Write(LogLevel level, std::string_view message) {
    LogState& s = State();
    std::vector<Listener> listeners;
    {
        std::lock_guard lock(s.mutex);
        // Relies on the order of the enum: at Warning, Info is skipped and Error passes; at Off,
        // even Error falls below the threshold.
        if (level >= s.consoleLevel) {
            std::fprintf(stderr, "[%s] %.*s\n", LevelName(level), static_cast<int>(message.size()),
                         message.data());
        }
        if (s.file != nullptr) {
            s.file->Append(FileLine(level, message));
        }
        // Copied so that the calls below run unlocked: a listener may then log, or add and remove
        // listeners, without deadlocking on the mutex.
        listeners.reserve(s.listeners.size());
        for (auto& entry : s.listeners) {
            listeners.push_back(entry.second);
        }
    }
    std::string text(message);
    for (auto& listener : listeners) {
        listener(level, text);
    }
}

void Log::SetConsoleLevel(LogLevel level) {
    std::lock_guard lock(State().mutex);
    State().consoleLevel = level;
}

bool Log::SetFile(const std::string& path, std::int64_t limitBytes, std::int64_t reserveBytes) {
    LogState& s = State();
    std::lock_guard lock(s.mutex);
    // The old file is let go before the new one opens, so when opening fails no file is set and
    // lines reach only stderr and the listeners.
    s.file.reset();
    if (path.empty()) {
        return true;
    }
    s.file = std::make_unique<AppendFile>(path, limitBytes, reserveBytes);
    s.file->SetGiveWayNote(&GiveWayNote);
    if (!s.file->Open()) {
        s.file.reset();
        return false;
    }
    return true;
}

int Log::AddListener(Listener listener) {
    LogState& s = State();
    std::lock_guard lock(s.mutex);
    int token = s.nextToken++;
    s.listeners.emplace_back(token, std::move(listener));
    return token;
}

void Log::RemoveListener(int token) {
    LogState& s = State();
    std::lock_guard lock(s.mutex);
    // A token that matches no entry removes nothing.
    std::erase_if(s.listeners, [token](const auto& entry) { return entry.first == token; });
}

LogCapture::LogCapture()
    : m_token(Log::AddListener([this](LogLevel, const std::string& line) { m_lines.push_back(line); })) {}

LogCapture::~LogCapture() {
    Log::RemoveListener(m_token);
}

bool LogCapture::Contains(std::string_view fragment) const {
    return Count(fragment) > 0;
}

int LogCapture::Count(std::string_view fragment) const {
    int n = 0;
    for (const auto& line : m_lines) {
        // Counts lines, not occurrences: a line holding the fragment twice adds one.
        if (line.find(fragment) != std::string::npos) {
            ++n;
        }
    }
    return n;
}

} // namespace engine
