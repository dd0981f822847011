#pragma once
// NotifySendPresenter — shows notifications through the desktop's notification service by
// starting notify-send (libnotify) without a shell. Without notify-send it logs once and skips.
#include <string>
#include <vector>

#include "game/services/INotificationPresenter.h"

namespace game {

class NotifySendPresenter : public INotificationPresenter {
public:
    explicit NotifySendPresenter(std::string program = "notify-send", std::string icon = "")
        : m_program(std::move(program)), m_icon(std::move(icon)) {}

    // The game's icon for notifications, a PNG of the assets ("" when there is none).
    static std::string GameIcon();

    bool Present(const ScheduledNotification& notification) override;

    // The argument vector Present starts (program first).
    std::vector<std::string> Arguments(const ScheduledNotification& notification) const;

private:
    std::string m_program;
    std::string m_icon;
    bool m_missingLogged = false;
};

} // namespace game
