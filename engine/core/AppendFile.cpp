#include "engine/core/AppendFile.h"

#include "engine/core/FileCalls.h"

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <fcntl.h>
#include <limits>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <unistd.h>

namespace engine {
namespace {

bool WriteAll(int fd, const char* data, std::size_t size) {
    while (size > 0) {
        const ssize_t n = FileCalls::Current().write(fd, data, size);
        if (n < 0) {
            if (errno == EINTR) {
                continue;
            }
            return false;
        }
        data += n;
        size -= static_cast<std::size_t>(n);
    }
    return true;
}

// How much may be written between two readings of the disk's free space while it has plenty:
// asking the disk costs a system call, so not every record does.
constexpr std::int64_t kReadFreeEveryBytes = 64 * 1024;

} // namespace

AppendFile::AppendFile(std::string path, std::int64_t limitBytes, std::int64_t reserveBytes)
    : m_path(std::move(path)), m_limitBytes(limitBytes), m_reserveBytes(reserveBytes) {}

AppendFile::~AppendFile() {
    Close();
}

bool AppendFile::Open() {
    if (m_fd < 0) {
        m_fd = FileCalls::Current().open(m_path.c_str(), O_RDWR | O_APPEND | O_CREAT | O_CLOEXEC | O_NOFOLLOW,
                                         0600);
    }
    return m_fd >= 0;
}

void AppendFile::Close() {
    if (m_fd >= 0) {
        ::close(m_fd);
        m_fd = -1;
    }
    m_freeBytes = -1; // another file, maybe on another disk
}

bool AppendFile::HasRoom(std::size_t size) {
    if (m_reserveBytes <= 0) {
        return true;
    }
    const auto needed = static_cast<std::int64_t>(size);
    // Near the reserve (or giving way) every record asks; with plenty free, every 64 KiB.
    const bool read = m_freeBytes < 0 || m_writtenSinceReading >= kReadFreeEveryBytes ||
                      m_freeBytes - m_writtenSinceReading - needed < m_reserveBytes + kReadFreeEveryBytes;
    if (read) {
        struct statvfs info {};
        if (FileCalls::Current().fstatvfs(m_fd, &info) == 0) {
            const unsigned long long unit = std::max<unsigned long>(info.f_frsize, 1);
            const unsigned long long most = static_cast<unsigned long long>(INT64_MAX) / unit;
            m_freeBytes = static_cast<std::int64_t>(std::min<unsigned long long>(info.f_bavail, most) * unit);
        } else {
            // A disk that cannot say is written to as before: a full one still refuses the write.
            m_freeBytes = std::numeric_limits<std::int64_t>::max() / 2;
        }
        m_writtenSinceReading = 0;
    }
    const std::int64_t left = m_freeBytes - m_writtenSinceReading - needed;
    // Once giving way, writing resumes only with half the reserve again to spare: the store's
    // journal grows and shrinks by a few hundred KiB, which must not make the file stop and start.
    return left >= m_reserveBytes + (m_givingWay ? m_reserveBytes / 2 : 0);
}

bool AppendFile::Write(std::string_view record, bool freshLine) {
    std::string text;
    text.reserve(record.size() + 2);
    if (!freshLine) {
        text += '\n'; // close the partial line left behind; it stays readable as what it was
    }
    text.append(record);
    text += '\n';
    m_writtenSinceReading += static_cast<std::int64_t>(text.size());
    return WriteAll(m_fd, text.data(), text.size());
}

void AppendFile::Rotate() {
    Close();
    // Losing the previous file is the point; losing the current one is not, so on failure the
    // file simply goes on growing.
    std::rename(m_path.c_str(), PreviousPath().c_str());
    Open();
}

bool AppendFile::Append(std::string_view record) {
    if (!Open()) {
        return false;
    }
    struct stat info {};
    if (::fstat(m_fd, &info) != 0) {
        return false;
    }
    if (m_limitBytes > 0 && info.st_size >= m_limitBytes) {
        Rotate();
        if (m_fd < 0 || ::fstat(m_fd, &info) != 0) {
            return false;
        }
    }
    bool freshLine = true;
    if (info.st_size > 0) {
        char last = '\n';
        freshLine = ::pread(m_fd, &last, 1, info.st_size - 1) != 1 || last == '\n';
    }
    if (!HasRoom(record.size() + 2)) {
        if (!m_givingWay) {
            m_givingWay = true;
            if (const std::string note = m_note ? m_note(true) : std::string(); !note.empty()) {
                Write(note, freshLine);
            }
        }
        return false;
    }
    if (m_givingWay) {
        m_givingWay = false;
        if (const std::string note = m_note ? m_note(false) : std::string(); !note.empty()) {
            Write(note, freshLine);
            freshLine = true;
        }
    }
    return Write(record, freshLine);
}

} // namespace engine
