/*
 * Plain data describing one channel, which notifications refer to by id; fields left unset keep
 * the defaults below, and LocalNotification::GameChannel raises the importance to High.
 */
#pragma once
// NotificationChannel — a channel local notifications are posted on.
#include <string>

namespace game {

struct NotificationChannel {
    enum class Importance { Low, Default, High };
    enum class LockScreenVisibility { Public, Private, Secret };

    std::string id;
    std::string name;
    std::string description;
    Importance importance = Importance::Default;
    bool canBypassDnd = false;
    bool canShowBadge = false;
    bool enableLights = false;
    bool enableVibration = false;
    LockScreenVisibility lockScreenVisibility = LockScreenVisibility::Private;
};

} // namespace game
