#pragma once
// LocalNotificationPlatform — local notifications on the desktop: the schedule is kept in a file
// of the data folder (so it outlives the run), and a notification that has come due while the
// game runs, or came due before it started, is handed to the presenter once and dropped from the
// schedule. Without a presenter due notifications are only recorded. The game schedules a few
// reminders at a time, so a schedule longer than kMaxScheduled is a damaged or tampered file:
// the extra entries are logged and dropped.
#include <memory>
#include <string>
#include <vector>

#include "game/services/INotificationPlatform.h"
#include "game/services/INotificationPresenter.h"
#include "game/services/SystemdUserTimers.h"

namespace game {

class LocalNotificationPlatform : public INotificationPlatform {
public:
    static constexpr const char* kFileName = "notifications.tsv";
    static constexpr std::size_t kMaxScheduled = 64;

    // Reads the schedule in path; a missing file is an empty schedule.
    explicit LocalNotificationPlatform(std::string path,
                                       std::unique_ptr<INotificationPresenter> presenter = nullptr);
    // <data dir>/notifications.tsv
    static std::string DefaultPath();

    void RegisterChannel(const NotificationChannel& channel) override;
    void Send(const ScheduledNotification& notification) override;
    void CancelAll() override;
    int DeliverDue(engine::DateTime now) override;

    void SetPresenter(std::unique_ptr<INotificationPresenter> presenter) {
        m_presenter = std::move(presenter);
    }
    // Reminders then go to the user's service manager where it has one (and reach a closed
    // game); cancelling stops those timers too. Without one the schedule stays the game's own.
    void SetTimers(std::unique_ptr<SystemdUserTimers> timers) { m_timers = std::move(timers); }

    const std::vector<ScheduledNotification>& Scheduled() const { return m_scheduled; }
    // Due notifications handed on (or recorded) during this run, in order.
    const std::vector<ScheduledNotification>& Delivered() const { return m_delivered; }
    const std::vector<NotificationChannel>& Channels() const { return m_channels; }
    const std::string& path() const { return m_path; }

private:
    void Load();
    bool Save() const;

    std::string m_path;
    std::unique_ptr<INotificationPresenter> m_presenter;
    std::unique_ptr<SystemdUserTimers> m_timers;
    std::vector<ScheduledNotification> m_scheduled;
    std::vector<ScheduledNotification> m_delivered;
    std::vector<NotificationChannel> m_channels;
};

} // namespace game
