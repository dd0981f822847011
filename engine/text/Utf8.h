#pragma once
// Utf8 — decodes UTF-8 text into code points for text layout. Malformed input (stray
// continuation bytes, truncated or overlong sequences, surrogates, values past U+10FFFF)
// becomes U+FFFD, one per bad sequence, so broken data still shows where it is broken.
#include <string>
#include <string_view>

namespace engine {

class Utf8 {
public:
    static constexpr char32_t kReplacement = 0xFFFD;

    static std::u32string Decode(std::string_view text);
};

} // namespace engine
