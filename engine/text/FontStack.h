#pragma once
// FontStack — faces tried in order for each code point (e.g. the rounded Latin face, then the
// CJK face of the wanted region, then any font). Line metrics come from the first face.
#include <vector>

#include "engine/text/GlyphMetrics.h"

namespace engine {

class FontStack : public GlyphMetrics {
public:
    FontStack() = default;
    explicit FontStack(std::vector<const FontFace*> faces) : m_faces(std::move(faces)) {}

    const std::vector<const FontFace*>& faces() const { return m_faces; }
    bool empty() const { return m_faces.empty(); }

    // The first face with the glyph; else U+FFFD from any face; else the first face's box.
    Glyph Find(char32_t codepoint) const override;
    float Advance(Glyph glyph, float px) const override;
    float Kern(Glyph left, Glyph right, float px) const override;
    float Ascent(float px) const override;
    float Descent(float px) const override;
    float LineHeight(float px) const override;

private:
    std::vector<const FontFace*> m_faces;
};

} // namespace engine
