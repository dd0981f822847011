#include "engine/text/TextLayout.h"

#include <algorithm>
#include <cmath>

#include "engine/text/LineBreakTable.h"

namespace engine {
namespace {

bool IsSpace(char32_t c) {
    return c == U' ' || c == U'\t' || c == 0x3000;
}

// The classes the breaker tells apart: what no rule here distinguishes becomes AL. Hangul counts
// as letters, so Korean breaks only at spaces; small kana behave as non-starters.
LineBreakClass Resolved(char32_t c) {
    using L = LineBreakClass;
    switch (const L cls = LineBreakTable::Of(c)) {
    case L::AI:
    case L::CB:
    case L::H:
    case L::HL:
    case L::JL:
    case L::JT:
    case L::JV:
    case L::RI:
    case L::SA:
    case L::SG:
    case L::XX:
        return L::AL;
    case L::CJ:
        return L::NS;
    case L::EB:
    case L::EM:
        return L::ID;
    default:
        return cls;
    }
}

bool NoBreakBefore(LineBreakClass c) {
    using L = LineBreakClass;
    switch (c) {
    case L::CL:
    case L::CP:
    case L::EX:
    case L::IS:
    case L::SY:
    case L::NS:
    case L::IN:
    case L::CM:
    case L::ZWJ:
    case L::WJ:
    case L::GL:
    case L::QU:
    case L::BA:
    case L::HY:
        return true;
    default:
        return false;
    }
}

bool NoBreakAfter(LineBreakClass c) {
    using L = LineBreakClass;
    return c == L::OP || c == L::GL || c == L::WJ || c == L::ZWJ || c == L::QU || c == L::BB;
}

struct Pending {
    GlyphMetrics::Glyph glyph;
    char32_t codepoint;
    float advance;
};

struct Line {
    std::vector<Pending> glyphs;
    bool wrapped = false; // began at a wrap, not at the text's start or a line break
};

struct Broken {
    std::vector<Line> lines;
    bool splitWord = false; // a word wider than the line was cut where it overflowed
};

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

Broken BreakLines(const GlyphMetrics& m, std::u32string_view text, float px, float width, bool wrap) {
    Broken broken;
    std::vector<Line>& lines = broken.lines;
    lines.resize(1);
    std::size_t breakAt = 0; // index in the current line before which it may break; 0: none
    bool wrapped = false;    // the current line began at a wrap (not at a line break)
    float x = 0.0f;
    char32_t previous = 0;
    for (char32_t c : text) {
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
        if (!line->glyphs.empty() && TextLayout::CanBreakBetween(previous, c)) {
            breakAt = line->glyphs.size();
        }
        const GlyphMetrics::Glyph g = m.Find(IsSpace(c) ? U' ' : c);
        const float advance = m.Advance(g, px);
        const float kern = line->glyphs.empty() ? 0.0f : m.Kern(line->glyphs.back().glyph, g, px);
        if (wrap && !IsSpace(c) && !line->glyphs.empty() && x + kern + advance > width + 0.01f) {
            // Break at the last opportunity, or right here when the word fills the whole line.
            const std::size_t cut = breakAt > 0 ? breakAt : line->glyphs.size();
            broken.splitWord = broken.splitWord || breakAt == 0;
            Line next;
            next.wrapped = true;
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
            x = ShapeWidth(m, line->glyphs, px, false);
        }
        if (IsSpace(c) && line->glyphs.empty() && wrapped) {
            previous = c; // swallowed at a wrapped line's start
            continue;
        }
        x += (line->glyphs.empty() ? 0.0f : m.Kern(line->glyphs.back().glyph, g, px)) + advance;
        line->glyphs.push_back({g, c, advance});
        previous = c;
    }
    return broken;
}

std::size_t InkCount(const Line& line) {
    return static_cast<std::size_t>(std::count_if(line.glyphs.begin(), line.glyphs.end(),
                                                  [](const Pending& p) { return !IsSpace(p.codepoint); }));
}

// A wrapped Japanese or Chinese paragraph should not end in a line of one or two characters:
// break it narrower while that keeps the number of lines and gives the last line more.
Broken AvoidShortLastLine(const GlyphMetrics& m, std::u32string_view text, float px, float width,
                          Broken broken) {
    constexpr std::size_t kShortLine = 2;
    const Line& last = broken.lines.back();
    if (!last.wrapped || InkCount(last) > kShortLine || last.glyphs.empty() ||
        Resolved(last.glyphs.front().codepoint) != LineBreakClass::ID) {
        return broken;
    }
    const std::size_t count = broken.lines.size();
    for (float narrower = width - px * 0.5f; narrower > width * 0.5f; narrower -= px * 0.5f) {
        Broken tried = BreakLines(m, text, px, narrower, true);
        if (tried.lines.size() != count || tried.splitWord) {
            break;
        }
        if (InkCount(tried.lines.back()) > kShortLine) {
            return tried;
        }
    }
    return broken;
}

TextLayout::Result LayAtSize(const GlyphMetrics& m, std::u32string_view text, const TextLayout::Settings& s,
                             float px) {
    TextLayout::Result r;
    r.px = px;
    Broken broken = BreakLines(m, text, px, s.width, s.wrap);
    if (s.wrap && broken.lines.size() > 1) {
        broken = AvoidShortLastLine(m, text, px, s.width, std::move(broken));
    }
    const std::vector<Line>& lines = broken.lines;
    r.lineCount = static_cast<int>(lines.size());
    const float ascent = m.Ascent(px);
    const float descent = m.Descent(px);
    const float step = m.LineHeight(px) * s.lineSpacing;
    r.height = ascent + descent + step * static_cast<float>(lines.size() - 1);

    const int column = static_cast<int>(s.alignment) % 3; // left, centre, right
    const int row = static_cast<int>(s.alignment) / 3;    // upper, middle, lower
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
            if (!IsSpace(glyphs[i].codepoint)) {
                r.glyphs.push_back({glyphs[i].glyph, glyphs[i].codepoint, x, baseline});
            }
            x += glyphs[i].advance;
        }
    }
    r.splitWord = broken.splitWord;
    r.fits = r.height <= s.height + 0.5f && r.width <= s.width + 0.5f && !broken.splitWord;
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

bool TextLayout::CanBreakBetween(char32_t before, char32_t after) {
    using L = LineBreakClass;
    if (IsSpace(after)) {
        return false; // spaces hang at the end of the line
    }
    const L a = Resolved(after);
    if (IsSpace(before)) {
        // Closing marks stay with the text before the space too ("word !" in French).
        return a != L::CL && a != L::CP && a != L::EX && a != L::IS && a != L::SY;
    }
    const L b = Resolved(before);
    if (b == L::ZW) {
        return true;
    }
    if (NoBreakBefore(a) || NoBreakAfter(b)) {
        return false;
    }
    if (b == L::HY || b == L::BA) {
        return !(b == L::HY && a == L::NU); // after a hyphen, but "-5" stays one number
    }
    if (b == L::B2 && a == L::B2) {
        return false;
    }
    if (b == L::ID || a == L::ID) {
        return a != L::PO && b != L::PR; // "100%", "¥500" stay whole
    }
    return false; // letters, digits and their punctuation: words stay whole
}

namespace {

// The largest whole pixel size in lo..hi that fits; the size lo when none does.
TextLayout::Result LargestFitting(const GlyphMetrics& metrics, std::u32string_view text,
                                  const TextLayout::Settings& s, int lo, int hi) {
    TextLayout::Result best = LayAtSize(metrics, text, s, static_cast<float>(lo));
    if (!best.fits) {
        return best;
    }
    while (lo < hi) {
        const int mid = (lo + hi + 1) / 2;
        TextLayout::Result r = LayAtSize(metrics, text, s, static_cast<float>(mid));
        if (r.fits) {
            lo = mid;
            best = std::move(r);
        } else {
            hi = mid - 1;
        }
    }
    return best;
}

} // namespace

TextLayout::Result TextLayout::Lay(const GlyphMetrics& metrics, std::u32string_view text, const Settings& s) {
    if (!s.bestFit) {
        return LayAtSize(metrics, text, s, s.px);
    }
    const int lo = static_cast<int>(std::ceil(std::max(1.0f, s.minPx)));
    const int hi = static_cast<int>(std::floor(std::max(s.maxPx, static_cast<float>(lo))));
    if (s.wrap) {
        // A label shrunk a little reads better than one wrapped: first the lines as written, down
        // to kShrinkBeforeWrap of the largest size; only then wrapped, at the largest size that fits.
        Settings unwrapped = s;
        unwrapped.wrap = false;
        const int floor =
            std::max(lo, static_cast<int>(std::ceil(static_cast<float>(hi) * kShrinkBeforeWrap)));
        Result r = LargestFitting(metrics, text, unwrapped, floor, hi);
        if (r.fits) {
            return r;
        }
    }
    return LargestFitting(metrics, text, s, lo, hi);
}

} // namespace engine
