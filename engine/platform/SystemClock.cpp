#include "engine/platform/SystemClock.h"

#include <algorithm>
#include <ctime>

namespace engine {

DateTime SystemClock::Now() const {
    timespec ts{};
    clock_gettime(CLOCK_REALTIME, &ts);
    std::tm tm{};
    localtime_r(&ts.tv_sec, &tm);
    // tm_sec can be 60 during a leap second.
    return DateTime::FromParts(tm.tm_year + 1900, tm.tm_mon + 1, tm.tm_mday, tm.tm_hour, tm.tm_min,
                               std::min(tm.tm_sec, 59))
        .AddTicks(ts.tv_nsec / 100);
}

} // namespace engine
