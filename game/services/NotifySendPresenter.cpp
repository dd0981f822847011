/*
 * Shows a notification by starting an external program with the title and text as separate
 * arguments, so quotes or dollar signs in them are not interpreted. Arguments builds the list,
 * Present starts the process, and a detached thread waits for its end.
 */
#include "game/services/NotifySendPresenter.h"

#include <spawn.h>
#include <sys/wait.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <optional>
#include <thread>

#include "engine/core/Log.h"
#include "engine/resources/Resources.h"

extern char** environ;

namespace game {

std::vector<std::string> NotifySendPresenter::Arguments(const ScheduledNotification& notification) const {
    std::vector<std::string> argv = {m_program, "--app-name=PetPen", "--urgency=normal"};
    if (!m_icon.empty()) {
        argv.push_back("--icon=" + m_icon);
    }
    // "--" keeps a title that starts with '-' from being read as an option.
    argv.insert(argv.end(), {"--", notification.title, notification.text});
    return argv;
}

std::string NotifySendPresenter::GameIcon() {
    const std::optional<std::string> icon = engine::Resources::Resolve("Icons/petpen");
    return icon ? std::filesystem::absolute(*icon).string() : std::string();
}

// True means the process was started, not that the notification appeared.
bool NotifySendPresenter::Present(const ScheduledNotification& notification) {
    std::vector<std::string> arguments = Arguments(notification);
    std::vector<char*> argv;
    for (auto& a : arguments) {
        // These pointers refer to the strings in arguments, which must stay unchanged until the
        // spawn call returns. The list has to end with a null pointer.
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
        // A signal can interrupt the wait; trying again keeps the ended child from staying behind
        // as a zombie.
        while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) {
        }
    }).detach();
    return true;
}

} // namespace game
