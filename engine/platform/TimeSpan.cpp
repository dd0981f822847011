/*
 * Scales durations given as doubles into whole ticks. The factories and both scaling operators go
 * through FromUnits, so rounding and range limits are settled in one place.
 */
#include "engine/platform/TimeSpan.h"

#include <cmath>

namespace engine {

TimeSpan TimeSpan::FromUnits(double value, std::int64_t unitTicks) {
    const double ticks = std::round(value * static_cast<double>(unitTicks));
    // Tested first, because NaN fails both range checks below and casting it to an integer is
    // undefined.
    if (std::isnan(ticks)) {
        return TimeSpan();
    }
    // 2^63 is exactly representable; anything at or past it saturates.
    if (ticks >= 9223372036854775808.0) {
        return TimeSpan(INT64_MAX);
    }
    if (ticks <= -9223372036854775808.0) {
        return TimeSpan(INT64_MIN);
    }
    return TimeSpan(static_cast<std::int64_t>(ticks));
}

TimeSpan TimeSpan::FromMilliseconds(double milliseconds) {
    return FromUnits(milliseconds, kTicksPerMillisecond);
}
TimeSpan TimeSpan::FromSeconds(double seconds) {
    return FromUnits(seconds, kTicksPerSecond);
}
TimeSpan TimeSpan::FromMinutes(double minutes) {
    return FromUnits(minutes, kTicksPerMinute);
}
TimeSpan TimeSpan::FromHours(double hours) {
    return FromUnits(hours, kTicksPerHour);
}
TimeSpan TimeSpan::FromDays(double days) {
    return FromUnits(days, kTicksPerDay);
}

// The value is already in ticks, hence a unit of 1: 3 ticks * 0.5 = 1.5, rounded to 2.
TimeSpan TimeSpan::operator*(double factor) const {
    return FromUnits(static_cast<double>(m_ticks) * factor, 1);
}

// A zero divisor gives infinity, which saturates by sign; 0 / 0 is NaN and gives zero.
TimeSpan TimeSpan::operator/(double divisor) const {
    return FromUnits(static_cast<double>(m_ticks) / divisor, 1);
}

} // namespace engine
