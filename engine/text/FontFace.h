#pragma once
// FontFace — one face of a TrueType/OpenType file (or of a collection such as Noto Sans CJK's
// .ttc), read with stb_truetype: glyph lookup, metrics in font units and glyph rasterising.
// Every file passes FontFileCheck before the reader sees it; a damaged one gives no face.
#include <memory>
#include <string>
#include <vector>

#include "engine/text/FontFile.h"

struct stbtt_fontinfo;

namespace engine {

class FontFace {
public:
    using Bytes = std::shared_ptr<const FontFile>;

    struct Bitmap {
        int width = 0;
        int height = 0;
        int left = 0; // offset of the bitmap's left edge from the pen, pixels
        int top = 0;  // offset of its top row from the baseline, pixels (negative: above)
        std::vector<unsigned char> coverage; // width * height, top row first
    };

    ~FontFace();
    FontFace(const FontFace&) = delete;
    FontFace& operator=(const FontFace&) = delete;

    // Number of faces in a font file (1 for a plain .ttf/.otf, 0 when it is no font).
    static int FaceCount(const FontFile& bytes);
    // Face `index` of the file; null when there is no such face or it is damaged (why, in `error`).
    static std::unique_ptr<FontFace> Load(Bytes bytes, int index, std::string label,
                                          std::string* error = nullptr);

    // Family name from the font's name table ("Noto Sans CJK KR", "Comfortaa").
    const std::string& familyName() const { return m_family; }
    // Where it came from, for log lines: file path and face index.
    const std::string& label() const { return m_label; }

    // 0 when the face has no glyph for the code point.
    int FindGlyph(char32_t codepoint) const;
    // Glyph indices outside the face give nothing (no advance, no bitmap).
    bool HasGlyph(int glyph) const;
    int glyphCount() const { return m_glyphCount; }
    // Pixels per font unit for a font size of `px` pixels per em.
    float ScaleForSize(float px) const;
    int ascent() const { return m_ascent; }   // font units, above the baseline (positive)
    int descent() const { return m_descent; } // font units, below the baseline (negative)
    int lineGap() const { return m_lineGap; }
    int AdvanceUnits(int glyph) const;
    // Pair kerning in font units; 0 unless kerning is on.
    int KernUnits(int left, int right) const;
    // Large CJK collections have no useful kerning and a slow lookup, so it is opt-in.
    void SetKerning(bool on) { m_kerning = on; }
    Bitmap Rasterize(int glyph, float scale) const;

    // Larger glyph bitmaps are not made.
    static constexpr int kMaxBitmapSide = 2048;

private:
    FontFace();

    Bytes m_bytes;
    std::unique_ptr<stbtt_fontinfo> m_info;
    std::string m_family;
    std::string m_label;
    int m_ascent = 0;
    int m_descent = 0;
    int m_lineGap = 0;
    int m_glyphCount = 0;
    bool m_kerning = false;
};

} // namespace engine
