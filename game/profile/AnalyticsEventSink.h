#pragma once
// AnalyticsEventSink — where the profile's analytics events go. The analytics controller
// implements it on its component; the profile finds that component in the world when it logs.
// Without one, events are only written to the log and are not sent anywhere.
#include <string>

namespace game {

class AnalyticsEventSink {
public:
    virtual ~AnalyticsEventSink() = default;
    // One event: its name, the device's install id (item-identifier parameter) and the player's
    // level (level parameter).
    virtual void LogEvent(const std::string& name, const std::string& itemId, int level) = 0;
};

} // namespace game
