#pragma once
// PlistReader — reads a table file in the XML property-list layout into a table dictionary.
// The document type declaration is skipped; nothing is ever fetched. The whole file is read
// before anything is returned: any bad element fails the whole file.
#include "game/data/NumberFormat.h"
#include "game/data/PlistDictionary.h"

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace game {

class PlistReader {
public:
    struct Result {
        std::optional<PlistDictionary> dictionary; // set on success
        std::string error;                         // on failure: "Unsupported" for an unknown element
        std::string where;                         // on failure: what and where, e.g. "<date> at line 4"

        explicit operator bool() const { return dictionary.has_value(); }
    };

    static constexpr std::string_view kUnsupported = "Unsupported";

    // `doubleFormat` is the number format of `double` elements: the device's by default.
    static Result Read(std::span<const std::uint8_t> bytes,
                       const NumberFormat& doubleFormat = NumberFormat::Device());
    static Result Read(std::string_view text, const NumberFormat& doubleFormat = NumberFormat::Device());
};

} // namespace game
