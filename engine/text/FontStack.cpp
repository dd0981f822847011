/*
 * Picks a face for each code point and scales that face's font units to pixels. Find hands out
 * pairs of face and index that Advance and Kern take back, while the line metrics use the front
 * face alone. With no faces, fixed fractions of px stand in.
 */
#include "engine/text/FontStack.h"

#include "engine/text/FontFace.h"

namespace engine {

GlyphMetrics::Glyph FontStack::Find(char32_t codepoint) const {
    for (const FontFace* face : m_faces) {
        if (const int g = face->FindGlyph(codepoint); g != 0) {
            return {face, g};
        }
    }
    // U+FFFD itself was already searched for above, so a second pass would find nothing new.
    if (codepoint != 0xFFFD) {
        for (const FontFace* face : m_faces) {
            if (const int g = face->FindGlyph(0xFFFD); g != 0) {
                return {face, g};
            }
        }
    }
    return {m_faces.empty() ? nullptr : m_faces.front(), 0};
}

float FontStack::Advance(Glyph glyph, float px) const {
    if (glyph.face == nullptr) {
        return px * 0.5f;
    }
    return static_cast<float>(glyph.face->AdvanceUnits(glyph.index)) * glyph.face->ScaleForSize(px);
}

float FontStack::Kern(Glyph left, Glyph right, float px) const {
    // An index has meaning only within its own face, so glyphs from two faces get no kerning.
    if (left.face == nullptr || left.face != right.face) {
        return 0.0f;
    }
    return static_cast<float>(left.face->KernUnits(left.index, right.index)) * left.face->ScaleForSize(px);
}

float FontStack::Ascent(float px) const {
    return m_faces.empty()
               ? px * 0.8f
               : static_cast<float>(m_faces.front()->ascent()) * m_faces.front()->ScaleForSize(px);
}

float FontStack::Descent(float px) const {
    return m_faces.empty()
               ? px * 0.2f
               : static_cast<float>(-m_faces.front()->descent()) * m_faces.front()->ScaleForSize(px);
}

float FontStack::LineHeight(float px) const {
    if (m_faces.empty()) {
        return px * 1.2f;
    }
    const FontFace& f = *m_faces.front();
    // Ascent 800, descent -200 and gap 90 give 1090 units.
    return static_cast<float>(f.ascent() - f.descent() + f.lineGap()) * f.ScaleForSize(px);
}

} // namespace engine
