#pragma once
// FontCoverage — which characters a font file maps to a glyph, read from its character map.
// For the check that every shipped text can be drawn with its language's font.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace datatool {

class FontCoverage {
public:
    // The first face of a TrueType/OpenType file or collection; nothing when the bytes are no
    // font or a damaged one (why, in `error`).
    static std::optional<FontCoverage> FromBytes(std::vector<std::uint8_t> bytes,
                                                 std::string* error = nullptr);

    // Faces in the file; 0 when it is no font file at all.
    static int FaceCount(const std::vector<std::uint8_t>& bytes);

    // True when the font has a glyph for the code point (glyph 0, the missing-glyph box, is none).
    bool Has(char32_t codepoint) const;

private:
    struct Face;
    explicit FontCoverage(std::shared_ptr<const Face> face) : m_face(std::move(face)) {}

    std::shared_ptr<const Face> m_face;
};

} // namespace datatool
