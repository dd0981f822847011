#pragma once
// TextLayout — places the glyphs of a text inside a rectangle: hard line breaks at "\n",
// wrapping at spaces for Latin and between any two characters of Han, kana and Hangul (never
// before closing punctuation such as "。" or "!"), words longer than the line broken where
// they overflow, alignment, line spacing and best fit. Pure arithmetic on GlyphMetrics, so
// it runs (and is tested) without GL.
#include <string_view>
#include <vector>

#include "engine/backend/desktop/GlyphMetrics.h"
#include "engine/ui/Text.h"

namespace engine {

class TextLayout {
public:
    struct Settings {
        float px = 14.0f;   // font size, pixels per em
        float width = 0.0f; // rectangle, pixels
        float height = 0.0f;
        TextAnchor alignment = TextAnchor::UpperLeft;
        float lineSpacing = 1.0f;
        bool wrap = true;     // wrap at the rectangle's width
        bool bestFit = false; // pick the largest size in minPx..maxPx that fits
        float minPx = 10.0f;
        float maxPx = 40.0f;
    };

    struct PlacedGlyph {
        GlyphMetrics::Glyph glyph;
        char32_t codepoint = 0;
        float x = 0.0f;        // pen position, pixels right of the rectangle's left edge
        float baseline = 0.0f; // pixels below the rectangle's top edge
    };

    struct Result {
        std::vector<PlacedGlyph> glyphs; // spaces and line breaks are left out
        float px = 0.0f;                 // the size used (differs from Settings::px with best fit)
        int lineCount = 0;
        float width = 0.0f;  // widest line
        float height = 0.0f; // first ascent to last descent
        bool fits = true;    // within the rectangle
    };

    static Result Lay(const GlyphMetrics& metrics, std::u32string_view text, const Settings& settings);

    // Whether a line may break between these two characters.
    static bool CanBreakBetween(char32_t before, char32_t after);
    static bool IsWideScript(char32_t c);
};

} // namespace engine
