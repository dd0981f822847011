/*
 * Finds helper programs on PATH and runs them with posix_spawn, collecting what they print. Run
 * builds the argument vector, connects the child's standard output to a pipe and passes the read
 * end to ReadAndWait, which drains it, closes it and reaps the child. Output must be drained
 * before the wait, since a child blocked on a full pipe would not exit.
 */
#include "engine/backend/sdl/DesktopTool.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <filesystem>

extern char** environ;

namespace engine {
namespace {

constexpr std::size_t kMaxToolOutput = 64 * 1024;

std::string FindOnPath(const std::string& name) {
    const char* path = std::getenv("PATH");
    if (path == nullptr) {
        return "";
    }
    const std::string dirs = path;
    std::size_t start = 0;
    // The "<=" and the min handle the last entry, which has no colon after it: "/usr/bin:/bin" (13
    // characters) gives "/usr/bin", then "/bin" from 9, and ends with start at 14.
    while (start <= dirs.size()) {
        const std::size_t colon = std::min(dirs.find(':', start), dirs.size());
        const std::string dir = dirs.substr(start, colon - start);
        start = colon + 1;
        // Empty and relative entries depend on the current directory; skipping them keeps the
        // result absolute.
        if (!dir.empty() && dir[0] == '/') {
            const std::string candidate = (std::filesystem::path(dir) / name).string();
            if (::access(candidate.c_str(), X_OK) == 0) {
                return candidate;
            }
        }
    }
    return "";
}

// Runs argv, returns its exit status (or -1) and its standard output.
int RunTool(std::vector<std::string> args, std::string& output) {
    // These pointers lead into args, which must stay unchanged until the spawn returns.
    std::vector<char*> argv;
    for (std::string& a : args) {
        argv.push_back(a.data());
    }
    argv.push_back(nullptr);
    int out[2];
    // Close-on-exec keeps the pipe's own descriptors out of started programs; the dup2 copy on
    // descriptor 1 does not carry the flag.
    if (::pipe2(out, O_CLOEXEC) != 0) {
        return -1;
    }
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_adddup2(&actions, out[1], 1);
    pid_t pid = 0;
    const int rc = posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    ::close(out[1]);
    // The parent's write end is closed by now, or the read would never see the end of the output.
    if (rc != 0) {
        ::close(out[0]);
        return -1;
    }
    const int status = DesktopTool::ReadAndWait(out[0], pid, output);
    // A tool ended by a signal has no exit status and gives -1, like one that did not start.
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

} // namespace

int DesktopTool::ReadAndWait(int fd, pid_t pid, std::string& output) {
    char buffer[4096];
    for (;;) {
        const ssize_t n = ::read(fd, buffer, sizeof buffer);
        if (n > 0) {
            // Past the limit the loop goes on reading but drops the bytes, so the tool can finish
            // writing.
            if (output.size() < kMaxToolOutput) {
                output.append(buffer, static_cast<std::size_t>(n));
            }
        } else if (n == 0 || errno != EINTR) {
            break;
        }
    }
    ::close(fd);
    int status = 0;
    while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) {
    }
    return status;
}

std::string DesktopTool::Find(const std::string& name) {
    return FindOnPath(name);
}

int DesktopTool::Run(std::vector<std::string> args, std::string& output) {
    return RunTool(std::move(args), output);
}

std::string DesktopTool::Dialog(std::string& path) {
    // The order is the preference: kdialog is looked for only when zenity is not found. path ends
    // up empty when neither is.
    for (const char* tool : {"zenity", "kdialog"}) {
        path = FindOnPath(tool);
        if (!path.empty()) {
            return tool;
        }
    }
    return "";
}

} // namespace engine
