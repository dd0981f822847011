// Font files, through the bounds check: every face that loads is asked what text layout asks.
#include "engine/text/FontFace.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    auto bytes = engine::FontFile::FromBytes(std::vector<unsigned char>(data, data + size));
    const int faces = std::min(engine::FontFace::FaceCount(*bytes), 3);
    for (int i = 0; i < faces; ++i) {
        const auto face = engine::FontFace::Load(bytes, i, "fuzz");
        if (!face) {
            continue;
        }
        face->SetKerning(true);
        const float scale = face->ScaleForSize(20.0f);
        int previous = 0;
        for (char32_t cp : {U'A', U'V', U'a', U'g', U'0', U' ', U'\u00e9', U'\uac00', U'\u3042', U'\u4e2d'}) {
            const int glyph = face->FindGlyph(cp);
            (void)face->AdvanceUnits(glyph);
            (void)face->KernUnits(previous, glyph);
            (void)face->Rasterize(glyph, scale);
            previous = glyph;
        }
        // Glyphs the character map does not reach are drawn too (fallback boxes, ligatures).
        for (int glyph = 0; glyph < std::min(face->glyphCount(), 8); ++glyph) {
            (void)face->Rasterize(glyph, scale);
        }
    }
    return 0;
}
