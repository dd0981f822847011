#pragma once
// LabelFont — a 5 x 7 pixel capital-letter font for captions on a picture, so the sheet needs no
// font file. Lower case is drawn as capitals; characters it does not know are left blank.
#include <cstdint>
#include <string>
#include <vector>

namespace modelsheet {

class LabelFont {
public:
    static constexpr int GlyphWidth = 5;
    static constexpr int GlyphHeight = 7;

    // Width in pixels of `text` drawn at `scale` (one pixel of gap between letters).
    static int TextWidth(const std::string& text, int scale);
    // Draws into top-row-first RGBA pixels; `x`, `y` is the top-left corner. Clipped to the image.
    static void Draw(std::vector<std::uint8_t>& rgba, int width, int height, int x, int y,
                     const std::string& text, int scale, std::uint32_t rgb);
};

} // namespace modelsheet
