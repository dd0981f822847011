/*
 * Copies a text while replacing its numbered places with arguments. Format scans from left to
 * right, treats doubled braces first and hands any other opening brace to ReadPlace, which reads
 * index, width and end. Faulty places are copied to the output, and one call logs only its first
 * fault.
 */
#include "game/data/TextFormat.h"

#include "engine/core/Log.h"

#include <cstdlib>

namespace game {
namespace {

bool IsDigit(char c) {
    return c >= '0' && c <= '9';
}

// Widths count characters, not UTF-8 bytes.
std::size_t CodePoints(std::string_view text) {
    std::size_t n = 0;
    for (char c : text) {
        // UTF-8 continuation bytes have the form 10xxxxxx and are not counted: "é" is C3 A9 and
        // adds 1.
        n += (static_cast<unsigned char>(c) & 0xC0) != 0x80 ? 1 : 0;
    }
    return n;
}

struct Place {
    std::size_t index = 0;
    int width = 0;       // negative: pad on the right
    std::size_t end = 0; // one past the closing brace
};

// Reads "{index[,width][:format]}" starting at the opening brace.
bool ReadPlace(std::string_view text, std::size_t open, Place& place) {
    // place is written only on success. The index must follow the brace directly, so "{ 0}" is
    // malformed, while spaces after the index are accepted.
    std::size_t i = open + 1;
    auto skipSpaces = [&] {
        while (i < text.size() && text[i] == ' ') {
            ++i;
        }
    };
    if (i >= text.size() || !IsDigit(text[i])) {
        return false;
    }
    std::size_t index = 0;
    while (i < text.size() && IsDigit(text[i])) {
        index = index * 10 + static_cast<std::size_t>(text[i] - '0');
        // Checked after each digit, so the value stays at or below 10,000,009 and cannot overflow;
        // the width limit below works the same way.
        if (index > 1'000'000) {
            return false;
        }
        ++i;
    }
    skipSpaces();
    int width = 0;
    if (i < text.size() && text[i] == ',') {
        ++i;
        skipSpaces();
        bool left = false;
        if (i < text.size() && text[i] == '-') {
            left = true;
            ++i;
        }
        if (i >= text.size() || !IsDigit(text[i])) {
            return false;
        }
        while (i < text.size() && IsDigit(text[i])) {
            width = width * 10 + (text[i] - '0');
            if (width > 10'000) {
                return false;
            }
            ++i;
        }
        skipSpaces();
        width = left ? -width : width;
    }
    if (i < text.size() && text[i] == ':') {
        // The format part runs to the first closing brace; an opening brace inside it makes the
        // place malformed.
        while (i < text.size() && text[i] != '}') {
            if (text[i] == '{') {
                return false;
            }
            ++i;
        }
    }
    if (i >= text.size() || text[i] != '}') {
        return false;
    }
    place = Place{index, width, i + 1};
    return true;
}

} // namespace

std::string TextFormat::Format(std::string_view format, std::span<const std::string> args) {
    std::string out;
    out.reserve(format.size());
    bool reported = false;
    auto report = [&](std::string_view why) {
        if (!reported) {
            engine::Log::Warning("TextFormat >>> " + std::string(why) + " in \"" + std::string(format) +
                                 "\"");
            reported = true;
        }
    };
    std::size_t i = 0;
    while (i < format.size()) {
        const char c = format[i];
        // Tested before places, so "{{0}}" comes out as "{0}" and is not filled.
        if (c == '{' && i + 1 < format.size() && format[i + 1] == '{') {
            out.push_back('{');
            i += 2;
        } else if (c == '}' && i + 1 < format.size() && format[i + 1] == '}') {
            out.push_back('}');
            i += 2;
        } else if (c == '{') {
            Place place;
            if (!ReadPlace(format, i, place)) {
                report("malformed place");
                // Only the brace is copied and scanning goes on behind it, so "{a {0}" still gets
                // its later place filled.
                out.push_back(c);
                ++i;
                continue;
            }
            if (place.index >= args.size()) {
                report("place {" + std::to_string(place.index) + "} has no argument");
                out.append(format.substr(i, place.end - i));
                i = place.end;
                continue;
            }
            const std::string& arg = args[place.index];
            const std::size_t width = static_cast<std::size_t>(std::abs(place.width));
            const std::size_t length = CodePoints(arg);
            // The comparison keeps the unsigned subtraction from wrapping; longer arguments are
            // not cut. "abc" in "{0,5}" has pad 2 and gets two spaces in front, in "{0,-5}" two
            // behind.
            const std::size_t pad = width > length ? width - length : 0;
            if (place.width > 0) {
                out.append(pad, ' ');
            }
            // The argument is not scanned, so braces inside it stay as they are.
            out += arg;
            if (place.width < 0) {
                out.append(pad, ' ');
            }
            i = place.end;
        } else {
            if (c == '}') {
                report("unmatched '}'");
            }
            out.push_back(c);
            ++i;
        }
    }
    return out;
}

} // namespace game
