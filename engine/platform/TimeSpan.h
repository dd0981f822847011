#pragma once
// TimeSpan — a signed duration in ticks of 100 ns, like the phone engine's: the difference of
// two DateTimes and the step added to one. Arithmetic saturates at the 64-bit range.
#include <compare>
#include <cstdint>

namespace engine {

class TimeSpan {
public:
    static constexpr std::int64_t kTicksPerMillisecond = 10'000;
    static constexpr std::int64_t kTicksPerSecond = 1000 * kTicksPerMillisecond;
    static constexpr std::int64_t kTicksPerMinute = 60 * kTicksPerSecond;
    static constexpr std::int64_t kTicksPerHour = 60 * kTicksPerMinute;
    static constexpr std::int64_t kTicksPerDay = 24 * kTicksPerHour;

    constexpr TimeSpan() = default;
    constexpr explicit TimeSpan(std::int64_t ticks) : m_ticks(ticks) {}

    static constexpr TimeSpan FromTicks(std::int64_t ticks) { return TimeSpan(ticks); }
    // Rounded to the nearest tick; NaN gives zero, values beyond the range saturate.
    static TimeSpan FromMilliseconds(double milliseconds);
    static TimeSpan FromSeconds(double seconds);
    static TimeSpan FromMinutes(double minutes);
    static TimeSpan FromHours(double hours);
    static TimeSpan FromDays(double days);
    // Ticks of value units of unitTicks each, rounded to the nearest tick and saturated.
    static TimeSpan FromUnits(double value, std::int64_t unitTicks);

    constexpr std::int64_t Ticks() const { return m_ticks; }

    // The whole span in a unit, with fraction (e.g. 90 s → TotalMinutes 1.5).
    constexpr double TotalMilliseconds() const { return static_cast<double>(m_ticks) / kTicksPerMillisecond; }
    constexpr double TotalSeconds() const { return static_cast<double>(m_ticks) / kTicksPerSecond; }
    constexpr double TotalMinutes() const { return static_cast<double>(m_ticks) / kTicksPerMinute; }
    constexpr double TotalHours() const { return static_cast<double>(m_ticks) / kTicksPerHour; }
    constexpr double TotalDays() const { return static_cast<double>(m_ticks) / kTicksPerDay; }

    // Components of d.hh:mm:ss.fff, each with the span's sign (-90 s → Minutes -1, Seconds -30).
    constexpr int Days() const { return static_cast<int>(m_ticks / kTicksPerDay); }
    constexpr int Hours() const { return static_cast<int>(m_ticks / kTicksPerHour % 24); }
    constexpr int Minutes() const { return static_cast<int>(m_ticks / kTicksPerMinute % 60); }
    constexpr int Seconds() const { return static_cast<int>(m_ticks / kTicksPerSecond % 60); }
    constexpr int Milliseconds() const { return static_cast<int>(m_ticks / kTicksPerMillisecond % 1000); }

    constexpr TimeSpan operator-() const { return TimeSpan(m_ticks == INT64_MIN ? INT64_MAX : -m_ticks); }
    constexpr TimeSpan operator+(TimeSpan other) const {
        return TimeSpan(SaturatingAdd(m_ticks, other.m_ticks));
    }
    constexpr TimeSpan operator-(TimeSpan other) const { return *this + -other; }
    constexpr TimeSpan& operator+=(TimeSpan other) { return *this = *this + other; }
    constexpr TimeSpan& operator-=(TimeSpan other) { return *this = *this - other; }
    TimeSpan operator*(double factor) const;
    TimeSpan operator/(double divisor) const;

    constexpr auto operator<=>(const TimeSpan&) const = default;

    static constexpr std::int64_t SaturatingAdd(std::int64_t a, std::int64_t b) {
        std::int64_t sum = 0;
        if (__builtin_add_overflow(a, b, &sum)) {
            return b > 0 ? INT64_MAX : INT64_MIN;
        }
        return sum;
    }

private:
    std::int64_t m_ticks = 0;
};

} // namespace engine
