#pragma once
// AppendFile — a file of records, one per line, that only grows at its end: the log and the
// analytics events. The file is private to the user (0600) and close-on-exec, so a child
// process never inherits it. A record always starts on a fresh line, even after a partial line
// that a full disk or a killed process left behind. Once the file reaches its size limit it is
// renamed to "<path>.1" (replacing the previous one) and a new file starts.
//
// The player's progress matters more than these records: when the disk under the file has less
// than the reserve left, records are dropped (the file gives way) so the store keeps room for
// the saves. Writing resumes once the disk has half the reserve again to spare.
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

namespace engine {

class AppendFile {
public:
    static constexpr std::int64_t kDefaultLimitBytes = 1 << 20;
    // A megabyte free takes every save of several sessions of play, journal included (the store
    // cuts its journal back to 256 KiB), so the log and the events leave a megabyte to it.
    static constexpr std::int64_t kDefaultReserveBytes = 1 << 20;

    // A line to write as the file starts giving way (stopping) and as it writes again (not
    // stopping); empty: nothing. The line is written even though the disk is low: it is short and
    // says why the records stop there.
    using Note = std::function<std::string(bool stopping)>;

    explicit AppendFile(std::string path, std::int64_t limitBytes = kDefaultLimitBytes,
                        std::int64_t reserveBytes = kDefaultReserveBytes);
    ~AppendFile();
    AppendFile(const AppendFile&) = delete;
    AppendFile& operator=(const AppendFile&) = delete;

    // Appends record and a newline (a record holding newlines is written as it is). Returns false
    // when the whole record could not be written, or was dropped to leave the disk's last room to
    // the saves; the next one still starts on its own line.
    bool Append(std::string_view record);
    // Whether the file can be opened for appending now.
    bool Open();
    void Close();

    void SetGiveWayNote(Note note) { m_note = std::move(note); }
    // Whether records are being dropped because the disk is nearly full.
    bool GivingWay() const { return m_givingWay; }

    const std::string& path() const { return m_path; }
    // "<path>.1", where the previous file goes.
    std::string PreviousPath() const { return m_path + ".1"; }

private:
    void Rotate();
    // Whether the disk has room for a record of size bytes above the reserve (reads the disk's
    // free space only now and then while it has plenty).
    bool HasRoom(std::size_t size);
    bool Write(std::string_view record, bool freshLine);

    std::string m_path;
    std::int64_t m_limitBytes;
    std::int64_t m_reserveBytes;
    int m_fd = -1;
    Note m_note;
    bool m_givingWay = false;
    std::int64_t m_freeBytes = -1; // at the last reading; -1: not read yet
    std::int64_t m_writtenSinceReading = 0;
};

} // namespace engine
