/*
 * Turns UTF-8 bytes into code points in one forward pass: the lead byte fixes the sequence length
 * and the smallest value allowed for it, and the bytes that follow fill in the rest.
 */
#include "engine/text/Utf8.h"

namespace engine {

std::u32string Utf8::Decode(std::string_view text) {
    std::u32string out;
    // Every code point pushed uses up at least one byte, so the byte count is an upper bound.
    out.reserve(text.size());
    const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(text[i]); };
    std::size_t i = 0;
    while (i < text.size()) {
        const unsigned char lead = byte(i);
        if (lead < 0x80) {
            out.push_back(lead);
            ++i;
            continue;
        }
        int length = 0;
        char32_t cp = 0;
        char32_t minimum = 0;
        if ((lead & 0xE0) == 0xC0) {
            length = 2;
            cp = lead & 0x1F;
            minimum = 0x80;
        } else if ((lead & 0xF0) == 0xE0) {
            length = 3;
            cp = lead & 0x0F;
            minimum = 0x800;
        } else if ((lead & 0xF8) == 0xF0) {
            length = 4;
            cp = lead & 0x07;
            minimum = 0x10000;
        } else {
            out.push_back(kReplacement); // stray continuation byte or invalid lead
            ++i;
            continue;
        }
        // Consume as many continuation bytes as are there; a short sequence is one U+FFFD.
        std::size_t j = i + 1;
        while (j < text.size() && j < i + static_cast<std::size_t>(length) && (byte(j) & 0xC0) == 0x80) {
            cp = (cp << 6) | (byte(j) & 0x3F);
            ++j;
        }
        const bool complete = j == i + static_cast<std::size_t>(length);
        // The minimum rejects overlong forms: C0 80 decodes to 0, below 0x80, and becomes U+FFFD.
        const bool valid = complete && cp >= minimum && cp <= 0x10FFFF && !(cp >= 0xD800 && cp <= 0xDFFF);
        out.push_back(valid ? cp : kReplacement);
        // Resumes at the byte that broke the sequence, so E2 82 41 gives U+FFFD and then 'A'.
        i = j;
    }
    return out;
}

} // namespace engine
