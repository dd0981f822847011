#pragma once
// AppendFile — a file of records, one per line, that only grows at its end: the log and the
// analytics events. The file is private to the user (0600) and close-on-exec, so a child
// process never inherits it. A record always starts on a fresh line, even after a partial line
// that a full disk or a killed process left behind. Once the file reaches its size limit it is
// renamed to "<path>.1" (replacing the previous one) and a new file starts.
#include <cstdint>
#include <string>
#include <string_view>

namespace engine {

class AppendFile {
public:
    static constexpr std::int64_t kDefaultLimitBytes = 1 << 20;

    explicit AppendFile(std::string path, std::int64_t limitBytes = kDefaultLimitBytes);
    ~AppendFile();
    AppendFile(const AppendFile&) = delete;
    AppendFile& operator=(const AppendFile&) = delete;

    // Appends record and a newline (a record holding newlines is written as it is). Returns false
    // when the whole record could not be written; the next one still starts on its own line.
    bool Append(std::string_view record);
    // Whether the file can be opened for appending now.
    bool Open();
    void Close();

    const std::string& path() const { return m_path; }
    // "<path>.1", where the previous file goes.
    std::string PreviousPath() const { return m_path + ".1"; }

private:
    void Rotate();

    std::string m_path;
    std::int64_t m_limitBytes;
    int m_fd = -1;
};

} // namespace engine
