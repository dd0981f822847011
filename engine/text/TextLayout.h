#pragma once
// TextLayout — places the glyphs of a text inside a rectangle: hard line breaks at "\n",
// wrapping by the line-breaking classes of Unicode (LineBreakTable): Latin and Korean at spaces
// (and Latin after hyphens), Han and kana between characters but never before closing marks or
// small kana, a Japanese or Chinese paragraph not left with a last line of one or two
// characters when a narrower break avoids it; words longer than the line are cut where they
// overflow (and then the text does not fit). Alignment, line spacing and best fit (shrink first,
// wrap only when shrinking is not enough). Pure arithmetic on GlyphMetrics, so it runs (and is
// tested) without GL.
#include <string_view>
#include <vector>

#include "engine/text/GlyphMetrics.h"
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
        float width = 0.0f;     // widest line
        float height = 0.0f;    // first ascent to last descent
        bool fits = true;       // within the rectangle, no word cut
        bool splitWord = false; // a word wider than the line was cut
    };

    // Best fit keeps a text on its written lines while it can shrink to this share of the largest size.
    static constexpr float kShrinkBeforeWrap = 2.0f / 3.0f;

    static Result Lay(const GlyphMetrics& metrics, std::u32string_view text, const Settings& settings);

    // Whether a line may break between these two characters.
    static bool CanBreakBetween(char32_t before, char32_t after);
    static bool IsWideScript(char32_t c);
};

} // namespace engine
