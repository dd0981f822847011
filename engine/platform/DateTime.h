#pragma once
// DateTime — a local date and time like the phone engine's: 64-bit ticks of 100 ns since
// 0001-01-01 00:00:00 on the proleptic Gregorian calendar, no time zone. The range is
// 0001-01-01 to 9999-12-31 23:59:59.9999999; results outside it are clamped to it.
// The game stores instants as the decimal text of Ticks().
#include "engine/platform/TimeSpan.h"

#include <compare>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace engine {

enum class DayOfWeek { Sunday, Monday, Tuesday, Wednesday, Thursday, Friday, Saturday };

class DateTime {
public:
    static constexpr std::int64_t kMaxTicks = 3'155'378'975'999'999'999; // 9999-12-31 23:59:59.9999999

    constexpr DateTime() = default; // 0001-01-01 00:00:00

    static constexpr DateTime FromTicks(std::int64_t ticks) {
        return DateTime(ticks < 0 ? 0 : (ticks > kMaxTicks ? kMaxTicks : ticks));
    }
    // Parts must form a valid date and time (see IsValid); invalid parts are logged and clamped
    // into range (month 13 → 12, day 31 of April → 30, ...).
    static DateTime FromParts(int year, int month, int day, int hour = 0, int minute = 0, int second = 0,
                              int millisecond = 0);
    static bool IsValid(int year, int month, int day, int hour = 0, int minute = 0, int second = 0,
                        int millisecond = 0);
    static bool IsLeapYear(int year);
    // 28..31; 0 for a month outside 1..12.
    static int DaysInMonth(int year, int month);
    static constexpr DateTime MinValue() { return DateTime(0); }
    static constexpr DateTime MaxValue() { return DateTime(kMaxTicks); }

    constexpr std::int64_t Ticks() const { return m_ticks; }

    int Year() const;
    int Month() const;     // 1..12
    int Day() const;       // 1..31
    int DayOfYear() const; // 1..366
    int Hour() const { return static_cast<int>(m_ticks / TimeSpan::kTicksPerHour % 24); }
    int Minute() const { return static_cast<int>(m_ticks / TimeSpan::kTicksPerMinute % 60); }
    int Second() const { return static_cast<int>(m_ticks / TimeSpan::kTicksPerSecond % 60); }
    int Millisecond() const { return static_cast<int>(m_ticks / TimeSpan::kTicksPerMillisecond % 1000); }
    engine::DayOfWeek DayOfWeek() const;
    // Midnight of the same day.
    DateTime Date() const { return DateTime(m_ticks - m_ticks % TimeSpan::kTicksPerDay); }
    TimeSpan TimeOfDay() const { return TimeSpan(m_ticks % TimeSpan::kTicksPerDay); }

    DateTime Add(TimeSpan span) const { return AddTicks(span.Ticks()); }
    DateTime AddTicks(std::int64_t ticks) const { return FromTicks(TimeSpan::SaturatingAdd(m_ticks, ticks)); }
    // Fractions are rounded to the nearest tick.
    DateTime AddMilliseconds(double milliseconds) const {
        return Add(TimeSpan::FromMilliseconds(milliseconds));
    }
    DateTime AddSeconds(double seconds) const { return Add(TimeSpan::FromSeconds(seconds)); }
    DateTime AddMinutes(double minutes) const { return Add(TimeSpan::FromMinutes(minutes)); }
    DateTime AddHours(double hours) const { return Add(TimeSpan::FromHours(hours)); }
    DateTime AddDays(double days) const { return Add(TimeSpan::FromDays(days)); }

    DateTime operator+(TimeSpan span) const { return Add(span); }
    DateTime operator-(TimeSpan span) const { return Add(-span); }
    TimeSpan operator-(DateTime other) const { return TimeSpan(m_ticks - other.m_ticks); }
    DateTime& operator+=(TimeSpan span) { return *this = Add(span); }
    DateTime& operator-=(TimeSpan span) { return *this = Add(-span); }
    constexpr auto operator<=>(const DateTime&) const = default;

    // "2026-12-23T10:00:00", with ".fffffff" (seven digits) when there is a fraction of a second.
    std::string ToIsoString() const;
    // Reads "YYYY-MM-DD", "YYYY-MM-DDTHH:MM:SS" or "YYYY-MM-DD HH:MM:SS", optionally with a
    // fraction of one to seven digits. No time-zone suffix. Nothing for anything else.
    static std::optional<DateTime> ParseIso(std::string_view text);

private:
    constexpr explicit DateTime(std::int64_t ticks) : m_ticks(ticks) {}

    std::int64_t m_ticks = 0;
};

} // namespace engine
