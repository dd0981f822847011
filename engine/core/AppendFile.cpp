#include "engine/core/AppendFile.h"

#include "engine/core/FileCalls.h"

#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <sys/stat.h>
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

} // namespace

AppendFile::AppendFile(std::string path, std::int64_t limitBytes)
    : m_path(std::move(path)), m_limitBytes(limitBytes) {}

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
    std::string text;
    text.reserve(record.size() + 2);
    if (!freshLine) {
        text += '\n'; // close the partial line left behind; it stays readable as what it was
    }
    text.append(record);
    text += '\n';
    return WriteAll(m_fd, text.data(), text.size());
}

} // namespace engine
