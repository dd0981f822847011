/*
 * Decodes byte strings and compares them with the expected code points, covering valid text of one
 * to four bytes a character and several kinds of malformed input.
 */
#include "engine/text/Utf8.h"

#include <gtest/gtest.h>

namespace engine {
namespace {

// The input is raw bytes, so malformed sequences can be written as hex escapes. An escape takes in
// every hex digit after it, so the letter that follows one must not be a to f.
struct Utf8Case {
    const char* name;
    std::string bytes;
    std::u32string expected;
};

class Utf8Decode : public ::testing::TestWithParam<Utf8Case> {};

TEST_P(Utf8Decode, GivesCodePointsAndOneReplacementPerBadSequence) {
    EXPECT_EQ(Utf8::Decode(GetParam().bytes), GetParam().expected);
}

constexpr char32_t R = Utf8::kReplacement;

// A sequence cut short gives one replacement however many bytes it had, and the "Z" after it
// survives. FF and FE cannot start a sequence, so they give one each.
INSTANTIATE_TEST_SUITE_P(Cases, Utf8Decode,
                         ::testing::Values(Utf8Case{"ascii", "Hi!", U"Hi!"},
                                           Utf8Case{"hangul", "안녕", U"안녕"},
                                           Utf8Case{"mixed_scripts", "a你好寵b", U"a你好寵b"},
                                           Utf8Case{"four_bytes", "\xF0\x9F\x90\xB6", U"\U0001F436"},
                                           Utf8Case{"stray_continuation", "a\x80z", {U'a', R, U'z'}},
                                           Utf8Case{"truncated_at_end", "a\xE2\x82", {U'a', R}},
                                           Utf8Case{"truncated_before_ascii", "\xE2\x82Z", {R, U'Z'}},
                                           Utf8Case{"overlong_slash", "\xC0\xAF", {R}},
                                           Utf8Case{"surrogate", "\xED\xA0\x80x", {R, U'x'}},
                                           Utf8Case{"past_max", "\xF4\x90\x80\x80", {R}},
                                           Utf8Case{"invalid_lead", "\xFF\xFE", {R, R}},
                                           Utf8Case{"empty", "", U""}),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace
} // namespace engine
