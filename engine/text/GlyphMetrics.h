#pragma once
// GlyphMetrics — what text layout needs from a font: which face draws a code point, advances,
// kerning and line metrics, all in pixels for a font size in pixels per em.
namespace engine {

class FontFace;

class GlyphMetrics {
public:
    struct Glyph {
        const FontFace* face = nullptr; // null only when no font exists at all
        int index = 0;                  // glyph index in that face (0: the face's missing-glyph box)
    };

    virtual ~GlyphMetrics() = default;
    virtual Glyph Find(char32_t codepoint) const = 0;
    virtual float Advance(Glyph glyph, float px) const = 0;
    virtual float Kern(Glyph left, Glyph right, float px) const = 0;
    virtual float Ascent(float px) const = 0;     // above the baseline, positive
    virtual float Descent(float px) const = 0;    // below the baseline, positive
    virtual float LineHeight(float px) const = 0; // baseline to baseline
};

} // namespace engine
