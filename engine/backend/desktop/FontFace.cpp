/*
 * Wraps one stb_truetype face: loading checks the face index, initialises the parser over the
 * shared file bytes and caches the family name and vertical metrics. Glyph queries then go through
 * that parser state, with advances and kerning in font units, and rasterising takes the scale that
 * ScaleForSize computes.
 */
#include "engine/backend/desktop/FontFace.h"

#define STB_TRUETYPE_IMPLEMENTATION
#define STBTT_STATIC
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wunused-function"
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"
#pragma GCC diagnostic ignored "-Wsign-compare"
#pragma GCC diagnostic ignored "-Wcast-qual"
#include <stb/stb_truetype.h>
#pragma GCC diagnostic pop

namespace engine {
namespace {

// Name-table strings are UTF-16BE on the Windows platform; family names here are ASCII.
std::string NarrowUtf16Be(const char* s, int length) {
    std::string out;
    // The length counts bytes, two per character; an odd last byte is ignored, and anything beyond
    // ASCII becomes '?'.
    for (int i = 0; i + 1 < length; i += 2) {
        const int c = (static_cast<unsigned char>(s[i]) << 8) | static_cast<unsigned char>(s[i + 1]);
        out.push_back(c < 0x80 ? static_cast<char>(c) : '?');
    }
    return out;
}

std::string FamilyName(const stbtt_fontinfo& info) {
    int length = 0;
    // Windows, Unicode BMP, US English: typographic family (16) first, then family (1).
    for (int id : {16, 1}) {
        // The returned string points into the font data and has no terminator, so the length must
        // travel with it.
        if (const char* s = stbtt_GetFontNameString(&info, &length, STBTT_PLATFORM_ID_MICROSOFT,
                                                    STBTT_MS_EID_UNICODE_BMP, STBTT_MS_LANG_ENGLISH, id)) {
            return NarrowUtf16Be(s, length);
        }
    }
    // Mac Roman names use one byte per character and need no narrowing.
    if (const char* s = stbtt_GetFontNameString(&info, &length, STBTT_PLATFORM_ID_MAC, STBTT_MAC_EID_ROMAN,
                                                STBTT_MAC_LANG_ENGLISH, 1)) {
        return std::string(s, static_cast<std::size_t>(length));
    }
    return {};
}

} // namespace

FontFace::FontFace() : m_info(std::make_unique<stbtt_fontinfo>()) {}
// Defined here because unique_ptr needs the complete stbtt_fontinfo to delete it, and the header
// only declares that type.
FontFace::~FontFace() = default;

int FontFace::FaceCount(const FontFile& bytes) {
    // stb_truetype is given no length, and reading a collection's face count touches the first 12
    // bytes.
    if (bytes.size() < 12) {
        return 0;
    }
    const int n = stbtt_GetNumberOfFonts(bytes.data());
    return n < 0 ? 0 : n;
}

std::unique_ptr<FontFace> FontFace::Load(Bytes bytes, int index, std::string label) {
    if (!bytes || index < 0 || index >= FaceCount(*bytes)) {
        return nullptr;
    }
    const int offset = stbtt_GetFontOffsetForIndex(bytes->data(), index);
    if (offset < 0) {
        return nullptr;
    }
    std::unique_ptr<FontFace> face(new FontFace());
    if (stbtt_InitFont(face->m_info.get(), bytes->data(), offset) == 0) {
        return nullptr;
    }
    // The parser state keeps raw pointers into these bytes, so the face must share their ownership
    // for as long as it lives.
    face->m_bytes = std::move(bytes);
    face->m_family = FamilyName(*face->m_info);
    face->m_label = std::move(label);
    stbtt_GetFontVMetrics(face->m_info.get(), &face->m_ascent, &face->m_descent, &face->m_lineGap);
    return face;
}

int FontFace::FindGlyph(char32_t codepoint) const {
    return stbtt_FindGlyphIndex(m_info.get(), static_cast<int>(codepoint));
}

float FontFace::ScaleForSize(float px) const {
    return stbtt_ScaleForMappingEmToPixels(m_info.get(), px);
}

int FontFace::AdvanceUnits(int glyph) const {
    int advance = 0;
    int bearing = 0;
    stbtt_GetGlyphHMetrics(m_info.get(), glyph, &advance, &bearing);
    return advance;
}

int FontFace::KernUnits(int left, int right) const {
    return m_kerning ? stbtt_GetGlyphKernAdvance(m_info.get(), left, right) : 0;
}

FontFace::Bitmap FontFace::Rasterize(int glyph, float scale) const {
    Bitmap b;
    int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    stbtt_GetGlyphBitmapBox(m_info.get(), glyph, scale, scale, &x0, &y0, &x1, &y1);
    // The box has y pointing down from the baseline: corners (1, -10) and (9, 2) give left 1, top
    // -10 and an 8 by 12 bitmap of 96 bytes.
    b.left = x0;
    b.top = y0;
    b.width = x1 - x0;
    b.height = y1 - y0;
    // Glyphs without an outline, such as a space, end up here; FontAtlas takes width 0 to mean
    // nothing to draw.
    if (b.width <= 0 || b.height <= 0) {
        b.width = b.height = 0;
        return b;
    }
    b.coverage.assign(static_cast<std::size_t>(b.width) * static_cast<std::size_t>(b.height), 0);
    stbtt_MakeGlyphBitmap(m_info.get(), b.coverage.data(), b.width, b.height, b.width, scale, scale, glyph);
    return b;
}

} // namespace engine
