#pragma once
// JsonText — JSON string literals: quotes, escapes and control characters, with invalid UTF-8
// turned into U+FFFD so the output always parses. Used by the analytics files and the data tool.
#include <string>
#include <string_view>

namespace game {

class JsonText {
public:
    JsonText() = delete;
    // text as a quoted JSON string.
    static std::string Quote(std::string_view text);
};

} // namespace game
