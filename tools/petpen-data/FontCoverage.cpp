#include "tools/petpen-data/FontCoverage.h"

#define STB_TRUETYPE_IMPLEMENTATION
#define STBTT_STATIC
#include <stb/stb_truetype.h>

namespace datatool {

struct FontCoverage::Face {
    std::vector<std::uint8_t> bytes;
    stbtt_fontinfo info{};
};

std::optional<FontCoverage> FontCoverage::FromBytes(std::vector<std::uint8_t> bytes) {
    auto face = std::make_shared<Face>();
    face->bytes = std::move(bytes);
    // stb reads past its checks on tiny buffers; a font is never this small.
    if (face->bytes.size() < 64 || stbtt_GetNumberOfFonts(face->bytes.data()) <= 0) {
        return std::nullopt;
    }
    const int offset = stbtt_GetFontOffsetForIndex(face->bytes.data(), 0);
    if (offset < 0 || stbtt_InitFont(&face->info, face->bytes.data(), offset) == 0) {
        return std::nullopt;
    }
    return FontCoverage(std::move(face));
}

bool FontCoverage::Has(char32_t codepoint) const {
    return stbtt_FindGlyphIndex(&m_face->info, static_cast<int>(codepoint)) != 0;
}

} // namespace datatool
