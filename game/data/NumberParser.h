#pragma once
// NumberParser — the number conversions of the table files. None of them depends on the C
// locale; each returns nothing for text that is not a number of its kind or does not fit.
#include "game/data/NumberFormat.h"

#include <cstdint>
#include <optional>
#include <string_view>

namespace game {

class NumberParser {
public:
    // Decimal digits with an optional leading sign and surrounding white space.
    static std::optional<std::int32_t> ParseInteger(std::string_view text);

    // Invariant format, every number style: surrounding white space, a leading or a trailing sign,
    // parentheses for a negative number, comma thousands separators, decimal point, exponent.
    // "1,000.5" = 1000.5, "(2)" = -2, "5-" = -5.
    static std::optional<float> ParseFloatAnyStyle(std::string_view text);

    // The given format's float style: surrounding white space, a leading sign, thousands
    // separators, decimal separator, exponent.
    static std::optional<double> ParseDouble(std::string_view text, const NumberFormat& format);
};

} // namespace game
