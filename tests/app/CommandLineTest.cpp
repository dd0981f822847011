/*
 * Checks that ParseCommandLine turns a list of argument strings into options, or refuses it with a
 * reason. Both come back in one ParseResult: an empty error marks an accepted line, a filled one
 * says what was wrong. The first test reads fields from accepted lines and compares some with the
 * defaults of an empty line; the second walks a table of refused lines and looks for a fragment of
 * the expected reason.
 */
#include "app/CommandLine.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace app {
namespace {

TEST(CommandLineTest, GoodArgumentsFillTheOptions) {
    const ParseResult r = ParseCommandLine({"--headless",
                                            "--frames",
                                            "240",
                                            "--seed",
                                            "7",
                                            "--lang",
                                            "ja",
                                            "--window",
                                            "300x500",
                                            "--tap",
                                            "0.5,0.354@330",
                                            "--tap",
                                            "1,0@1",
                                            "--debug",
                                            "--no-instancing",
                                            "--whole-frames",
                                            "--drag",
                                            "0.2,0.5:0.85,0.1@400",
                                            "--msaa",
                                            "0"});
    // Fatal, because the fields below mean nothing once the line is refused; the size checks
    // further down are fatal too, as they guard the indexing after them.
    ASSERT_EQ(r.error, "");
    EXPECT_TRUE(r.options.headless);
    EXPECT_EQ(r.options.frames, 240);
    EXPECT_EQ(r.options.seed, 7u);
    EXPECT_EQ(r.options.lang, "ja");
    EXPECT_EQ(r.options.windowWidth, 300);
    EXPECT_EQ(r.options.windowHeight, 500);
    ASSERT_EQ(r.options.taps.size(), 2u);
    EXPECT_EQ(r.options.taps[0].frame, 330);
    EXPECT_FLOAT_EQ(r.options.taps[0].x, 0.5f);
    EXPECT_FLOAT_EQ(r.options.taps[0].y, 0.354f);
    // The second tap, "1,0@1", sits on the limits: 1 and 0 are still valid coordinates and 1 is
    // the lowest frame, since the table below has "@0" refused.
    EXPECT_EQ(r.options.taps[1].frame, 1);
    ASSERT_EQ(r.options.drags.size(), 1u);
    // The text "0.2,0.5:0.85,0.1@400" puts the frame after the second point, yet it is read back
    // from the drag's start.
    EXPECT_EQ(r.options.drags[0].from.frame, 400);
    EXPECT_FLOAT_EQ(r.options.drags[0].from.x, 0.2f);
    EXPECT_FLOAT_EQ(r.options.drags[0].from.y, 0.5f);
    EXPECT_FLOAT_EQ(r.options.drags[0].to.x, 0.85f);
    EXPECT_FLOAT_EQ(r.options.drags[0].to.y, 0.1f);
    EXPECT_TRUE(r.options.debug);
    EXPECT_FALSE(r.options.instancing);
    EXPECT_FALSE(r.options.splitFrames);
    EXPECT_EQ(r.options.multisamples, 0);
    // -1 keeps "not given" apart from an explicit "--msaa 0", which must come through as 0.
    EXPECT_EQ(ParseCommandLine({}).options.multisamples, -1); // the window's own choice
    EXPECT_FALSE(ParseCommandLine({}).options.debug);
    EXPECT_TRUE(ParseCommandLine({}).options.instancing);
    EXPECT_TRUE(ParseCommandLine({}).options.splitFrames);
    const ParseResult tour = ParseCommandLine(
        {"--tour", "shots", "--tour-screens", "menu,stage,clear", "--debug", "--layout-report", "a.json"});
    ASSERT_EQ(tour.error, "");
    EXPECT_EQ(tour.options.tour, "shots");
    EXPECT_EQ(tour.options.tourScreens, (std::vector<std::string>{"menu", "stage", "clear"}));
    EXPECT_TRUE(tour.options.debug);
    EXPECT_EQ(tour.options.layoutReport, "a.json");
    EXPECT_EQ(ParseCommandLine({"--analytics-url", "https://c.example:8443/"}).options.analyticsUrl,
              "https://c.example:8443/");
    EXPECT_EQ(ParseCommandLine({}).options.analyticsUrl, "");
}

TEST(CommandLineTest, BadArgumentsAreRefusedWithTheirReason) {
    struct Case {
        std::vector<std::string> args;
        const char* reason;
    };
    // The reason is a fragment, so the rest of the wording may change freely. A flag whose value
    // is missing is matched on its name alone, while a bad value must also bring the "takes" or
    // "needs" text.
    const Case cases[] = {
        {{"--no-such-flag"}, "unknown option '--no-such-flag'"},
        {{"--frames", "ten"}, "--frames takes"},
        {{"--frames"}, "--frames"},
        {{"--lang", "de"}, "--lang takes"},
        {{"--window", "10x10"}, "--window"},
        {{"--tap", "0.5,0.5"}, "--tap takes"},
        {{"--tap", "1.5,0.5@3"}, "--tap takes"},
        {{"--tap", "0.5,0.5@0"}, "--tap takes"},
        {{"--tap", "a,b@3"}, "--tap takes"},
        {{"--drag", "0.2,0.5@3"}, "--drag takes"},
        {{"--drag", "0.2,0.5:1.2,0.1@3"}, "--drag takes"},
        {{"--drag", "0.2,0.5@3:0.1,0.1"}, "--drag takes"},
        {{"--tour", ""}, "--tour needs a folder"},
        {{"--tour-screens", "menu,lobby"}, "--tour-screens takes"},
        {{"--tour-screens", "menu,,clear"}, "--tour-screens takes"},
        {{"--analytics-url", "http://collector.example/"}, "--analytics-url takes"},
        {{"--analytics-url", "file:///tmp/x"}, "--analytics-url takes"},
        {{"--analytics-url"}, "--analytics-url"},
        {{"--msaa", "17"}, "--msaa takes"},
        {{"--msaa", "-1"}, "--msaa takes"},
        {{"--msaa"}, "--msaa"},
    };
    for (const Case& c : cases) {
        // Names the failing case by its first two arguments. Every row needs at least one argument
        // for front(); the empty string stands in where there is no second.
        SCOPED_TRACE(c.args.front() + (c.args.size() > 1 ? " " + c.args[1] : std::string()));
        const ParseResult r = ParseCommandLine(c.args);
        // An accepted line fails here as well: its error is empty, so find returns npos for any of
        // these fragments.
        EXPECT_NE(r.error.find(c.reason), std::string::npos) << r.error;
    }
}

} // namespace
} // namespace app
