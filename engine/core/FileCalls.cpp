/*
 * Routes file system calls through one process-wide table pointer: Use() swaps it, and callers see
 * the change at their next Current().
 */
#include "engine/core/FileCalls.h"

#include <cstdio>
#include <fcntl.h>
#include <unistd.h>

namespace engine {
namespace {

// A function-local static, so it is ready even during another file's static initialisation; null
// means no table is installed.
const FileCalls*& Installed() {
    static const FileCalls* calls = nullptr;
    return calls;
}

} // namespace

const FileCalls& FileCalls::System() {
    // Filled by position, so the entries must keep the field order of FileCalls; lambdas without
    // captures convert to its plain function pointers.
    static const FileCalls calls{
        [](const char* path, int flags, mode_t mode) { return ::open(path, flags, mode); },
        [](int fd, const void* data, size_t size) { return ::write(fd, data, size); },
        [](int fd) { return ::fsync(fd); },
        [](int fd) { return ::close(fd); },
        [](const char* from, const char* to) { return std::rename(from, to); },
        [](const char* from, const char* to) { return ::link(from, to); },
        [](const char* path) { return ::unlink(path); },
        [](int fd, struct statvfs* info) { return ::fstatvfs(fd, info); },
    };
    return calls;
}

const FileCalls& FileCalls::Current() {
    const FileCalls* calls = Installed();
    return calls != nullptr ? *calls : System();
}

void FileCalls::Use(const FileCalls* calls) {
    Installed() = calls;
}

} // namespace engine
