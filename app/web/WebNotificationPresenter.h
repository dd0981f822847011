#pragma once
// WebNotificationPresenter — shows a due reminder as a browser notification when the player has
// allowed this page's notifications; otherwise the reminder is only logged.
#include "game/services/INotificationPresenter.h"

namespace app {

class WebNotificationPresenter : public game::INotificationPresenter {
public:
    bool Present(const game::ScheduledNotification& notification) override;
};

} // namespace app
