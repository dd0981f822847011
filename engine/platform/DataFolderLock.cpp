#include "engine/platform/DataFolderLock.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <sys/file.h>
#include <sys/stat.h>
#include <system_error>
#include <unistd.h>

namespace engine {

DataFolderLock::DataFolderLock(const std::string& dir)
    : m_path((std::filesystem::path(dir) / kFileName).string()) {
    // The lock comes before anything else is written, so a new folder is made here (private).
    std::error_code ec;
    const std::filesystem::path folder(dir);
    if (!std::filesystem::exists(folder, ec)) {
        if (folder.has_parent_path()) {
            std::filesystem::create_directories(folder.parent_path(), ec);
        }
        ::mkdir(dir.c_str(), 0700);
    }
    bool writable = true;
    m_fd = ::open(m_path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
    if (m_fd < 0 && (errno == EROFS || errno == EACCES)) {
        // A read-only folder may still hold the lock file of a process that writes elsewhere.
        writable = false;
        m_fd = ::open(m_path.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW);
    }
    if (m_fd < 0) {
        m_error = std::strerror(errno);
        m_status = Status::Unlockable;
        return;
    }
    int rc = 0;
    while ((rc = ::flock(m_fd, LOCK_EX | LOCK_NB)) != 0 && errno == EINTR) {
    }
    if (rc != 0) {
        const int error = errno;
        if (error == EWOULDBLOCK) {
            char text[32] = {};
            const ssize_t n = ::pread(m_fd, text, sizeof text - 1, 0);
            m_holder = n > 0 ? std::strtol(text, nullptr, 10) : 0;
            m_status = Status::Busy;
        } else {
            m_error = std::strerror(error);
            m_status = Status::Unlockable;
        }
        ::close(m_fd);
        m_fd = -1;
        return;
    }
    m_status = Status::Held;
    if (writable) {
        // Only for people looking at the folder: the lock itself is the flock.
        const std::string pid = std::to_string(::getpid()) + "\n";
        if (::ftruncate(m_fd, 0) == 0 && ::pwrite(m_fd, pid.data(), pid.size(), 0) < 0) {
            m_error = std::strerror(errno);
        }
    }
}

DataFolderLock::~DataFolderLock() {
    if (m_fd >= 0) {
        ::close(m_fd); // releases the flock
    }
}

} // namespace engine
