#pragma once
// DataFolderLock — one process per data folder. Holds an exclusive flock on the folder itself
// (and on <dir>/petpen.lock, which names the holder, when that is a plain file) for as long as it
// lives; the kernel drops it when the process ends, however it ends, so a crash never leaves a
// stale lock, and nothing put at petpen.lock (a link, a folder) lets a second game in. The
// descriptors are close-on-exec: a child process (xdg-open, notify-send) never inherits the lock.
#include <string>

namespace engine {

class DataFolderLock {
public:
    enum class Status {
        Held,      // this process has the folder to itself
        Busy,      // another process holds it
        Unlockable // the folder cannot be opened (not a folder, no access) or locked (no flock there)
    };

    static constexpr const char* kFileName = "petpen.lock";

    // Tries once, without waiting. A missing folder is created (0700) first.
    explicit DataFolderLock(const std::string& dir);
    ~DataFolderLock();
    DataFolderLock(const DataFolderLock&) = delete;
    DataFolderLock& operator=(const DataFolderLock&) = delete;

    Status status() const { return m_status; }
    // The process id the holder wrote into the lock file (Busy), or 0 when unknown.
    long holder() const { return m_holder; }
    // Why the lock could not be made (Unlockable), for the log.
    const std::string& error() const { return m_error; }
    const std::string& path() const { return m_path; }

private:
    void Release();

    std::string m_path;
    int m_folderFd = -1;
    int m_fd = -1;
    Status m_status = Status::Unlockable;
    long m_holder = 0;
    std::string m_error;
};

} // namespace engine
