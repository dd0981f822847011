/*
 * Lays out short texts with made-up glyph metrics and checks where lines break, where glyphs land
 * and which size best fit picks. The metrics are round fractions of the font size, so each
 * expected number can be worked out by hand and no font is needed. Box builds the settings,
 * TextLayout::Lay returns the glyphs with their totals, and Lines turns the glyphs back into text
 * for comparison. Spaces move the glyphs after them but leave none of their own, which is why
 * expected lines such as "aabb" have no spaces in them.
 */
#include "engine/text/TextLayout.h"

#include <gtest/gtest.h>

#include <string>

namespace engine {
namespace {

// Latin and spaces are half an em wide, wide scripts a whole em; "AV" kerns by -0.1 em.
class FakeMetrics : public GlyphMetrics {
public:
    // The glyph index holds the code point itself, so Advance and Kern can tell from the glyph
    // alone which character they measure.
    Glyph Find(char32_t c) const override { return {nullptr, static_cast<int>(c)}; }
    float Advance(Glyph g, float px) const override {
        return TextLayout::IsWideScript(static_cast<char32_t>(g.index)) ? px : px * 0.5f;
    }
    // Kerning depends on the order of the pair: A then V moves closer, V then A does not.
    float Kern(Glyph a, Glyph b, float px) const override {
        return a.index == 'A' && b.index == 'V' ? -0.1f * px : 0.0f;
    }
    float Ascent(float px) const override { return 0.8f * px; }
    float Descent(float px) const override { return 0.2f * px; }
    float LineHeight(float px) const override { return 1.2f * px; }
};

// At the default 10 px a Latin letter is 5 wide, a wide character 10, and lines stand 12 apart.
// Best fit is left for the test to switch on.
TextLayout::Settings Box(float width, float height, float px = 10.0f) {
    TextLayout::Settings s;
    s.px = px;
    s.width = width;
    s.height = height;
    return s;
}

// The text of each laid-out line, rebuilt from the glyphs' baselines.
std::vector<std::u32string> Lines(const TextLayout::Result& r) {
    std::vector<std::u32string> lines;
    // The start value must differ from any real baseline: the first glyph then opens a line, and
    // lines.back() never runs on an empty vector. A line without glyphs gives no entry.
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

// The name becomes part of the test's name, so it may hold only letters, digits and underscores.
// Only cases that overflow need to give the last field.
struct BreakCase {
    const char* name;
    std::u32string text;
    float width;
    std::vector<std::u32string> lines;
    bool fits = true;
};

class TextLayoutBreaks : public ::testing::TestWithParam<BreakCase> {};

TEST_P(TextLayoutBreaks, SplitsLinesWhereTheLanguageAllows) {
    const FakeMetrics m;
    // Three lines, the most used here, are 10 + 12 + 12 = 34 px tall, far below 200. So when fits
    // is false, the width is the reason.
    const auto r = TextLayout::Lay(m, GetParam().text, Box(GetParam().width, 200));
    EXPECT_EQ(Lines(r), GetParam().lines);
    EXPECT_EQ(r.lineCount, static_cast<int>(GetParam().lines.size()));
    EXPECT_EQ(r.fits, GetParam().fits);
}

// Ten pixels a wide character, five a Latin one or a space.
INSTANTIATE_TEST_SUITE_P(
    Latin, TextLayoutBreaks,
    ::testing::Values(
        BreakCase{"at_spaces", U"aa bb cc", 30, {U"aabb", U"cc"}},
        BreakCase{"exact_fit_stays", U"aa bb cc", 40, {U"aabbcc"}},
        BreakCase{"after_a_hyphen", U"well-known", 30, {U"well-", U"known"}},
        BreakCase{"minus_sign_stays_with_its_number", U"at -5 now", 20, {U"at", U"-5", U"now"}},
        BreakCase{
            "word_wider_than_the_line_is_cut_and_overflows", U"abcdefgh", 20, {U"abcd", U"efgh"}, false},
        BreakCase{"hard_break", U"ab\ncd", 100, {U"ab", U"cd"}},
        BreakCase{"no_wrap_when_it_fits", U"Hello PetPen", 1000, {U"HelloPetPen"}}),
    [](const auto& info) { return std::string(info.param.name); });

// Hangul is as wide as Han but breaks at spaces, like Latin. In the first case the words are 30
// and 45 wide, 80 with the space, so the second moves down whole. The last case has no space to
// break at: 50 px of text is cut after three characters, and fits is false although both pieces
// are within 30.
INSTANTIATE_TEST_SUITE_P(
    Korean, TextLayoutBreaks,
    ::testing::Values(
        BreakCase{"at_spaces_never_inside_a_word", U"여기에 놓으세요!", 60, {U"여기에", U"놓으세요!"}},
        BreakCase{"reward_word_whole", U"보상을 받으세요", 50, {U"보상을", U"받으세요"}},
        BreakCase{"latin_inside_stays_whole", U"펫 PetPen 얻기", 40, {U"펫", U"PetPen", U"얻기"}},
        BreakCase{"a_word_wider_than_the_line_overflows", U"안녕하세요", 30, {U"안녕하", U"세요"}, false}),
    [](const auto& info) { return std::string(info.param.name); });

// Breaks are allowed between characters, except where one must not start or end a line. "ああああ。"
// has room for four in 40 px, but the full stop would then start the next line, so the break moves
// back by one. In "ききききっと" five would fit: breaking there leaves one character alone, breaking
// after four starts a line with the small kana, so the break comes after three.
INSTANTIATE_TEST_SUITE_P(
    Japanese, TextLayoutBreaks,
    ::testing::Values(
        BreakCase{"between_characters", U"あいうえおか", 30, {U"あいう", U"えおか"}},
        BreakCase{"full_stop_stays_with_the_character_before", U"ああああ。", 40, {U"あああ", U"あ。"}},
        BreakCase{"small_kana_stays_with_the_character_before", U"きききっ", 30, {U"きき", U"きっ"}},
        BreakCase{"long_vowel_mark_stays", U"ポリシー", 30, {U"ポリ", U"シー"}},
        BreakCase{"no_one_character_last_line", U"ききききっと", 50, {U"ききき", U"きっと"}},
        BreakCase{"opening_bracket_goes_with_what_follows", U"ああ「い」", 30, {U"ああ", U"「い」"}}),
    [](const auto& info) { return std::string(info.param.name); });

// Here a last line of two is avoided as well: five of the seven numerals fit in 50 px, yet the
// split is four and three. In 20 px "你好" would fit, but the comma may not start a line, so "好"
// goes down with it.
INSTANTIATE_TEST_SUITE_P(
    Chinese, TextLayoutBreaks,
    ::testing::Values(
        BreakCase{"between_characters", U"你好宠物你好", 35, {U"你好宠", U"物你好"}},
        BreakCase{"no_two_character_last_line", U"一二三四五六七", 50, {U"一二三四", U"五六七"}},
        BreakCase{"comma_stays_with_the_character_before", U"你好，朋友", 20, {U"你", U"好，", U"朋友"}},
        BreakCase{"percent_stays_with_its_number", U"进度100%", 35, {U"进度", U"100%"}},
        BreakCase{"latin_word_after_han", U"你好PetPen", 40, {U"你好", U"PetPen"}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(TextLayout, SpacesNeitherStartWrappedLinesNorCountAtLineEnds) {
    const FakeMetrics m;
    const auto r = TextLayout::Lay(m, U"aa    bb", Box(25, 100));
    ASSERT_EQ(Lines(r), (std::vector<std::u32string>{U"aa", U"bb"}));
    // Spaces have no glyphs, so index 2 is the first "b".
    EXPECT_FLOAT_EQ(r.glyphs[2].x, 0.0f); // "bb" starts at the left edge
    EXPECT_FLOAT_EQ(r.width, 10.0f);      // the hanging spaces are not part of the width
    // After a hard break, leading spaces are the writer's indentation and stay.
    const auto indented = TextLayout::Lay(m, U"a\n  b", Box(100, 100));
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
    // Baselines count down from the top of the box. The middle is (100 - 10) / 2 + 8 = 53, the
    // bottom 90 + 8 = 98; across, the free 90 px give 0, 45 or 90.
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
    // Line spacing applies between lines only: one line of 10 plus one step of 18.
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
    EXPECT_GT(r.px, 6.0f);
    EXPECT_LT(r.px, 40.0f);
    // Best fit is off in these settings, so the text is laid out at exactly one pixel more. Its
    // failure shows that the size found was the largest, to within a pixel.
    auto bigger = Box(120, 60, r.px + 1.0f);
    EXPECT_FALSE(TextLayout::Lay(m, text, bigger).fits);

    // Nothing fits: the minimum size, reported as overflowing.
    auto tiny = s;
    // Even at 6 px a single line is 6 tall, so no size in the range can fit into 3.
    tiny.height = 3;
    const auto floor = TextLayout::Lay(m, text, tiny);
    EXPECT_FLOAT_EQ(floor.px, 6.0f);
    EXPECT_FALSE(floor.fits);
}

TEST(TextLayout, BestFitShrinksALabelBeforeItWrapsIt) {
    const FakeMetrics m;
    auto s = Box(39, 30);
    s.bestFit = true;
    s.minPx = 4;
    s.maxPx = 10;
    // 45 px at 10 px: shrinking to 8 px keeps the word on one line (9 px would be 40.5).
    const auto word = TextLayout::Lay(m, U"Unlimited", s);
    EXPECT_FLOAT_EQ(word.px, 8.0f);
    EXPECT_EQ(word.lineCount, 1);
    EXPECT_TRUE(word.fits);
    // One line would need less than two thirds of the size: wrapped at full size instead.
    const auto phrase = TextLayout::Lay(m, U"Get a new pet", s);
    // The phrase is 13 characters, 65 px at full size. One line in 39 px would need 6 px, only 0.6
    // of the size, while two lines are 25 and 35 wide and 22 tall, which fits.
    EXPECT_FLOAT_EQ(phrase.px, 10.0f);
    EXPECT_EQ(Lines(phrase), (std::vector<std::u32string>{U"Geta", U"newpet"}));
    // A Korean word is never cut to fit: the size goes down until it fits whole.
    const auto korean = TextLayout::Lay(m, U"무제한", Box(20, 30));
    EXPECT_FALSE(korean.fits);
    auto fitted = Box(20, 30);
    fitted.bestFit = true;
    fitted.minPx = 4;
    fitted.maxPx = 10;
    const auto shrunk = TextLayout::Lay(m, U"무제한", fitted);
    EXPECT_TRUE(shrunk.fits);
    EXPECT_EQ(shrunk.lineCount, 1);
    // Three whole-em characters in 20 px allow at most about 6.67 px.
    EXPECT_LE(shrunk.px * 3.0f, 20.0f);
}

} // namespace
} // namespace engine
