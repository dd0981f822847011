#pragma once
// INotificationPresenter — puts a due notification on the desktop.
#include "game/services/ScheduledNotification.h"

namespace game {

class INotificationPresenter {
public:
    virtual ~INotificationPresenter() = default;
    // Returns false when it could not be shown.
    virtual bool Present(const ScheduledNotification& notification) = 0;
};

} // namespace game
