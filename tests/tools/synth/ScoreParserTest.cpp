/*
 * Covers the score language from single pitch names to the finished list of timed notes, and the
 * errors for malformed text. Parse resolves patterns, repeats and track settings before it
 * returns, so the tests compare plain notes with absolute start beats. Failures arrive as
 * ScoreError with a line number, where 0 marks a problem of the whole score rather than of one
 * line.
 */
#include "tools/synth/ScoreParser.h"
#include "tools/synth/ScoreError.h"

#include <gtest/gtest.h>

#include <string>

namespace synth {
namespace {

TEST(ScoreParser, PitchNames) {
    struct Case {
        const char* name;
        int midi;
    };
    // The number is 12 * (octave + 1) plus the semitone, so A4 is 60 + 9 = 69. Accidentals may
    // cross an octave: Cb4 equals B3 at 59. Rejected names give -1, among them G#9, which would be
    // 128 and past the MIDI limit of 127.
    const Case cases[] = {{"A4", 69},  {"C4", 60},  {"C#4", 61}, {"Db4", 61}, {"B3", 59}, {"Cb4", 59},
                          {"G9", 127}, {"C-1", 0},  {"E#5", 77}, {"H4", -1},  {"C", -1},  {"c4", -1},
                          {"C#", -1},  {"C44", -1}, {"G#9", -1}, {"", -1},    {"Cx4", -1}};
    for (const auto& c : cases) {
        EXPECT_EQ(ScoreParser::PitchToMidi(c.name), c.midi) << c.name;
    }
}

TEST(ScoreParser, ExpandsPatternsRepeatsAndTrackSettings) {
    const Score score = ScoreParser::Parse(R"(category music
tempo 90
loop 16
instrument keys wave=triangle attack=0.01 release=0.2
pattern hop
  C4:1 r:1 E4+G4:2@0.5
end
track keys volume=0.5 gate=0.5 transpose=12 at=4
  play hop
  repeat 2
    D4:1/2
  end
  play hop x2 transpose=-12
end
)",
                                           "demo");
    EXPECT_EQ(score.name, "demo");
    EXPECT_EQ(score.category, ClipCategory::Music);
    EXPECT_DOUBLE_EQ(score.tempo, 90.0);
    EXPECT_DOUBLE_EQ(score.loopBeats, 16.0);
    ASSERT_EQ(score.instruments.size(), 1u);
    EXPECT_EQ(score.instruments[0].wave, Waveform::Triangle);

    // Tracing hop's first play: C4 is 60 + 12 = 72 at beat 4, with length 1 * 0.5 and velocity 0.5
    // from the track volume. The chord follows the note and the rest at beat 6, with length 2 *
    // 0.5 = 1 and velocity 0.5 * 0.5 = 0.25. In the last play, transpose=-12 adds to the track's
    // 12, so C4 is 60 again.
    struct Expected {
        double start;
        int midi;
        double length;
        double velocity;
    };
    // hop (4 beats) + two half beats + hop twice, all from beat 4, an octave up, half gate.
    const Expected expected[] = {
        {4, 72, 0.5, 0.5},    {6, 76, 1, 0.25},  {6, 79, 1, 0.25},  {8, 74, 0.25, 0.5},
        {8.5, 74, 0.25, 0.5}, {9, 60, 0.5, 0.5}, {11, 64, 1, 0.25}, {11, 67, 1, 0.25},
        {13, 60, 0.5, 0.5},   {15, 64, 1, 0.25}, {15, 67, 1, 0.25},
    };
    // Must stop the test on a mismatch, because the loop indexes expected by the note count.
    ASSERT_EQ(score.notes.size(), std::size(expected));
    for (std::size_t i = 0; i < score.notes.size(); ++i) {
        EXPECT_DOUBLE_EQ(score.notes[i].startBeat, expected[i].start) << i;
        EXPECT_EQ(score.notes[i].midi, expected[i].midi) << i;
        EXPECT_DOUBLE_EQ(score.notes[i].lengthBeats, expected[i].length) << i;
        EXPECT_DOUBLE_EQ(score.notes[i].velocity, expected[i].velocity) << i;
    }
}

TEST(ScoreParser, ErrorsNameTheLine) {
    struct Case {
        const char* text;
        int line;
        const char* fragment;
    };
    const Case cases[] = {
        {"tempo fast\n", 1, "not a number"},
        {"# comment\n\nbogus 1\n", 3, "unknown directive 'bogus'"},
        {"instrument a wave=sinus\n", 1, "unknown wave 'sinus'"},
        {"instrument a sustain=2\n", 1, "sustain must be between"},
        {"instrument a colour=red\n", 1, "unknown instrument setting"},
        {"instrument a\ninstrument a\n", 2, "defined twice"},
        {"instrument a\ntrack b\nC4:1\nend\n", 2, "unknown instrument 'b'"},
        {"instrument a\ntrack a\n  C4:1 H4:1\nend\n", 3, "'H4' is not a pitch"},
        {"instrument a\ntrack a\n  C4\nend\n", 3, "needs a duration"},
        {"instrument a\ntrack a\n  C4:0\nend\n", 3, "must be above 0"},
        {"instrument a\ntrack a\n  C4:1/0\nend\n", 3, "divides by zero"},
        {"instrument a\ntrack a\n  play nothing\nend\n", 3, "unknown pattern 'nothing'"},
        {"instrument a\ntrack a\n  C4:1\n", 2, "no matching 'end'"},
        {"instrument a\ntrack a\n  repeat 2\n  C4:1\nend\n", 2, "no matching 'end'"},
        {"end\n", 1, "without a matching"},
        {"instrument a\ntrack a\n  C4:1\ninstrument b\nend\n", 4, "is an 'end' missing"},
        {"loop 4\ninstrument a\ntrack a\n  r:4 C4:1\nend\n", 4, "after the loop end"},
        {"instrument a\ntrack a transpose=40\n  G9:1\nend\n", 3, "outside the MIDI range"},
        {"instrument a vibrato=5\n", 1, "vibrato expects 2 to 3 values"},
        {"rate 22050.5\n", 1, "whole number"},
        {"instrument a\n", 0, "no notes"},
    };
    for (const auto& c : cases) {
        try {
            ScoreParser::Parse(c.text, "bad");
            // Records the failure without leaving the loop, so the remaining cases still run.
            ADD_FAILURE() << "no error for: " << c.text;
        } catch (const ScoreError& e) {
            EXPECT_EQ(e.Line(), c.line) << c.text << " -> " << e.what();
            EXPECT_NE(std::string(e.what()).find(c.fragment), std::string::npos)
                << c.text << " -> " << e.what();
            if (c.line > 0) {
                // rfind with position 0 can only match at the start, which makes this a prefix
                // test.
                EXPECT_EQ(std::string(e.what()).rfind("line " + std::to_string(c.line) + ":", 0), 0u)
                    << e.what();
            }
        }
    }
}

TEST(ScoreParser, MissingFileIsAnError) {
    // An unreadable file raises the same type as a syntax error, so callers need only one handler.
    EXPECT_THROW(ScoreParser::ParseFile("/nonexistent/dir/x.score"), ScoreError);
}

} // namespace
} // namespace synth
