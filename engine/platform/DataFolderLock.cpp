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
namespace {

// 0 when taken, else the errno of the failure.
int TryLock(int fd) {
    int rc = 0;
    while ((rc = ::flock(fd, LOCK_EX | LOCK_NB)) != 0 && errno == EINTR) {
    }
    return rc == 0 ? 0 : errno;
}

} // namespace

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
    // The lock is on the folder itself, so nothing sitting at petpen.lock (a link, a folder,
    // a file we may not write) can keep it from being taken. Read-only folders lock as well.
    m_folderFd = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (m_folderFd < 0) {
        m_error = std::strerror(errno);
        m_status = Status::Unlockable;
        return;
    }
    const int folderError = TryLock(m_folderFd);

    // petpen.lock names the holder for people looking at the folder (and for the second game's
    // message). Only a plain file is used, never followed through a link; an older build also
    // locks it, so it is locked too.
    bool writable = true;
    m_fd = ::open(m_path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK, 0600);
    if (m_fd < 0 && (errno == EROFS || errno == EACCES)) {
        writable = false;
        m_fd = ::open(m_path.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK);
    }
    struct stat info {};
    if (m_fd >= 0 && (::fstat(m_fd, &info) != 0 || !S_ISREG(info.st_mode))) {
        ::close(m_fd);
        m_fd = -1;
    }
    const int fileError = m_fd >= 0 ? TryLock(m_fd) : 0;

    if (folderError == EWOULDBLOCK || fileError == EWOULDBLOCK) {
        if (m_fd >= 0) {
            char text[32] = {};
            const ssize_t n = ::pread(m_fd, text, sizeof text - 1, 0);
            m_holder = n > 0 ? std::strtol(text, nullptr, 10) : 0;
        }
        m_status = Status::Busy;
        Release();
        return;
    }
    if (folderError != 0) {
        m_error = std::strerror(folderError);
        m_status = Status::Unlockable;
        Release();
        return;
    }
    m_status = Status::Held;
    if (m_fd >= 0 && writable) {
        const std::string pid = std::to_string(::getpid()) + "\n";
        if (::ftruncate(m_fd, 0) == 0 && ::pwrite(m_fd, pid.data(), pid.size(), 0) < 0) {
            m_error = std::strerror(errno);
        }
    }
}

void DataFolderLock::Release() {
    for (int* fd : {&m_fd, &m_folderFd}) {
        if (*fd >= 0) {
            ::close(*fd); // releases its flock
            *fd = -1;
        }
    }
}

DataFolderLock::~DataFolderLock() {
    Release();
}

} // namespace engine
