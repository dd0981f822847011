#pragma once
// JsonWriter — the JSON text of parsed data for the designers' tool: objects with their keys in
// byte order, two-space indentation, integers as integers, reals always with a point or an
// exponent, strings escaped (bytes that are not UTF-8 become U+FFFD).
#include "game/data/LocalizationSheet.h"
#include "game/data/PlistDictionary.h"

#include <string>
#include <string_view>

namespace datatool {

class JsonWriter {
public:
    static std::string Write(const game::PlistDictionary& dictionary);
    // {"en": {"key": "text", …}, "ko": …}
    static std::string Write(const game::LocalizationSheet::Texts& texts);

    // A JSON string literal, quotes included.
    static std::string Quote(std::string_view text);
    // A float or double as a JSON number that reads back to the same value ("1.0", "0.1", "1e+30").
    static std::string Number(float value);
    static std::string Number(double value);
};

} // namespace datatool
