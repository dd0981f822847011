/*
 * Starts one child process per notification and leaves a detached thread to collect its exit
 * status, so the caller does not wait for it. A failed start is logged once per presenter.
 */
#include "game/services/NotifySendPresenter.h"

#include <spawn.h>
#include <sys/wait.h>

#include <cerrno>
#include <cstring>
#include <thread>

#include "engine/core/Log.h"

extern char** environ;

namespace game {

std::vector<std::string> NotifySendPresenter::Arguments(const ScheduledNotification& notification) const {
    // "--" keeps a title that starts with '-' from being read as an option.
    return {m_program, "--app-name=PetPen", "--urgency=normal", "--", notification.title, notification.text};
}

bool NotifySendPresenter::Present(const ScheduledNotification& notification) {
    std::vector<std::string> arguments = Arguments(notification);
    std::vector<char*> argv;
    // argv points into these strings, so arguments must stay alive and unchanged until the spawn
    // call returns.
    for (auto& a : arguments) {
        argv.push_back(a.data());
    }
    argv.push_back(nullptr);
    pid_t pid = 0;
    const int rc = posix_spawnp(&pid, m_program.c_str(), nullptr, nullptr, argv.data(), environ);
    // posix_spawnp returns the error number itself, which is why strerror gets rc and not errno.
    if (rc != 0) {
        if (!m_missingLogged) {
            m_missingLogged = true;
            engine::Log::Warning("LocalNotification >>> cannot start " + m_program + " (" +
                                 std::strerror(rc) + "); notifications are only recorded");
        }
        return false;
    }
    // Reap it when it ends, without holding up the frame.
    std::thread([pid] {
        int status = 0;
        while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) {
        }
    }).detach();
    // True means the program was started, not that the notification appeared.
    return true;
}

} // namespace game
