#pragma once
// SystemdUserTimers — reminders that reach a player whose game is closed: each becomes a transient
// timer of the user's service manager (`systemd-run --user --on-calendar=…`) that runs the
// notifier at its time, and cancelling stops every timer of this data folder (`systemctl --user
// stop <prefix>*.timer`). Programs are started with an argument vector, never a shell; the texts
// go to the notifier as arguments of their own.
//
// Without systemd-run, a notifier or a reachable user manager, Available() is false (logged once)
// and the caller keeps today's in-game schedule.
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "game/services/ScheduledNotification.h"

namespace game {

class SystemdUserTimers {
public:
    // Runs a program (argv[0], looked up on PATH) and gives its exit status; nothing when it
    // could not be started or did not end in time.
    using Runner = std::function<std::optional<int>(const std::vector<std::string>& argv)>;

    // tag names this data folder's timers; icon is the notifications' icon (a path or a theme name).
    SystemdUserTimers(std::string tag, std::string icon, Runner runner = Spawn);

    // Whether timers can be made here; asked once, the first answer kept.
    bool Available();
    // One timer for the notification; false when systemd-run refused it.
    bool Schedule(const ScheduledNotification& notification);
    // Stops every timer of this data folder.
    void CancelAll();

    // The argument vectors, for tests and the log.
    std::vector<std::string> ScheduleArguments(const ScheduledNotification& notification,
                                               const std::string& unit) const;
    std::vector<std::string> CancelArguments() const;
    // "petpen-reminder-<tag>-"
    std::string UnitPrefix() const;

    // A tag from a data folder's path: 8 hex digits.
    static std::string TagFor(const std::string& dataDir);
    // The absolute path of a program on PATH, or "".
    static std::string FindOnPath(const std::string& program);
    // Starts argv without a shell and waits for it (at most a few seconds).
    static std::optional<int> Spawn(const std::vector<std::string>& argv);

private:
    std::string m_tag;
    std::string m_icon;
    Runner m_run;
    std::optional<bool> m_available;
    std::string m_notifier;
    int m_count = 0;
};

} // namespace game
