/*
 * Writes a time as its decimal tick count and reads it back, giving nullopt for text that is not a
 * whole number within range.
 */
#include "game/profile/TickText.h"

#include <charconv>
#include <cstdint>

namespace game {
namespace {

bool IsBlank(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f';
}

} // namespace

std::string TickText::Format(engine::DateTime time) {
    return std::to_string(time.Ticks());
}

std::optional<engine::DateTime> TickText::Parse(std::string_view text) {
    while (!text.empty() && IsBlank(text.front())) {
        text.remove_prefix(1);
    }
    while (!text.empty() && IsBlank(text.back())) {
        text.remove_suffix(1);
    }
    if (!text.empty() && text.front() == '+') {
        // std::from_chars does not accept a leading plus sign. The digit test below then refuses
        // "-5" and "+-5", so ticks is not negative.
        text.remove_prefix(1);
    }
    if (text.empty() || text.front() < '0' || text.front() > '9') {
        return std::nullopt;
    }
    std::int64_t ticks = 0;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), ticks);
    // Comparing end refuses trailing characters, as in "12a"; ec covers numbers too large for 64
    // bits.
    if (ec != std::errc() || end != text.data() + text.size() || ticks > engine::DateTime::kMaxTicks) {
        return std::nullopt;
    }
    return engine::DateTime::FromTicks(ticks);
}

} // namespace game
