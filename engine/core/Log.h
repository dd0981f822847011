#pragma once
// Log — levelled log lines to stderr and, once a data folder is known, to <data dir>/petpen.log.
// Listeners see every line (tests use them to check that a message was logged).
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/AppendFile.h"

namespace engine {

// Off is for SetConsoleLevel only: nothing is printed (a tool that reports every line itself).
enum class LogLevel { Debug, Info, Warning, Error, Off };

class Log {
public:
    using Listener = std::function<void(LogLevel, const std::string&)>;

    static void Debug(std::string_view message) { Write(LogLevel::Debug, message); }
    static void Info(std::string_view message) { Write(LogLevel::Info, message); }
    static void Warning(std::string_view message) { Write(LogLevel::Warning, message); }
    static void Error(std::string_view message) { Write(LogLevel::Error, message); }
    static void Write(LogLevel level, std::string_view message);

    // Lines below this level are not printed to stderr (they still reach the file and listeners).
    static void SetConsoleLevel(LogLevel level);
    // Opens (appends to) the log file; an empty path closes it. Returns false if it cannot be
    // opened. At limitBytes the file is renamed to "<path>.1" and a new one starts. With less
    // than reserveBytes free on its disk the file takes no lines (saves come first) and says so.
    static bool SetFile(const std::string& path, std::int64_t limitBytes = kFileLimitBytes,
                        std::int64_t reserveBytes = AppendFile::kDefaultReserveBytes);
    static constexpr std::int64_t kFileLimitBytes = 1 << 20;

    // Returns a token for RemoveListener.
    static int AddListener(Listener listener);
    static void RemoveListener(int token);
};

// Collects log lines while alive; for tests.
class LogCapture {
public:
    LogCapture();
    ~LogCapture();
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    const std::vector<std::string>& Lines() const { return m_lines; }
    bool Contains(std::string_view fragment) const;
    int Count(std::string_view fragment) const;
    void Clear() { m_lines.clear(); }

private:
    int m_token;
    std::vector<std::string> m_lines;
};

} // namespace engine
