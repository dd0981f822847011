/*
 * Checks that a time is written as its decimal tick count and that reading accepts nothing but a
 * whole count within the range of DateTime.
 */
#include "game/profile/TickText.h"

#include <gtest/gtest.h>

#include <optional>

namespace game {
namespace {

TEST(TickTextTest, FormatsTheDecimalTickCountAndReadsItBack) {
    const engine::DateTime time = engine::DateTime::FromParts(2026, 12, 23, 10, 30, 15, 250);
    const std::string text = TickText::Format(time);
    EXPECT_EQ(text, std::to_string(time.Ticks()));
    EXPECT_EQ(TickText::Parse(text), time);
    EXPECT_EQ(TickText::Format(engine::DateTime()), "0");
}

TEST(TickTextTest, AcceptsOnlyWholeTickCountsInTheDateRange) {
    // An empty optional means that the text is rejected. Blanks around the number and a leading
    // plus are accepted, but a sign or blanks alone are not. The row of twenty nines exceeds even
    // a 64-bit integer, so the parser has to notice overflow as well as the date limit.
    const struct {
        const char* text;
        std::optional<std::int64_t> ticks;
    } cases[] = {
        {"639000000000000000", 639000000000000000},
        {" 42 ", 42},
        {"+42", 42},
        {"0", 0},
        {"3155378975999999999", engine::DateTime::kMaxTicks},
        {"3155378976000000000", std::nullopt}, // one tick past 9999-12-31
        {"99999999999999999999", std::nullopt},
        {"-1", std::nullopt},
        {"", std::nullopt},
        {"   ", std::nullopt},
        {"+", std::nullopt},
        {"12ab", std::nullopt},
        {"1.5", std::nullopt},
        {"1 2", std::nullopt},
        {"0x10", std::nullopt},
    };
    for (const auto& c : cases) {
        const std::optional<engine::DateTime> parsed = TickText::Parse(c.text);
        // Ends the test on a mismatch, so the expected value can be dereferenced below whenever
        // parsed holds one.
        ASSERT_EQ(parsed.has_value(), c.ticks.has_value()) << '"' << c.text << '"';
        if (parsed) {
            EXPECT_EQ(parsed->Ticks(), *c.ticks) << c.text;
        }
    }
}

} // namespace
} // namespace game
