#pragma once
// ScheduledNotification — one local notification and when it appears.
#include <string>

#include "engine/core/Color.h"
#include "engine/platform/DateTime.h"

namespace game {

struct ScheduledNotification {
    std::string title;
    std::string text;
    std::string smallIcon;
    std::string largeIcon;
    bool bigTextStyle = false;
    engine::Color color;
    engine::DateTime fireTime;
    std::string channelId;
};

} // namespace game
