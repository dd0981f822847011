#pragma once
// INotificationPlatform — the platform's local-notifications API.
#include "engine/platform/DateTime.h"
#include "game/services/NotificationChannel.h"
#include "game/services/ScheduledNotification.h"

namespace game {

class INotificationPlatform {
public:
    virtual ~INotificationPlatform() = default;
    virtual void RegisterChannel(const NotificationChannel& channel) = 0;
    virtual void Send(const ScheduledNotification& notification) = 0;
    // Cancels every scheduled notification of the app and removes its shown ones.
    virtual void CancelAll() = 0;
    // Platforms whose system shows due notifications by itself do nothing here; others show
    // what is due at now. Returns how many were shown.
    virtual int DeliverDue(engine::DateTime /*now*/) { return 0; }
};

} // namespace game
