#pragma once
// TextFormat — fills the places of a text: "{0}", "{1}", … with the arguments; "{{" and "}}"
// are literal braces; "{0,5}" / "{0,-5}" pad to a width; a ":format" part is ignored (the
// arguments are texts). A place that is malformed or names a missing argument stays as written
// and is logged, so a bad text shows instead of failing.
#include <span>
#include <string>
#include <string_view>

namespace game {

class TextFormat {
public:
    static std::string Format(std::string_view format, std::span<const std::string> args);
    static std::string Format(std::string_view format, const std::string& arg0) {
        return Format(format, std::span<const std::string>(&arg0, 1));
    }
};

} // namespace game
