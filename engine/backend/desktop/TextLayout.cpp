/*
 * Turns text into positioned glyphs in two passes for each font size tried: the string is first
 * broken into lines of glyphs with their advances, then each line is measured, aligned and given
 * pen positions. Lay runs this once at a fixed size, or repeatedly in a binary search when best
 * fit is on, steered by the fits flag of each result. Both passes add kerning to advances in the
 * same way, so the width that decides a wrap agrees with the placed width. Nothing is kept between
 * calls.
 */
#include "engine/backend/desktop/TextLayout.h"

#include <algorithm>
#include <cmath>

namespace engine {
namespace {

bool IsSpace(char32_t c) {
    return c == U' ' || c == U'\t' || c == 0x3000;
}

// Characters that must not begin a line (closing marks, small kana, sentence punctuation).
bool NoLineStart(char32_t c) {
    static constexpr std::u32string_view kSet =
        U"!),.:;?]}、。，．：；？！）」』】〕〉》ーぁぃぅぇぉっゃゅょゎァィゥェォッャュョヮ～…・ﾞﾟ%";
    return kSet.find(c) != std::u32string_view::npos;
}

// Characters that must not end a line (opening marks).
bool NoLineEnd(char32_t c) {
    static constexpr std::u32string_view kSet = U"([{「『【〔〈《（";
    return kSet.find(c) != std::u32string_view::npos;
}

struct Pending {
    GlyphMetrics::Glyph glyph;
    char32_t codepoint;
    float advance;
};

struct Line {
    std::vector<Pending> glyphs;
};

// Kerning is added only between neighbours, so n glyphs take n - 1 kerns. Trimming drops trailing
// spaces alone; leading ones still count, so they shift centred and right-aligned text.
float ShapeWidth(const GlyphMetrics& m, const std::vector<Pending>& glyphs, float px, bool trimSpaces) {
    std::size_t end = glyphs.size();
    while (trimSpaces && end > 0 && IsSpace(glyphs[end - 1].codepoint)) {
        --end;
    }
    float w = 0.0f;
    for (std::size_t i = 0; i < end; ++i) {
        if (i > 0) {
            w += m.Kern(glyphs[i - 1].glyph, glyphs[i].glyph, px);
        }
        w += glyphs[i].advance;
    }
    return w;
}

// Greedy, in one pass: glyphs go onto the last line until one overflows, then the tail after the
// last break opportunity moves to a new line. The result holds at least one line, even for empty
// text, and LayAtSize relies on that.
std::vector<Line> BreakLines(const GlyphMetrics& m, std::u32string_view text, float px, float width,
                             bool wrap) {
    std::vector<Line> lines(1);
    std::size_t breakAt = 0; // index in the current line before which it may break; 0: none
    bool wrapped = false;    // the current line began at a wrap (not at a line break)
    float x = 0.0f;
    char32_t previous = 0;
    for (char32_t c : text) {
        // Skipping the carriage return makes "\r\n" count as a single line break.
        if (c == U'\r') {
            continue;
        }
        if (c == U'\n') {
            lines.emplace_back();
            breakAt = 0;
            wrapped = false;
            x = 0.0f;
            previous = 0;
            continue;
        }
        Line* line = &lines.back();
        // Recorded before c is added, so the index is where c itself will land if it starts the
        // next line.
        if (!line->glyphs.empty() && TextLayout::CanBreakBetween(previous, c)) {
            breakAt = line->glyphs.size();
        }
        // Tabs and ideographic spaces are measured with the plain space glyph, while the stored
        // codepoint stays the original one.
        const GlyphMetrics::Glyph g = m.Find(IsSpace(c) ? U' ' : c);
        const float advance = m.Advance(g, px);
        const float kern = line->glyphs.empty() ? 0.0f : m.Kern(line->glyphs.back().glyph, g, px);
        // Spaces never trigger a wrap; they may run past the edge and the next visible character
        // wraps instead. A line's first glyph is accepted whatever its width, so each line makes
        // progress even in a rectangle narrower than one glyph. With width 100 and x 95, an
        // advance of 8 gives 103 and wraps; the 0.01 absorbs rounding.
        if (wrap && !IsSpace(c) && !line->glyphs.empty() && x + kern + advance > width + 0.01f) {
            // Break at the last opportunity, or right here when the word fills the whole line.
            const std::size_t cut = breakAt > 0 ? breakAt : line->glyphs.size();
            Line next;
            next.glyphs.assign(line->glyphs.begin() + static_cast<std::ptrdiff_t>(cut), line->glyphs.end());
            line->glyphs.resize(cut);
            // A break never leaves spaces at the start of the new line.
            while (!next.glyphs.empty() && IsSpace(next.glyphs.front().codepoint)) {
                next.glyphs.erase(next.glyphs.begin());
            }
            lines.push_back(std::move(next));
            line = &lines.back();
            breakAt = 0;
            wrapped = true;
            // The carried glyphs are measured again because their old positions included the part
            // left on the line above.
            x = ShapeWidth(m, line->glyphs, px, false);
        }
        if (IsSpace(c) && line->glyphs.empty() && wrapped) {
            previous = c; // swallowed at a wrapped line's start
            continue;
        }
        // Kerning is looked up afresh here, since a wrap may have changed which glyph comes before
        // c.
        x += (line->glyphs.empty() ? 0.0f : m.Kern(line->glyphs.back().glyph, g, px)) + advance;
        line->glyphs.push_back({g, c, advance});
        previous = c;
    }
    return lines;
}

TextLayout::Result LayAtSize(const GlyphMetrics& m, std::u32string_view text, const TextLayout::Settings& s,
                             float px) {
    TextLayout::Result r;
    r.px = px;
    const std::vector<Line> lines = BreakLines(m, text, px, s.width, s.wrap);
    r.lineCount = static_cast<int>(lines.size());
    const float ascent = m.Ascent(px);
    const float descent = m.Descent(px);
    const float step = m.LineHeight(px) * s.lineSpacing;
    // Only the gaps between baselines use the line step: ascent 10, descent 3 and step 15 over
    // three lines give 10 + 3 + 30 = 43.
    r.height = ascent + descent + step * static_cast<float>(lines.size() - 1);

    // The anchor value counts row by row, three columns to a row: value 5 gives column 2 (right)
    // and row 1 (middle).
    const int column = static_cast<int>(s.alignment) % 3; // left, centre, right
    const int row = static_cast<int>(s.alignment) / 3;    // upper, middle, lower
    // Negative when the text is taller than the rectangle, so middle alignment overflows equally
    // above and below: height 40 with text of 60 starts at -10.
    const float top = row == 0 ? 0.0f : (row == 1 ? (s.height - r.height) * 0.5f : s.height - r.height);
    for (std::size_t li = 0; li < lines.size(); ++li) {
        const auto& glyphs = lines[li].glyphs;
        const float w = ShapeWidth(m, glyphs, px, true);
        r.width = std::max(r.width, w);
        const float left = column == 0 ? 0.0f : (column == 1 ? (s.width - w) * 0.5f : s.width - w);
        const float baseline = top + ascent + step * static_cast<float>(li);
        float x = left;
        for (std::size_t i = 0; i < glyphs.size(); ++i) {
            if (i > 0) {
                x += m.Kern(glyphs[i - 1].glyph, glyphs[i].glyph, px);
            }
            // Spaces produce no placed glyph but still move the pen below.
            if (!IsSpace(glyphs[i].codepoint)) {
                r.glyphs.push_back({glyphs[i].glyph, glyphs[i].codepoint, x, baseline});
            }
            x += glyphs[i].advance;
        }
    }
    // Width counts only when wrapping; unwrapped text may run past the sides and still fit. Half a
    // pixel of overshoot is tolerated.
    r.fits = r.height <= s.height + 0.5f && (!s.wrap || r.width <= s.width + 0.5f);
    return r;
}

} // namespace

bool TextLayout::IsWideScript(char32_t c) {
    return (c >= 0x1100 && c <= 0x11FF) || // Hangul Jamo
           (c >= 0x2E80 && c <= 0x9FFF) || // CJK radicals, punctuation, kana, Han
           (c >= 0xAC00 && c <= 0xD7AF) || // Hangul syllables
           (c >= 0xF900 && c <= 0xFAFF) || // compatibility ideographs
           (c >= 0xFF00 && c <= 0xFFEF) || // full-width forms
           (c >= 0x20000 && c <= 0x3FFFF); // supplementary ideographs
}

// The order of the tests matters: the space rules come first, so a break after a space is allowed
// even before closing punctuation. Without a space, one wide character on either side is enough,
// so a line may break between a Latin letter and a Han character, but not between two Latin
// letters.
bool TextLayout::CanBreakBetween(char32_t before, char32_t after) {
    if (IsSpace(after)) {
        return false; // spaces hang at the end of the line
    }
    if (IsSpace(before)) {
        return true;
    }
    if (!IsWideScript(before) && !IsWideScript(after)) {
        return false;
    }
    return !NoLineStart(after) && !NoLineEnd(before);
}

TextLayout::Result TextLayout::Lay(const GlyphMetrics& metrics, std::u32string_view text, const Settings& s) {
    if (!s.bestFit) {
        return LayAtSize(metrics, text, s, s.px);
    }
    // Largest whole pixel size that fits; the smallest one when none does.
    int lo = static_cast<int>(std::ceil(std::max(1.0f, s.minPx)));
    // Raising the maximum to at least lo keeps the range from being empty when the limits are
    // reversed or enclose no whole size: 10.2 to 10.8 tries only 11.
    int hi = static_cast<int>(std::floor(std::max(s.maxPx, static_cast<float>(lo))));
    Result best = LayAtSize(metrics, text, s, static_cast<float>(lo));
    if (!best.fits) {
        return best;
    }
    // Here lo is a size known to fit and best is its layout. Rounding mid up guarantees progress:
    // with lo 39 and hi 40, mid is 40, whereas rounding down would give 39 forever. The search
    // relies on larger sizes not fitting once a smaller one fails.
    while (lo < hi) {
        const int mid = (lo + hi + 1) / 2;
        Result r = LayAtSize(metrics, text, s, static_cast<float>(mid));
        if (r.fits) {
            lo = mid;
            best = std::move(r);
        } else {
            hi = mid - 1;
        }
    }
    return best;
}

} // namespace engine
