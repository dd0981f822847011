/*
 * Answers whether a font maps a character to a glyph by loading its bytes through the engine's
 * font loader and asking that face for the glyph index.
 */
#include "tools/petpen-data/FontCoverage.h"

#include "engine/text/FontFace.h"
#include "engine/text/FontFileCheck.h"

namespace datatool {

struct FontCoverage::Face {
    std::unique_ptr<engine::FontFace> face;
};

std::optional<FontCoverage> FontCoverage::FromBytes(std::vector<std::uint8_t> bytes, std::string* error) {
    auto shared = engine::FontFile::FromBytes(std::move(bytes));
    std::string why;
    auto face = engine::FontFace::Load(shared, 0, "coverage", &why);
    if (!face) {
        if (error != nullptr) {
            *error = why;
        }
        return std::nullopt;
    }
    // The loaded face is held through a shared pointer, so copies of a FontCoverage share it.
    auto holder = std::make_shared<Face>();
    holder->face = std::move(face);
    return FontCoverage(std::move(holder));
}

int FontCoverage::FaceCount(const std::vector<std::uint8_t>& bytes) {
    return engine::FontFileCheck::FaceCount(bytes);
}

bool FontCoverage::Has(char32_t codepoint) const {
    return m_face->face->FindGlyph(codepoint) != 0;
}

} // namespace datatool
