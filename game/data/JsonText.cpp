/*
 * Builds a JSON string literal from arbitrary bytes. Quote walks the text, writes escapes for
 * quotes, backslashes and control characters, and asks Utf8Length about the rest. A valid sequence
 * is copied whole; otherwise one byte is replaced and the walk resumes at the next.
 */
#include "game/data/JsonText.h"

#include <cstdint>
#include <cstdio>

namespace game {
namespace {

// Length of the valid UTF-8 sequence at text[i], or 0.
std::size_t Utf8Length(std::string_view text, std::size_t i) {
    const auto c = static_cast<unsigned char>(text[i]);
    std::size_t n = 0;
    std::uint32_t cp = 0;
    if (c < 0x80) {
        return 1;
    } else if ((c & 0xE0) == 0xC0) {
        n = 2;
        cp = c & 0x1Fu;
    } else if ((c & 0xF0) == 0xE0) {
        n = 3;
        cp = c & 0x0Fu;
    } else if ((c & 0xF8) == 0xF0) {
        n = 4;
        cp = c & 0x07u;
    } else {
        return 0;
    }
    // Checked before the loop so that a sequence cut off by the end of the text is not read past
    // it.
    if (i + n > text.size()) {
        return 0;
    }
    for (std::size_t k = 1; k < n; ++k) {
        const auto next = static_cast<unsigned char>(text[i + k]);
        if ((next & 0xC0) != 0x80) {
            return 0;
        }
        // Each continuation byte adds six bits: 0xC3 0xA9 starts with 3, and 3 << 6 | 0x29 gives
        // 0xE9.
        cp = (cp << 6) | (next & 0x3Fu);
    }
    // The bit patterns alone would accept 0xC0 0x80, a two-byte form of zero, so the code point
    // must also need its length.
    const bool overlong = (n == 2 && cp < 0x80) || (n == 3 && cp < 0x800) || (n == 4 && cp < 0x10000);
    if (overlong || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) {
        return 0;
    }
    return n;
}

} // namespace

std::string JsonText::Quote(std::string_view text) {
    std::string out = "\"";
    for (std::size_t i = 0; i < text.size();) {
        const char c = text[i];
        switch (c) {
        case '"':
            out += "\\\"";
            break;
        case '\\':
            out += "\\\\";
            break;
        case '\n':
            out += "\\n";
            break;
        case '\r':
            out += "\\r";
            break;
        case '\t':
            out += "\\t";
            break;
        case '\b':
            out += "\\b";
            break;
        case '\f':
            out += "\\f";
            break;
        default:
            if (static_cast<unsigned char>(c) < 0x20) {
                char escape[8];
                std::snprintf(escape, sizeof escape, "\\u%04x", static_cast<unsigned>(c));
                out += escape;
            } else if (const std::size_t n = Utf8Length(text, i); n > 0) {
                out.append(text.substr(i, n));
                // The index already stands past the sequence, so continue skips the increment
                // below.
                i += n;
                continue;
            } else {
                // One replacement per bad byte: a text ending in 0xE2 0x82 yields two.
                out += "\\ufffd";
            }
        }
        ++i;
    }
    out.push_back('"');
    return out;
}

} // namespace game
