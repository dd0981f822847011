#include "engine/core/AtomicFile.h"

#include "engine/core/FileCalls.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <unistd.h>

namespace engine {
namespace {

constexpr int kAttempts = 2;

bool WriteOnce(const std::string& path, std::string_view text, AtomicFile::Mode mode, std::string& error,
               bool* existed) {
    const FileCalls& calls = FileCalls::Current();
    const std::string temp = path + ".tmp-" + std::to_string(::getpid());
    const int fd = calls.open(temp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC | O_NOFOLLOW, 0600);
    if (fd < 0) {
        error = std::strerror(errno);
        return false;
    }
    bool ok = AtomicFile::WriteAll(fd, text) && calls.fsync(fd) == 0;
    if (!ok) {
        error = std::strerror(errno);
    }
    if (calls.close(fd) != 0 && ok) {
        error = std::strerror(errno);
        ok = false;
    }
    if (ok) {
        if (mode == AtomicFile::Mode::Replace) {
            ok = calls.rename(temp.c_str(), path.c_str()) == 0;
        } else if (calls.link(temp.c_str(), path.c_str()) == 0) {
            ok = true;
        } else if (errno == EEXIST) {
            if (existed != nullptr) {
                *existed = true;
            }
            error = "it exists already";
            ok = false;
        } else if (errno == EMLINK || errno == EPERM || errno == ENOSYS || errno == EOPNOTSUPP) {
            // No hard links on this file system (FAT, the browser's): a rename is still atomic,
            // only the race with another process making its own file at this moment is lost.
            ok = calls.rename(temp.c_str(), path.c_str()) == 0;
        } else {
            ok = false;
        }
        if (!ok && error.empty()) {
            error = std::strerror(errno);
        }
    }
    // After a rename the temporary name is gone; after a link or a failure it goes now.
    if (mode == AtomicFile::Mode::CreateIfNone || !ok) {
        const int saved = errno;
        calls.unlink(temp.c_str());
        errno = saved;
    }
    if (ok && !AtomicFile::SyncFolderOf(path)) {
        error = std::string("its folder cannot be synced: ") + std::strerror(errno);
        ok = false;
    }
    return ok;
}

} // namespace

bool AtomicFile::WriteAll(int fd, std::string_view text) {
    const FileCalls& calls = FileCalls::Current();
    while (!text.empty()) {
        const ssize_t n = calls.write(fd, text.data(), text.size());
        if (n < 0) {
            if (errno == EINTR) {
                continue;
            }
            return false;
        }
        if (n == 0) {
            errno = EIO;
            return false;
        }
        text.remove_prefix(static_cast<std::size_t>(n));
    }
    return true;
}

bool AtomicFile::SyncFolderOf(const std::string& path) {
#ifdef __EMSCRIPTEN__
    // The browser's data folder lives in memory and reaches IndexedDB whole (FS.syncfs).
    (void)path;
    return true;
#else
    const FileCalls& calls = FileCalls::Current();
    std::filesystem::path folder = std::filesystem::path(path).parent_path();
    if (folder.empty()) {
        folder = ".";
    }
    const int fd = calls.open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC, 0);
    if (fd < 0) {
        return false;
    }
    // Some file systems cannot sync a folder (EINVAL): their renames are as durable as they get.
    const bool ok = calls.fsync(fd) == 0 || errno == EINVAL;
    const int saved = errno;
    calls.close(fd);
    errno = saved;
    return ok;
#endif
}

bool AtomicFile::Write(const std::string& path, std::string_view text, Mode mode, std::string& error,
                       bool* existed) {
    for (int attempt = 0; attempt < kAttempts; ++attempt) {
        error.clear();
        if (WriteOnce(path, text, mode, error, existed)) {
            return true;
        }
        if (existed != nullptr && *existed) {
            return false;
        }
    }
    return false;
}

} // namespace engine
