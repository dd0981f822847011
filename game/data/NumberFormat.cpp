/*
 * Takes both separators from the numpunct facet of the user's locale, with point and comma as the
 * fallback.
 */
#include "game/data/NumberFormat.h"

#include <locale>
#include <stdexcept>

namespace game {

NumberFormat NumberFormat::Device() {
    NumberFormat format;
    try {
        const std::locale user("");
        const auto& punct = std::use_facet<std::numpunct<char>>(user);
        format.decimalPoint = punct.decimal_point();
        format.groupSeparator = punct.thousands_sep();
    } catch (const std::runtime_error&) {
        return Invariant(); // a LANG naming a locale that is not installed
    }
    // One character cannot play both parts: the decimal point wins and grouping is switched off.
    if (format.groupSeparator == format.decimalPoint) {
        format.groupSeparator = '\0';
    }
    return format;
}

} // namespace game
