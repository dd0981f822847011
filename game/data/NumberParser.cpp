/*
 * Converts table text to numbers along two paths. Integers are summed digit by digit in 64 bits
 * and then checked against the 32-bit range. Floating-point text first goes through Normalize,
 * which checks the layout and strips everything format-specific, and then through ReadPlain, which
 * converts the plain form with from_chars. A failure at either stage comes back as an empty
 * optional.
 */
#include "game/data/NumberParser.h"

#include <charconv>
#include <string>
#include <system_error>

namespace game {
namespace {

bool IsSpace(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f';
}
bool IsDigit(char c) {
    return c >= '0' && c <= '9';
}

std::string_view Trim(std::string_view text) {
    while (!text.empty() && IsSpace(text.front())) {
        text.remove_prefix(1);
    }
    while (!text.empty() && IsSpace(text.back())) {
        text.remove_suffix(1);
    }
    return text;
}

// Notations that Normalize accepts only on request; ParseDouble leaves both off.
struct Styles {
    bool trailingSign = false;
    bool parentheses = false;
};

// Rewrites a number of the given format into the plain form from_chars reads
// ("-1234.5e3"), or returns nothing when the text is not such a number.
std::optional<std::string> Normalize(std::string_view text, const NumberFormat& format, Styles styles) {
    text = Trim(text);
    bool negative = false;
    bool haveSign = false;
    bool parenthesized = false;
    // A lone "(" is refused because its last character is not ")", so the substr below has at
    // least two characters to remove. "(1,234.5)" becomes "1,234.5" with negative set, and ends up
    // as "-1234.5".
    if (styles.parentheses && !text.empty() && text.front() == '(') {
        if (text.back() != ')') {
            return std::nullopt;
        }
        parenthesized = true;
        negative = true;
        text = text.substr(1, text.size() - 2);
    }
    if (!text.empty() && (text.front() == '+' || text.front() == '-')) {
        haveSign = true;
        negative = negative != (text.front() == '-');
        text = text.substr(1);
    }
    // Looked at only when no leading sign was found, so "-5-" keeps its last "-" and is refused by
    // the leftover check at the end.
    if (styles.trailingSign && !haveSign && !text.empty() && (text.back() == '+' || text.back() == '-')) {
        haveSign = true;
        negative = negative != (text.back() == '-');
        text = text.substr(0, text.size() - 1);
    }
    if (parenthesized && haveSign) {
        return std::nullopt; // "(-2)" is not a number in any style
    }

    std::string plain = negative ? "-" : "";
    std::size_t i = 0;
    // Counts digits on both sides of the decimal separator, so ".5" and "5." pass while "." alone
    // does not.
    int digits = 0;
    // Integer part; a thousands separator must follow a digit.
    while (i < text.size()) {
        const char c = text[i];
        if (IsDigit(c)) {
            plain.push_back(c);
            // The size of the groups is not checked: "1,000" and "10,00" both give 1000. In ",5"
            // the separator has no digit before it, so the loop stops there and the text is
            // refused.
            ++digits;
        } else if (format.groupSeparator != '\0' && c == format.groupSeparator && digits > 0) {
            // separators carry no value
        } else {
            break;
        }
        ++i;
    }
    if (i < text.size() && text[i] == format.decimalPoint) {
        plain.push_back('.');
        ++i;
        while (i < text.size() && IsDigit(text[i])) {
            plain.push_back(text[i]);
            ++digits;
            ++i;
        }
    }
    if (digits == 0) {
        return std::nullopt;
    }
    if (i < text.size() && (text[i] == 'e' || text[i] == 'E')) {
        plain.push_back('e');
        ++i;
        if (i < text.size() && (text[i] == '+' || text[i] == '-')) {
            plain.push_back(text[i]);
            ++i;
        }
        int exponentDigits = 0;
        while (i < text.size() && IsDigit(text[i])) {
            plain.push_back(text[i]);
            ++exponentDigits;
            ++i;
        }
        // "1e" must be refused here, because an exponent needs at least one digit.
        if (exponentDigits == 0) {
            return std::nullopt;
        }
    }
    // Whatever was not consumed makes the text invalid, such as the "a" in "12a" or the second
    // point in "1.2.3".
    if (i != text.size()) {
        return std::nullopt;
    }
    return plain;
}

// Too large for T: nothing. Too small: zero of the right sign, as the number styles read it.
template <typename T> std::optional<T> ReadPlain(const std::string& plain) {
    T value{};
    const char* first = plain.data();
    const char* last = first + plain.size();
    auto [end, error] = std::from_chars(first, last, value, std::chars_format::general);
    if (error == std::errc() && end == last) {
        return value;
    }
    // from_chars reports this same error for values too large and too small, so only this case
    // needs the second look below.
    if (error != std::errc::result_out_of_range) {
        return std::nullopt;
    }
    // Reading again in a wider type tells the two cases apart. For float, "1e-50" lies between -1
    // and 1 and becomes 0, while "1e50" does not and gives nothing.
    long double wide = 0;
    auto [wideEnd, wideError] = std::from_chars(first, last, wide, std::chars_format::general);
    if (wideError == std::errc() && wideEnd == last && wide > -1 && wide < 1) {
        return plain.front() == '-' ? -T{0} : T{0};
    }
    return std::nullopt;
}

} // namespace

std::optional<std::int32_t> NumberParser::ParseInteger(std::string_view text) {
    text = Trim(text);
    bool negative = false;
    if (!text.empty() && (text.front() == '+' || text.front() == '-')) {
        negative = text.front() == '-';
        text.remove_prefix(1);
    }
    // Reached by blank text and by a sign without digits.
    if (text.empty()) {
        return std::nullopt;
    }
    std::int64_t value = 0;
    for (char c : text) {
        if (!IsDigit(c)) {
            return std::nullopt;
        }
        value = value * 10 + (c - '0');
        // Checking after each digit keeps value small enough that the next multiplication cannot
        // overflow 64 bits. The limit is 2147483648 itself, not one less, because "-2147483648" is
        // a valid result; the same digits without the minus are refused after the loop.
        if (value > std::int64_t{1} << 31) {
            return std::nullopt;
        }
    }
    value = negative ? -value : value;
    if (value > INT32_MAX || value < INT32_MIN) {
        return std::nullopt;
    }
    return static_cast<std::int32_t>(value);
}

std::optional<float> NumberParser::ParseFloatAnyStyle(std::string_view text) {
    auto plain =
        Normalize(text, NumberFormat::Invariant(), Styles{.trailingSign = true, .parentheses = true});
    if (!plain) {
        return std::nullopt;
    }
    return ReadPlain<float>(*plain);
}

std::optional<double> NumberParser::ParseDouble(std::string_view text, const NumberFormat& format) {
    auto plain = Normalize(text, format, Styles{});
    if (!plain) {
        return std::nullopt;
    }
    return ReadPlain<double>(*plain);
}

} // namespace game
