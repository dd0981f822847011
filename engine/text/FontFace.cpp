#include "engine/text/FontFace.h"

#include "engine/text/FontFileCheck.h"

#define STB_TRUETYPE_IMPLEMENTATION
#define STBTT_STATIC
// Its asserts fire on odd but harmless data; reads are kept in bounds by FontFileCheck instead,
// so debug and release builds behave alike.
#define STBTT_assert(x) ((void)0)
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
    for (int i = 0; i + 1 < length; i += 2) {
        const int c = (static_cast<unsigned char>(s[i]) << 8) | static_cast<unsigned char>(s[i + 1]);
        out.push_back(c < 0x80 ? static_cast<char>(c) : '?');
    }
    return out;
}

// The reader takes the CFF table to be 512 MiB long; give it and everything found in it the
// table's real length. The walk is the reader's own, so the buffers match what it found.
void BoundCff(stbtt_fontinfo& info, const FontFileCheck::Result& check) {
    stbtt__buf b = stbtt__new_buf(info.data + check.cffOffset, check.cffLength);
    info.cff = b;
    stbtt__buf_skip(&b, 2);
    stbtt__buf_seek(&b, stbtt__buf_get8(&b));
    stbtt__cff_get_index(&b); // names
    const stbtt__buf topDicts = stbtt__cff_get_index(&b);
    stbtt__buf topDict = stbtt__cff_index_get(topDicts, 0);
    stbtt__cff_get_index(&b); // strings
    info.gsubrs = stbtt__cff_get_index(&b);
    stbtt_uint32 charStrings = 0;
    stbtt_uint32 fdArray = 0;
    stbtt_uint32 fdSelect = 0;
    stbtt__dict_get_ints(&topDict, 17, 1, &charStrings);
    stbtt__dict_get_ints(&topDict, 0x100 | 36, 1, &fdArray);
    stbtt__dict_get_ints(&topDict, 0x100 | 37, 1, &fdSelect);
    info.subrs = stbtt__get_subrs(b, topDict);
    info.fontdicts = stbtt__new_buf(nullptr, 0);
    info.fdselect = stbtt__new_buf(nullptr, 0);
    if (fdArray != 0) {
        stbtt__buf_seek(&b, static_cast<int>(fdArray));
        info.fontdicts = stbtt__cff_get_index(&b);
        info.fdselect = stbtt__buf_range(&b, static_cast<int>(fdSelect), b.size - static_cast<int>(fdSelect));
    }
    stbtt__buf_seek(&b, static_cast<int>(charStrings));
    info.charstrings = stbtt__cff_get_index(&b);
}

std::string FamilyName(const stbtt_fontinfo& info) {
    int length = 0;
    // Windows, Unicode BMP, US English: typographic family (16) first, then family (1).
    for (int id : {16, 1}) {
        if (const char* s = stbtt_GetFontNameString(&info, &length, STBTT_PLATFORM_ID_MICROSOFT,
                                                    STBTT_MS_EID_UNICODE_BMP, STBTT_MS_LANG_ENGLISH, id)) {
            return NarrowUtf16Be(s, length);
        }
    }
    if (const char* s = stbtt_GetFontNameString(&info, &length, STBTT_PLATFORM_ID_MAC, STBTT_MAC_EID_ROMAN,
                                                STBTT_MAC_LANG_ENGLISH, 1)) {
        return std::string(s, static_cast<std::size_t>(length));
    }
    return {};
}

} // namespace

FontFace::FontFace() : m_info(std::make_unique<stbtt_fontinfo>()) {}
FontFace::~FontFace() = default;

namespace {

std::span<const std::uint8_t> View(const FontFile& file) {
    return {file.data(), file.size()};
}

} // namespace

int FontFace::FaceCount(const FontFile& bytes) {
    return FontFileCheck::FaceCount(View(bytes));
}

std::unique_ptr<FontFace> FontFace::Load(Bytes bytes, int index, std::string label, std::string* error) {
    const auto refuse = [error](std::string why) -> std::unique_ptr<FontFace> {
        if (error != nullptr) {
            *error = std::move(why);
        }
        return nullptr;
    };
    if (!bytes) {
        return refuse("no data");
    }
    const FontFileCheck::Result check = FontFileCheck::Check(View(*bytes), index);
    if (!check.ok()) {
        return refuse(check.error);
    }
    const std::int64_t offset = FontFileCheck::FaceOffset(View(*bytes), index);
    std::unique_ptr<FontFace> face(new FontFace());
    stbtt_fontinfo& info = *face->m_info;
    if (stbtt_InitFont(&info, bytes->data(), static_cast<int>(offset)) == 0) {
        return refuse("the face cannot be read");
    }
    if (check.cff) {
        BoundCff(info, check);
    }
    // Tables that cannot be searched safely are left out rather than losing the whole face.
    if (!check.kern) {
        info.kern = 0;
    }
    if (!check.gpos) {
        info.gpos = 0;
    }
    face->m_glyphCount = check.glyphCount;
    face->m_bytes = std::move(bytes);
    face->m_family = check.name ? FamilyName(info) : std::string();
    face->m_label = std::move(label);
    stbtt_GetFontVMetrics(face->m_info.get(), &face->m_ascent, &face->m_descent, &face->m_lineGap);
    return face;
}

int FontFace::FindGlyph(char32_t codepoint) const {
    const int glyph = stbtt_FindGlyphIndex(m_info.get(), static_cast<int>(codepoint));
    return HasGlyph(glyph) ? glyph : 0;
}

bool FontFace::HasGlyph(int glyph) const {
    return glyph >= 0 && glyph < m_glyphCount;
}

float FontFace::ScaleForSize(float px) const {
    return stbtt_ScaleForMappingEmToPixels(m_info.get(), px);
}

int FontFace::AdvanceUnits(int glyph) const {
    if (!HasGlyph(glyph)) {
        return 0;
    }
    int advance = 0;
    int bearing = 0;
    stbtt_GetGlyphHMetrics(m_info.get(), glyph, &advance, &bearing);
    return advance;
}

int FontFace::KernUnits(int left, int right) const {
    return m_kerning && HasGlyph(left) && HasGlyph(right)
               ? stbtt_GetGlyphKernAdvance(m_info.get(), left, right)
               : 0;
}

FontFace::Bitmap FontFace::Rasterize(int glyph, float scale) const {
    Bitmap b;
    if (!HasGlyph(glyph)) {
        return b;
    }
    int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    stbtt_GetGlyphBitmapBox(m_info.get(), glyph, scale, scale, &x0, &y0, &x1, &y1);
    b.left = x0;
    b.top = y0;
    b.width = x1 - x0;
    b.height = y1 - y0;
    // A glyph box no text size could give (a broken font, or an absurd size) is drawn as nothing.
    if (b.width <= 0 || b.height <= 0 || b.width > kMaxBitmapSide || b.height > kMaxBitmapSide) {
        b.width = b.height = 0;
        return b;
    }
    b.coverage.assign(static_cast<std::size_t>(b.width) * static_cast<std::size_t>(b.height), 0);
    stbtt_MakeGlyphBitmap(m_info.get(), b.coverage.data(), b.width, b.height, b.width, scale, scale, glyph);
    return b;
}

} // namespace engine
