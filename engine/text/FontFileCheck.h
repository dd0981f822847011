#pragma once
// FontFileCheck — walks the parts of a TrueType/OpenType file (or collection) that the glyph
// reader follows, and says whether every offset and length it will read lands inside the file.
// The reader trusts its input, so a font is handed to it only after this check passes.
#include <cstdint>
#include <span>
#include <string>

namespace engine {

class FontFileCheck {
public:
    struct Result {
        std::string error;  // empty when the face can be read
        int glyphCount = 0; // glyph indices below this are safe to ask for
        bool cff = false;   // outlines in a CFF table
        std::uint32_t cffOffset = 0;
        std::uint32_t cffLength = 0;
        bool kern = false; // the kern table can be searched
        bool gpos = false; // the GPOS pair adjustments can be searched
        bool name = false; // every name record lies inside the name table

        bool ok() const { return error.empty(); }
    };

    // Faces in the file: 1 for a plain font, the count of a sound collection, 0 otherwise.
    static int FaceCount(std::span<const std::uint8_t> bytes);
    // Offset of face `index`, or -1.
    static std::int64_t FaceOffset(std::span<const std::uint8_t> bytes, int index);
    // The whole check of face `index`.
    static Result Check(std::span<const std::uint8_t> bytes, int index);

    // Deepest chain of composite glyphs that is followed; real fonts use two or three.
    static constexpr int kMaxCompositeDepth = 8;
};

} // namespace engine
