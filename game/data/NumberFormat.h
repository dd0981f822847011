#pragma once
// NumberFormat — the two characters that differ between number formats: the decimal separator
// and the thousands separator.
namespace game {

struct NumberFormat {
    char decimalPoint = '.';
    char groupSeparator = ','; // '\0' when the format has none

    // Point and comma, whatever the device says.
    static NumberFormat Invariant() { return {}; }
    // The device's format: the user's locale as the C++ runtime reports it (std::locale("")),
    // or the invariant format when that locale cannot be made.
    static NumberFormat Device();
};

} // namespace game
