/*
 * Lays out short strings with TextLayout::Lay and compares lines, positions and sizes with numbers
 * worked out by hand. FakeMetrics stands in for a font, so each expected value follows from the
 * pixel size alone. Box supplies the settings, and Lines turns the placed glyphs back into text
 * for comparison. At the default 10 px a Latin letter or space advances 5 px and a wide character
 * 10 px.
 */
#include "engine/backend/desktop/TextLayout.h"

#include <gtest/gtest.h>

#include <string>

namespace engine {
namespace {

// Latin and spaces are half an em wide, wide scripts a whole em; "AV" kerns by -0.1 em.
class FakeMetrics : public GlyphMetrics {
public:
    // The glyph index carries the code point itself, which lets Advance and Kern tell characters
    // apart without a font.
    Glyph Find(char32_t c) const override { return {nullptr, static_cast<int>(c)}; }
    float Advance(Glyph g, float px) const override {
        return TextLayout::IsWideScript(static_cast<char32_t>(g.index)) ? px : px * 0.5f;
    }
    float Kern(Glyph a, Glyph b, float px) const override {
        return a.index == 'A' && b.index == 'V' ? -0.1f * px : 0.0f;
    }
    float Ascent(float px) const override { return 0.8f * px; }
    float Descent(float px) const override { return 0.2f * px; }
    float LineHeight(float px) const override { return 1.2f * px; }
};

TextLayout::Settings Box(float width, float height, float px = 10.0f) {
    TextLayout::Settings s;
    s.px = px;
    s.width = width;
    s.height = height;
    return s;
}

// The text of each laid-out line, rebuilt from the glyphs' baselines.
std::vector<std::u32string> Lines(const TextLayout::Result& r) {
    // A change of baseline starts a new line. Spaces appear in none of the expected strings, and a
    // line without glyphs would leave no entry here.
    std::vector<std::u32string> lines;
    // Starts at a value no glyph in these cases has, so the first glyph opens a line before back()
    // is used.
    float baseline = -1.0f;
    for (const auto& g : r.glyphs) {
        if (g.baseline != baseline) {
            lines.emplace_back();
            baseline = g.baseline;
        }
        lines.back().push_back(g.codepoint);
    }
    return lines;
}

struct BreakCase {
    const char* name;
    std::u32string text;
    float width;
    std::vector<std::u32string> lines;
};

class TextLayoutBreaks : public ::testing::TestWithParam<BreakCase> {};

// Checks lineCount separately from the rebuilt text, because Lines sees only lines that hold
// glyphs.
TEST_P(TextLayoutBreaks, SplitsLinesWhereTheScriptAllows) {
    const FakeMetrics m;
    const auto r = TextLayout::Lay(m, GetParam().text, Box(GetParam().width, 200));
    EXPECT_EQ(Lines(r), GetParam().lines);
    EXPECT_EQ(r.lineCount, static_cast<int>(GetParam().lines.size()));
}

// Widths are chosen around the break. "aa bb" takes 25 px and "aa bb cc" 40 px, so a width of 30
// wraps "cc" while 40 keeps everything on one line. In the full stop case four kana fill the 40 px
// exactly, and the last one moves down so that the stop does not start a line. GoogleTest builds
// test names from the lambda's result, so case names must be unique and use only letters, digits
// and underscores.
INSTANTIATE_TEST_SUITE_P(
    Cases, TextLayoutBreaks,
    ::testing::Values(BreakCase{"latin_at_spaces", U"aa bb cc", 30, {U"aabb", U"cc"}},
                      BreakCase{"exact_fit_stays", U"aa bb cc", 40, {U"aabbcc"}},
                      BreakCase{"long_word_by_character", U"abcdefgh", 20, {U"abcd", U"efgh"}},
                      BreakCase{"han_anywhere", U"你好宠物你好", 35, {U"你好宠", U"物你好"}},
                      BreakCase{"hangul_anywhere", U"안녕하세요", 30, {U"안녕하", U"세요"}},
                      BreakCase{"no_line_starting_with_full_stop", U"ああああ。", 40, {U"あああ", U"あ。"}},
                      BreakCase{"latin_word_after_han", U"你好PetPen", 40, {U"你好", U"PetPen"}},
                      BreakCase{"hard_break", U"ab\ncd", 100, {U"ab", U"cd"}},
                      BreakCase{"no_wrap_when_it_fits", U"Hello PetPen", 1000, {U"HelloPetPen"}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(TextLayout, SpacesNeitherStartWrappedLinesNorCountAtLineEnds) {
    const FakeMetrics m;
    // With its four spaces the text needs 10 + 20 + 10 = 40 px, so "bb" wraps at 25.
    const auto r = TextLayout::Lay(m, U"aa    bb", Box(25, 100));
    ASSERT_EQ(Lines(r), (std::vector<std::u32string>{U"aa", U"bb"}));
    EXPECT_FLOAT_EQ(r.glyphs[2].x, 0.0f); // "bb" starts at the left edge
    EXPECT_FLOAT_EQ(r.width, 10.0f);      // the hanging spaces are not part of the width
    // After a hard break, leading spaces are the writer's indentation and stay.
    const auto indented = TextLayout::Lay(m, U"a\n  b", Box(100, 100));
    // Index 1 is "b", since the spaces yield no glyphs; the two of them still push it 2 × 5 = 10
    // px in.
    EXPECT_FLOAT_EQ(indented.glyphs[1].x, 10.0f);
}

struct AlignCase {
    TextAnchor anchor;
    float x;
    float baseline;
};

TEST(TextLayout, AlignsTheBlockInsideTheRectangle) {
    const FakeMetrics m;
    // "ab" is 10 px wide; one line is 10 px tall (ascent 8 + descent 2) in a 100 × 100 box.
    const AlignCase cases[] = {{TextAnchor::UpperLeft, 0, 8},      {TextAnchor::UpperRight, 90, 8},
                               {TextAnchor::MiddleCenter, 45, 53}, {TextAnchor::MiddleLeft, 0, 53},
                               {TextAnchor::LowerCenter, 45, 98},  {TextAnchor::LowerRight, 90, 98}};
    // Middle centre, for example: x = (100 - 10) / 2 = 45, and the baseline is the block's top at
    // 45 plus the ascent of 8, giving 53.
    for (const AlignCase& c : cases) {
        auto s = Box(100, 100);
        s.alignment = c.anchor;
        const auto r = TextLayout::Lay(m, U"ab", s);
        ASSERT_EQ(r.glyphs.size(), 2u);
        EXPECT_FLOAT_EQ(r.glyphs[0].x, c.x) << static_cast<int>(c.anchor);
        EXPECT_FLOAT_EQ(r.glyphs[0].baseline, c.baseline) << static_cast<int>(c.anchor);
    }
}

TEST(TextLayout, LineSpacingAndKerningMoveTheGlyphs) {
    const FakeMetrics m;
    auto s = Box(100, 100);
    s.lineSpacing = 1.5f;
    const auto r = TextLayout::Lay(m, U"AV\nA", s);
    ASSERT_EQ(r.glyphs.size(), 3u);
    EXPECT_FLOAT_EQ(r.glyphs[1].x, 5.0f - 1.0f);                      // V pulled in by the kerning
    EXPECT_FLOAT_EQ(r.glyphs[2].baseline - r.glyphs[0].baseline, 18); // 1.2 em × 1.5
    // The first line counts only ascent plus descent, 10 px; line spacing applies to the step to
    // the next line.
    EXPECT_FLOAT_EQ(r.height, 10.0f + 18.0f);
}

TEST(TextLayout, BestFitTakesTheLargestSizeThatFits) {
    const FakeMetrics m;
    const std::u32string text = U"Merge two twins to get a new pet";
    auto s = Box(120, 60);
    s.bestFit = true;
    s.minPx = 6;
    s.maxPx = 40;
    const auto r = TextLayout::Lay(m, text, s);
    EXPECT_TRUE(r.fits);
    // Strict bounds show that the size was found between the limits, not clamped to one of them.
    EXPECT_GT(r.px, 6.0f);
    EXPECT_LT(r.px, 40.0f);
    // A fresh Box leaves bestFit unset, so this lays the text out at exactly one pixel more and
    // shows that the chosen size was close to the largest.
    auto bigger = Box(120, 60, r.px + 1.0f);
    EXPECT_FALSE(TextLayout::Lay(m, text, bigger).fits);

    // Nothing fits: the minimum size, reported as overflowing.
    auto tiny = s;
    // Even one line at the 6 px minimum is 6 px tall, so a height of 3 rules out every allowed
    // size.
    tiny.height = 3;
    const auto floor = TextLayout::Lay(m, text, tiny);
    EXPECT_FLOAT_EQ(floor.px, 6.0f);
    EXPECT_FALSE(floor.fits);
}

} // namespace
} // namespace engine
