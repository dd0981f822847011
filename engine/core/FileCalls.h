#pragma once
// FileCalls — the system calls through which the game writes its own files (the log, analytics,
// the install id, the reminder schedule). The game uses the system's; a test puts its own in to
// fail a call the way a disk does, or to keep track of what a power cut would leave.
#include <sys/statvfs.h>
#include <sys/types.h>

namespace engine {

struct FileCalls {
    int (*open)(const char* path, int flags, mode_t mode);
    ssize_t (*write)(int fd, const void* data, size_t size);
    int (*fsync)(int fd);
    int (*close)(int fd);
    int (*rename)(const char* from, const char* to);
    int (*link)(const char* from, const char* to);
    int (*unlink)(const char* path);
    // How much room the disk under an open file has left (a test: a nearly full disk).
    int (*fstatvfs)(int fd, struct statvfs* info);

    static const FileCalls& System();
    static const FileCalls& Current();
    // nullptr: the system's again. The table must outlive its use; main thread only.
    static void Use(const FileCalls* calls);
};

} // namespace engine
