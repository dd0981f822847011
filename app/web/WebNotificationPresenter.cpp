/*
 * Hands a due reminder to the browser and returns true only if the browser accepted it.
 */
#include "app/web/WebNotificationPresenter.h"

#include "engine/backend/web/BrowserServices.h"
#include "engine/core/Log.h"

namespace app {

bool WebNotificationPresenter::Present(const game::ScheduledNotification& notification) {
    // Missing permission is an expected state and logs as info; a refusal despite permission logs
    // as a warning.
    if (!engine::BrowserServices::NotificationsPermitted()) {
        engine::Log::Info("LocalNotification >>> due, not shown (this page may not show notifications): " +
                          notification.title);
        return false;
    }
    if (!engine::BrowserServices::ShowNotification(notification.title, notification.text)) {
        engine::Log::Warning("LocalNotification >>> the browser refused to show: " + notification.title);
        return false;
    }
    return true;
}

} // namespace app
