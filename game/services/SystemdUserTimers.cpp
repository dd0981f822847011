/*
 * Turns reminders into timers of the user's systemd by building argument vectors and handing them
 * to m_run, which is Spawn unless the constructor is given another runner. Available() probes the
 * machine once and also fills in m_notifier, the path ScheduleArguments() puts into each timer, so
 * it should be asked before Schedule(). Schedule() and CancelAll() are tied together by
 * UnitPrefix() alone: no list of timers is kept, and so a later run can cancel what an earlier one
 * made. Failures are logged or returned as values.
 */
#include "game/services/SystemdUserTimers.h"

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <thread>

#include "engine/core/Log.h"

extern char** environ;

namespace game {
namespace {

// Longest time Spawn() polls a child before killing it. The calling thread is blocked for that
// time.
constexpr auto kWaitLimit = std::chrono::seconds(5);

// "2027-01-05 09:30:00": systemd's calendar form, read in local time as the game's clock is.
std::string CalendarTime(engine::DateTime time) {
    char text[32];
    std::snprintf(text, sizeof text, "%04d-%02d-%02d %02d:%02d:%02d", time.Year(), time.Month(), time.Day(),
                  time.Hour(), time.Minute(), time.Second());
    return text;
}

} // namespace

SystemdUserTimers::SystemdUserTimers(std::string tag, std::string icon, Runner runner)
    : m_tag(std::move(tag)), m_icon(std::move(icon)), m_run(std::move(runner)) {}

// Hashes the path's bytes as given, so two spellings of one folder ("/data" and "/data/") get
// different tags. Changing the hash would leave timers made under the old tag out of CancelAll()'s
// reach.
std::string SystemdUserTimers::TagFor(const std::string& dataDir) {
    // FNV-1a: the same folder gives the same tag in every run.
    std::uint32_t hash = 2166136261u;
    // unsigned char keeps bytes above 127 from being sign-extended before the xor. The
    // multiplication wraps modulo 2^32; an empty path skips the loop and gives "811c9dc5".
    for (unsigned char c : dataDir) {
        hash = (hash ^ c) * 16777619u;
    }
    // Eight digits and the terminator; %08x pads with zeros, so the tag's length is fixed.
    char text[9];
    std::snprintf(text, sizeof text, "%08x", hash);
    return text;
}

std::string SystemdUserTimers::FindOnPath(const std::string& program) {
    const char* path = std::getenv("PATH");
    if (path == nullptr || program.empty() || program.find('/') != std::string::npos) {
        return "";
    }
    std::string dirs = path;
    std::size_t start = 0;
    // With "/bin:/usr/bin" (13 characters) the first colon is at 4 and start becomes 5; the next
    // search finds none, is capped at 13, and start becomes 14, which ends the loop.
    while (start <= dirs.size()) {
        const std::size_t colon = std::min(dirs.find(':', start), dirs.size());
        const std::string dir = dirs.substr(start, colon - start);
        start = colon + 1;
        if (dir.empty() || dir[0] != '/') {
            continue; // a relative PATH entry would depend on where the game was started
        }
        const std::filesystem::path candidate = std::filesystem::path(dir) / program;
        if (::access(candidate.c_str(), X_OK) == 0) {
            return candidate.string();
        }
    }
    return "";
}

std::optional<int> SystemdUserTimers::Spawn(const std::vector<std::string>& argv) {
    if (argv.empty()) {
        return std::nullopt;
    }
    // posix_spawnp wants writable char pointers, so the strings are copied. raw points into these
    // copies, which must stay unchanged until the call is done.
    std::vector<std::string> arguments = argv;
    std::vector<char*> raw;
    for (std::string& a : arguments) {
        raw.push_back(a.data());
    }
    // The argument array must end with a null pointer.
    raw.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // The child reads nothing and its normal output is dropped; stderr is still the game's own.
    posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
    pid_t pid = 0;
    // The error comes back as the return value, not through errno.
    const int rc = posix_spawnp(&pid, raw[0], &actions, nullptr, raw.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    if (rc != 0) {
        return std::nullopt;
    }
    // A steady clock keeps the limit right when the system time is changed.
    const auto deadline = std::chrono::steady_clock::now() + kWaitLimit;
    int status = 0;
    while (true) {
        // WNOHANG gives 0 while the child still runs, so the loop can check the deadline between
        // short sleeps. An interrupted call is simply tried again.
        const pid_t done = ::waitpid(pid, &status, WNOHANG);
        if (done == pid) {
            break;
        }
        if (done < 0 && errno != EINTR) {
            return std::nullopt;
        }
        // After the kill, the blocking waitpid collects the child so that no zombie process is
        // left.
        if (std::chrono::steady_clock::now() > deadline) {
            ::kill(pid, SIGKILL);
            ::waitpid(pid, &status, 0);
            return std::nullopt;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    // A child ended by a signal has no exit status and counts as a failure, like one that never
    // started.
    return WIFEXITED(status) ? std::optional<int>(WEXITSTATUS(status)) : std::nullopt;
}

// The closing dash ends the tag, so the cancel pattern cannot match a longer tag that begins with
// the same characters.
std::string SystemdUserTimers::UnitPrefix() const {
    return "petpen-reminder-" + m_tag + "-";
}

bool SystemdUserTimers::Available() {
    if (m_available) {
        return *m_available;
    }
    std::string missing;
    m_notifier = FindOnPath("notify-send");
    // Programs are looked up first, and the user manager is contacted only when all are there. A
    // runner that gives no status also differs from 0, so it counts as no manager.
    if (FindOnPath("systemd-run").empty() || FindOnPath("systemctl").empty()) {
        missing = "no systemd-run";
    } else if (m_notifier.empty()) {
        missing = "no notify-send";
    } else if (m_run({"systemctl", "--user", "--quiet", "show-environment"}) != 0) {
        missing = "no user service manager";
    }
    // A negative answer is kept too: a manager that comes up later is not noticed by this object.
    m_available = missing.empty();
    if (*m_available) {
        engine::Log::Info("LocalNotification >>> reminders are timers of the user's service manager");
    } else {
        engine::Log::Info("LocalNotification >>> " + missing +
                          ": reminders are shown only while the game runs (or at its next start)");
    }
    return *m_available;
}

// Only the time, title and text of the notification are used. The first "--" ends systemd-run's
// own options; what follows is the command the timer runs. --collect lets systemd unload the unit
// even if that command failed, and AccuracySec replaces the default leeway of a minute. The
// notifier is given by absolute path, as the service manager's PATH may differ from the game's.
std::vector<std::string> SystemdUserTimers::ScheduleArguments(const ScheduledNotification& notification,
                                                              const std::string& unit) const {
    std::vector<std::string> argv = {"systemd-run",
                                     "--user",
                                     "--quiet",
                                     "--collect",
                                     "--unit=" + unit,
                                     "--description=PetPen reminder",
                                     "--on-calendar=" + CalendarTime(notification.fireTime),
                                     "--timer-property=AccuracySec=1s",
                                     "--",
                                     m_notifier.empty() ? std::string("/usr/bin/notify-send") : m_notifier,
                                     "--app-name=PetPen",
                                     "--urgency=normal"};
    if (!m_icon.empty()) {
        argv.push_back("--icon=" + m_icon);
    }
    // "--" keeps a title that starts with '-' from being read as an option.
    argv.insert(argv.end(), {"--", notification.title, notification.text});
    return argv;
}

// Only the .timer units are named, so a notifier that is already running is not stopped.
std::vector<std::string> SystemdUserTimers::CancelArguments() const {
    // systemctl matches the pattern against its loaded units itself: no shell sees it.
    return {"systemctl", "--user", "--quiet", "stop", UnitPrefix() + "*.timer"};
}

bool SystemdUserTimers::Schedule(const ScheduledNotification& notification) {
    // The fire time and the counter together form the name, so two reminders for the same moment
    // do not clash. The counter moves on even when systemd-run fails.
    const std::string unit =
        UnitPrefix() + std::to_string(notification.fireTime.Ticks()) + "-" + std::to_string(m_count++);
    const std::optional<int> status = m_run(ScheduleArguments(notification, unit));
    // An empty status also compares unequal to 0, so a systemd-run that could not start or timed
    // out is handled here as well.
    if (status != 0) {
        engine::Log::Warning("LocalNotification >>> systemd-run did not make the timer " + unit +
                             "; this reminder stays in the game's own schedule");
        return false;
    }
    return true;
}

void SystemdUserTimers::CancelAll() {
    if (m_run(CancelArguments()) != 0) {
        engine::Log::Warning("LocalNotification >>> systemctl could not stop the reminder timers");
    }
}

} // namespace game
