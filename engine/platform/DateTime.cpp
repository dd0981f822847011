/*
 * Turns tick counts into calendar fields and back, and reads and writes the ISO text form. Both
 * directions meet at a day number counted from 0001-01-01: FromParts gets it from DaysFromCivil,
 * while the date getters divide the ticks by the length of a day and hand the result to
 * CivilFromDays. ParseIso moves one position through small readers, checks the fields with IsValid
 * and then builds the value with FromParts, so bad text is rejected rather than clamped. No field
 * is cached; each date getter repeats the conversion.
 */
#include "engine/platform/DateTime.h"

#include "engine/core/Log.h"

#include <algorithm>
#include <cstdio>

namespace engine {
namespace {

// Days from 0001-01-01 to y-m-d on the proleptic Gregorian calendar (H. Hinnant's algorithm,
// shifted so that the epoch is year 1).
constexpr std::int64_t DaysFromCivil(std::int64_t y, unsigned m, unsigned d) {
    // Years run from March here, so January and February count to the year before. That puts the
    // leap day at the very end of a year, where it shifts no later month.
    y -= m <= 2 ? 1 : 0;
    // Rounds down for negative years too. An era is 400 years, after which the Gregorian leap
    // pattern repeats; it has 146097 days.
    const std::int64_t era = (y >= 0 ? y : y - 399) / 400;
    const unsigned yoe = static_cast<unsigned>(y - era * 400);
    // Days before a month counted from March: April is 1 and gives (153 + 2) / 5 = 31. For
    // 1970-01-01 the year is 1969, doy 306 and doe 135080, so the result is 4 * 146097 + 135080 -
    // 306 = 719162.
    const unsigned doy = (153 * (m > 2 ? m - 3 : m + 9) + 2) / 5 + d - 1;
    const unsigned doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    return era * 146097 + static_cast<std::int64_t>(doe) - 306; // 306: days from 0000-03-01 to 0001-01-01
}
static_assert(DaysFromCivil(1, 1, 1) == 0);
static_assert(DaysFromCivil(1970, 1, 1) == 719162);

struct Civil {
    int year;
    int month;
    int day;
};

// Inverse of DaysFromCivil, with the same March-based years and eras: day 719162 gives era 4, yoe
// 369, doy 306 and so 1970-01-01.
constexpr Civil CivilFromDays(std::int64_t days) {
    const std::int64_t z = days + 306;
    const std::int64_t era = (z >= 0 ? z : z - 146096) / 146097;
    const unsigned doe = static_cast<unsigned>(z - era * 146097);
    // Takes the leap days out before dividing by 365; otherwise the last days of an era would land
    // in a year 400. For doe 146096 this is (146096 - 100 + 4 - 1) / 365 = 399.
    const unsigned yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    const std::int64_t y = static_cast<std::int64_t>(yoe) + era * 400;
    const unsigned doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    const unsigned mp = (5 * doy + 2) / 153;
    const unsigned d = doy - (153 * mp + 2) / 5 + 1;
    const unsigned m = mp < 10 ? mp + 3 : mp - 9;
    // January and February go back to the calendar year they were taken from.
    return {static_cast<int>(y + (m <= 2 ? 1 : 0)), static_cast<int>(m), static_cast<int>(d)};
}
static_assert(CivilFromDays(0).year == 1 && CivilFromDays(0).month == 1 && CivilFromDays(0).day == 1);

// Reads exactly count digits at pos; advances pos.
bool Digits(std::string_view text, std::size_t& pos, std::size_t count, int& value) {
    // A failed read leaves pos where it was, but value may already hold the digits read so far.
    if (pos + count > text.size()) {
        return false;
    }
    value = 0;
    for (std::size_t i = 0; i < count; ++i) {
        const char c = text[pos + i];
        if (c < '0' || c > '9') {
            return false;
        }
        value = value * 10 + (c - '0');
    }
    pos += count;
    return true;
}

bool Expect(std::string_view text, std::size_t& pos, char c) {
    if (pos < text.size() && text[pos] == c) {
        ++pos;
        return true;
    }
    return false;
}

} // namespace

bool DateTime::IsLeapYear(int year) {
    return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
}

int DateTime::DaysInMonth(int year, int month) {
    static constexpr int kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    if (month < 1 || month > 12) {
        return 0;
    }
    return month == 2 && IsLeapYear(year) ? 29 : kDays[month - 1];
}

bool DateTime::IsValid(int year, int month, int day, int hour, int minute, int second, int millisecond) {
    return year >= 1 && year <= 9999 && month >= 1 && month <= 12 && day >= 1 &&
           day <= DaysInMonth(year, month) && hour >= 0 && hour < 24 && minute >= 0 && minute < 60 &&
           second >= 0 && second < 60 && millisecond >= 0 && millisecond < 1000;
}

DateTime DateTime::FromParts(int year, int month, int day, int hour, int minute, int second,
                             int millisecond) {
    if (!IsValid(year, month, day, hour, minute, second, millisecond)) {
        char text[96];
        std::snprintf(text, sizeof text, "DateTime: invalid date %d-%d-%d %d:%d:%d.%d clamped into range",
                      year, month, day, hour, minute, second, millisecond);
        Log::Error(text);
        // Year and month come first because the limit for the day depends on both: 2023-02-30
        // becomes 2023-02-28.
        year = std::clamp(year, 1, 9999);
        month = std::clamp(month, 1, 12);
        day = std::clamp(day, 1, DaysInMonth(year, month));
        hour = std::clamp(hour, 0, 23);
        minute = std::clamp(minute, 0, 59);
        second = std::clamp(second, 0, 59);
        millisecond = std::clamp(millisecond, 0, 999);
    }
    const std::int64_t days = DaysFromCivil(year, static_cast<unsigned>(month), static_cast<unsigned>(day));
    return DateTime(days * TimeSpan::kTicksPerDay + hour * TimeSpan::kTicksPerHour +
                    minute * TimeSpan::kTicksPerMinute + second * TimeSpan::kTicksPerSecond +
                    millisecond * TimeSpan::kTicksPerMillisecond);
}

int DateTime::Year() const {
    return CivilFromDays(m_ticks / TimeSpan::kTicksPerDay).year;
}
int DateTime::Month() const {
    return CivilFromDays(m_ticks / TimeSpan::kTicksPerDay).month;
}
int DateTime::Day() const {
    return CivilFromDays(m_ticks / TimeSpan::kTicksPerDay).day;
}

int DateTime::DayOfYear() const {
    const std::int64_t days = m_ticks / TimeSpan::kTicksPerDay;
    // The distance from 1 January of the same year, plus one: 1 February is day 32.
    return static_cast<int>(days - DaysFromCivil(CivilFromDays(days).year, 1, 1)) + 1;
}

engine::DayOfWeek DateTime::DayOfWeek() const {
    // 0001-01-01 was a Monday.
    return static_cast<engine::DayOfWeek>((m_ticks / TimeSpan::kTicksPerDay + 1) % 7);
}

std::string DateTime::ToIsoString() const {
    const Civil c = CivilFromDays(m_ticks / TimeSpan::kTicksPerDay);
    char text[40];
    int n = std::snprintf(text, sizeof text, "%04d-%02d-%02dT%02d:%02d:%02d", c.year, c.month, c.day, Hour(),
                          Minute(), Second());
    // Ticks below a whole second, padded to seven digits so the place value survives: 5000000
    // prints as .5000000 and 1 as .0000001.
    const std::int64_t fraction = m_ticks % TimeSpan::kTicksPerSecond;
    if (fraction != 0) {
        std::snprintf(text + n, sizeof text - static_cast<std::size_t>(n), ".%07lld",
                      static_cast<long long>(fraction));
    }
    return text;
}

std::optional<DateTime> DateTime::ParseIso(std::string_view text) {
    std::size_t pos = 0;
    int year = 0, month = 0, day = 0, hour = 0, minute = 0, second = 0;
    if (!Digits(text, pos, 4, year) || !Expect(text, pos, '-') || !Digits(text, pos, 2, month) ||
        !Expect(text, pos, '-') || !Digits(text, pos, 2, day)) {
        return std::nullopt;
    }
    std::int64_t fraction = 0;
    if (pos < text.size()) {
        if (!Expect(text, pos, 'T') && !Expect(text, pos, ' ')) {
            return std::nullopt;
        }
        if (!Digits(text, pos, 2, hour) || !Expect(text, pos, ':') || !Digits(text, pos, 2, minute) ||
            !Expect(text, pos, ':') || !Digits(text, pos, 2, second)) {
            return std::nullopt;
        }
        if (Expect(text, pos, '.')) {
            std::int64_t scale = TimeSpan::kTicksPerSecond;
            std::size_t count = 0;
            // Each digit is worth a tenth of the one before: ".25" adds 2 * 1000000 and 5 *
            // 100000, which is 2500000 ticks. From the eighth digit on scale is 0, and the count
            // check below rejects the text.
            for (; pos < text.size() && text[pos] >= '0' && text[pos] <= '9'; ++pos, ++count) {
                scale /= 10;
                fraction += (text[pos] - '0') * scale;
            }
            if (count == 0 || count > 7) {
                return std::nullopt;
            }
        }
    }
    // Leftover characters, such as a time-zone suffix, make the whole text invalid.
    if (pos != text.size() || !IsValid(year, month, day, hour, minute, second)) {
        return std::nullopt;
    }
    return FromParts(year, month, day, hour, minute, second).AddTicks(fraction);
}

} // namespace engine
