#pragma once
// TickText — the stored form of a date-time: the decimal digits of its tick count (100 ns since
// 0001-01-01 00:00:00 of the local clock), e.g. "639021024000000000".
#include "engine/platform/DateTime.h"

#include <optional>
#include <string>
#include <string_view>

namespace game {

class TickText {
public:
    static std::string Format(engine::DateTime time);
    // The instant of a stored text, or nothing when the text is not a whole number of ticks in
    // the date-time range. Surrounding blanks and a leading '+' are accepted; a sign '-' is not.
    static std::optional<engine::DateTime> Parse(std::string_view text);
};

} // namespace game
