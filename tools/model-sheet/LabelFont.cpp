/*
 * Draws captions straight into an RGBA buffer from built-in bitmaps. Draw looks up each character
 * with Find, turns every set bit into a square of scale by scale opaque pixels, and advances by a
 * fixed cell. TextWidth uses the same advance so that callers can position text beforehand, which
 * means the two must change together.
 */
#include "tools/model-sheet/LabelFont.h"

#include <array>
#include <cctype>

namespace modelsheet {
namespace {

// Rows top to bottom; bit 4 is the leftmost column.
using Glyph = std::array<std::uint8_t, 7>;

// Returns a pointer into a static table, or null for anything but a letter, including digits and
// spaces. The table is indexed by distance from 'A', so its rows must stay in alphabetical order.
const Glyph* Find(char c) {
    static const std::array<Glyph, 26> letters = {{
        {0x0E, 0x11, 0x11, 0x1F, 0x11, 0x11, 0x11}, // A
        {0x1E, 0x11, 0x11, 0x1E, 0x11, 0x11, 0x1E}, // B
        {0x0E, 0x11, 0x10, 0x10, 0x10, 0x11, 0x0E}, // C
        {0x1E, 0x11, 0x11, 0x11, 0x11, 0x11, 0x1E}, // D
        {0x1F, 0x10, 0x10, 0x1E, 0x10, 0x10, 0x1F}, // E
        {0x1F, 0x10, 0x10, 0x1E, 0x10, 0x10, 0x10}, // F
        {0x0E, 0x11, 0x10, 0x17, 0x11, 0x11, 0x0F}, // G
        {0x11, 0x11, 0x11, 0x1F, 0x11, 0x11, 0x11}, // H
        {0x0E, 0x04, 0x04, 0x04, 0x04, 0x04, 0x0E}, // I
        {0x07, 0x02, 0x02, 0x02, 0x02, 0x12, 0x0C}, // J
        {0x11, 0x12, 0x14, 0x18, 0x14, 0x12, 0x11}, // K
        {0x10, 0x10, 0x10, 0x10, 0x10, 0x10, 0x1F}, // L
        {0x11, 0x1B, 0x15, 0x15, 0x11, 0x11, 0x11}, // M
        {0x11, 0x11, 0x19, 0x15, 0x13, 0x11, 0x11}, // N
        {0x0E, 0x11, 0x11, 0x11, 0x11, 0x11, 0x0E}, // O
        {0x1E, 0x11, 0x11, 0x1E, 0x10, 0x10, 0x10}, // P
        {0x0E, 0x11, 0x11, 0x11, 0x15, 0x12, 0x0D}, // Q
        {0x1E, 0x11, 0x11, 0x1E, 0x14, 0x12, 0x11}, // R
        {0x0F, 0x10, 0x10, 0x0E, 0x01, 0x01, 0x1E}, // S
        {0x1F, 0x04, 0x04, 0x04, 0x04, 0x04, 0x04}, // T
        {0x11, 0x11, 0x11, 0x11, 0x11, 0x11, 0x0E}, // U
        {0x11, 0x11, 0x11, 0x11, 0x11, 0x0A, 0x04}, // V
        {0x11, 0x11, 0x11, 0x15, 0x15, 0x15, 0x0A}, // W
        {0x11, 0x11, 0x0A, 0x04, 0x0A, 0x11, 0x11}, // X
        {0x11, 0x11, 0x0A, 0x04, 0x04, 0x04, 0x04}, // Y
        {0x1F, 0x01, 0x02, 0x04, 0x08, 0x10, 0x1F}, // Z
    }};
    // The cast matters: char may be negative for non-ASCII bytes, and toupper is undefined for
    // negative values other than EOF.
    const int upper = std::toupper(static_cast<unsigned char>(c));
    if (upper >= 'A' && upper <= 'Z') {
        return &letters[static_cast<std::size_t>(upper - 'A')];
    }
    return nullptr;
}

} // namespace

int LabelFont::TextWidth(const std::string& text, int scale) {
    if (text.empty()) {
        return 0;
    }
    // Every letter takes its width plus a gap, less the gap after the last one: 3 letters at scale
    // 2 give 3 * 6 * 2 - 2 = 34. Bytes are counted, so a multi-byte UTF-8 character takes several
    // cells, as it does in Draw.
    return static_cast<int>(text.size()) * (GlyphWidth + 1) * scale - scale;
}

void LabelFont::Draw(std::vector<std::uint8_t>& rgba, int width, int height, int x, int y,
                     const std::string& text, int scale, std::uint32_t rgb) {
    int penX = x;
    for (char c : text) {
        if (const Glyph* glyph = Find(c)) {
            for (int row = 0; row < GlyphHeight; ++row) {
                for (int col = 0; col < GlyphWidth; ++col) {
                    // Column 0 shifts by 4 and column 4 by 0, so the bits are read from left to
                    // right.
                    if (((*glyph)[static_cast<std::size_t>(row)] >> (GlyphWidth - 1 - col) & 1u) == 0) {
                        continue;
                    }
                    for (int sy = 0; sy < scale; ++sy) {
                        for (int sx = 0; sx < scale; ++sx) {
                            const int px = penX + col * scale + sx;
                            const int py = y + row * scale + sy;
                            // Clipping is per pixel, so text across an edge is cut rather than
                            // dropped. It has to come before the casts below, which would turn a
                            // negative coordinate into a huge index.
                            if (px < 0 || py < 0 || px >= width || py >= height) {
                                continue;
                            }
                            // Requires rgba to hold at least width * height * 4 bytes.
                            const std::size_t at =
                                (static_cast<std::size_t>(py) * static_cast<std::size_t>(width) +
                                 static_cast<std::size_t>(px)) *
                                4;
                            rgba[at] = static_cast<std::uint8_t>(rgb >> 16 & 0xffu);
                            rgba[at + 1] = static_cast<std::uint8_t>(rgb >> 8 & 0xffu);
                            rgba[at + 2] = static_cast<std::uint8_t>(rgb & 0xffu);
                            rgba[at + 3] = 0xff;
                        }
                    }
                }
            }
        }
        // Runs for unknown characters too, leaving a blank cell that keeps the width in step with
        // TextWidth.
        penX += (GlyphWidth + 1) * scale;
    }
}

} // namespace modelsheet
