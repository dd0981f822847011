/*
 * Renders the shipped scores and small inline ones and tests the resulting samples for length,
 * loudness, pitch, loop seams and repeatability, then tests the WAV encoding and the command line
 * tool. ScoreParser turns a file or text into a Score, Renderer::Render turns that into a Clip,
 * and the tests measure the clip's 16-bit samples. Shipped scores come from the folder that the
 * PETPEN_SYNTH_SCORES macro names. The tool test takes one temporary folder through generated,
 * stale, damaged, missing and broken states, so its steps must stay in order.
 */
#include "tools/synth/Renderer.h"
#include "tests/engine/prefs/TempDir.h"
#include "tools/synth/ClipStats.h"
#include "tools/synth/ScoreParser.h"
#include "tools/synth/SynthTool.h"
#include "tools/synth/WavFile.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace synth {
namespace {

// Keeps the order of ListScores, which the first test expects to be by name.
std::vector<Score> AllScores() {
    std::vector<Score> scores;
    for (const auto& path : SynthTool::ListScores(PETPEN_SYNTH_SCORES)) {
        scores.push_back(ScoreParser::ParseFile(path));
    }
    return scores;
}

// Largest sample step that at most `fraction` of the steps exceed.
int StepPercentile(const std::vector<std::int16_t>& s, double fraction) {
    // The input needs at least two samples, since the index at the end is taken from steps.size()
    // - 1.
    std::vector<int> steps;
    for (std::size_t i = 1; i < s.size(); ++i) {
        steps.push_back(std::abs(s[i] - s[i - 1]));
    }
    std::sort(steps.begin(), steps.end());
    // The index is cut to a whole number. For 16000 samples there are 15999 steps, and a fraction
    // of 0.99 gives 0.99 * 15998 = 15838.02, so index 15838.
    return steps[static_cast<std::size_t>(fraction * static_cast<double>(steps.size() - 1))];
}

// The jump a listener gets when a loop goes from its last sample back to its first. The clip must
// not be empty.
int SeamStep(const std::vector<std::int16_t>& s) {
    return std::abs(s.front() - s.back());
}

// Whole lists are compared, so an added, removed or renamed score fails until the expected names
// change too.
TEST(Renderer, ShippedScoresCoverEveryClip) {
    std::vector<std::string> names;
    for (const auto& score : AllScores()) {
        names.push_back(score.name);
    }
    const std::vector<std::string> expected{"bgm",  "fever", "merge", "newpet",
                                            "open", "spawn", "touch", "touchpet"};
    EXPECT_EQ(names, expected);
}

TEST(Renderer, RenderingIsDeterministic) {
    for (const auto& score : AllScores()) {
        const Clip a = Renderer::Render(score);
        // Parsed again from disk rather than reusing the score, so the parser has to be repeatable
        // as well as the renderer.
        const Clip b = Renderer::Render(
            ScoreParser::ParseFile(std::string(PETPEN_SYNTH_SCORES) + "/" + score.name + ".score"));
        EXPECT_EQ(WavFile::Encode(a.sampleRate, a.samples), WavFile::Encode(b.sampleRate, b.samples))
            << score.name;
    }
}

TEST(Renderer, ClipsMeetLoudnessAndPeakTargets) {
    for (const auto& score : AllScores()) {
        const Clip clip = Renderer::Render(score);
        const ClipStats stats = ClipStats::Measure(clip.samples, clip.sampleRate);
        const double target =
            score.category == ClipCategory::Music ? Renderer::kMusicRmsDb : Renderer::kEffectRmsDb;
        // The peak is a hard ceiling, while the RMS level may lie up to 0.25 dB on either side of
        // its target.
        EXPECT_LE(stats.peakDb, Renderer::kPeakLimitDb) << score.name;
        EXPECT_NEAR(stats.rmsDb, target, 0.25) << score.name;
        EXPECT_FALSE(clip.underTarget) << score.name;
    }
}

TEST(Renderer, ClipLengthsFitTheirUse) {
    struct Case {
        const char* name;
        double minSeconds;
        double maxSeconds;
    };
    const Case cases[] = {{"bgm", 30, 60},      {"fever", 8, 16},      {"merge", 0.1, 1.0},
                          {"newpet", 1, 2},     {"open", 0.05, 0.5},   {"spawn", 0.1, 0.6},
                          {"touch", 0.02, 0.2}, {"touchpet", 0.1, 0.5}};
    for (const auto& c : cases) {
        const Clip clip = Renderer::Render(
            ScoreParser::ParseFile(std::string(PETPEN_SYNTH_SCORES) + "/" + c.name + ".score"));
        // Clips are mono, so the number of samples divided by the rate is the length in seconds.
        const double seconds = static_cast<double>(clip.samples.size()) / clip.sampleRate;
        EXPECT_GE(seconds, c.minSeconds) << c.name;
        EXPECT_LE(seconds, c.maxSeconds) << c.name;
    }
}

// The seam is judged against the clip's own movement: the jump from end to start may be no larger
// than the step at the 0.9 point of its sorted steps. Loud and quiet music can thus share one
// test.
TEST(Renderer, MusicLoopsWithoutAClick) {
    for (const char* name : {"bgm", "fever"}) {
        const Clip clip = Renderer::Render(
            ScoreParser::ParseFile(std::string(PETPEN_SYNTH_SCORES) + "/" + name + ".score"));
        ASSERT_TRUE(clip.looped) << name;
        EXPECT_LE(SeamStep(clip.samples), StepPercentile(clip.samples, 0.9)) << name;
    }
}

// A note and an echo that ring past the loop end must come back in at the start.
TEST(Renderer, LoopWrapsTailsOntoTheStart) {
    // A beat lasts 0.5 s at 120 bpm. The rest fills 3.5 beats and the note the last half beat,
    // from 1.75 s to 2.0 s, so its 0.6 s release lies wholly past the loop end and can be heard
    // only if it wraps.
    const std::string text = R"(category music
rate 8000
tempo 120
loop 4
echo beats=1/2 feedback=0.5 mix=0.5
reverb mix=0.3
instrument tone wave=sine attack=0.01 decay=0 sustain=1 release=0.6
track tone
  r:3.5 A4:1/2
end
)";
    const Clip looped = Renderer::Render(ScoreParser::Parse(text, "wrap"));
    ASSERT_EQ(looped.samples.size(), 16000u); // 4 beats at 120 bpm
    // The release starts right at the loop end, so the seam sits in a full-level sine.
    EXPECT_GT(std::abs(looped.samples.front()), 0);
    // The note is held for just an eighth of the loop, so its large steps sit near the top of the
    // sorted list; hence 0.99 and not 0.9.
    EXPECT_LE(SeamStep(looped.samples), StepPercentile(looped.samples, 0.99));

    // The same score as a one-shot; 6 is the length of "loop 4". The release now lengthens the
    // clip instead of wrapping, and the first sample is the silence of the opening rest.
    std::string oneShot = text;
    oneShot.replace(oneShot.find("loop 4"), 6, "tail 0");
    const Clip plain = Renderer::Render(ScoreParser::Parse(oneShot, "plain"));
    EXPECT_GT(plain.samples.size(), looped.samples.size());
    EXPECT_EQ(plain.samples.front(), 0);
}

TEST(Renderer, PitchAndLengthFollowTheScore) {
    const Score score = ScoreParser::Parse(R"(rate 8000
tempo 60
tail 0.5
instrument tone wave=sine attack=0.01 decay=0 sustain=1 release=0.1
track tone
  A4:2
end
)",
                                           "a4");
    const Clip clip = Renderer::Render(score);
    // 2 beats at 60 bpm, the release and the tail.
    EXPECT_EQ(clip.samples.size(), static_cast<std::size_t>(8000 * (2.0 + 0.1 + 0.5)));
    // A sine crosses zero twice per cycle. Over the 2 s held, 440 Hz gives about 1760 crossings,
    // and 1760 / 2 / 2 is 440 again.
    int crossings = 0;
    for (std::size_t i = 1; i < 16000; ++i) {
        if ((clip.samples[i - 1] < 0) != (clip.samples[i] < 0)) {
            ++crossings;
        }
    }
    EXPECT_NEAR(crossings / 2.0 / 2.0, 440.0, 2.0); // cycles per second over the 2 s held
    // The hold ends at sample 16000 and the 0.1 s release adds 800. The score has no echo or
    // reverb, so the tail after that must be exact zeros.
    for (std::size_t i = 16000 + 800 + 1; i < clip.samples.size(); ++i) {
        ASSERT_EQ(clip.samples[i], 0) << "sound after the release at sample " << i;
    }
}

TEST(Renderer, NoiseIsSeeded) {
    // The seed line is put in front of the same text, so it is the one thing that can make two
    // clips differ.
    const std::string text = "instrument n wave=noise decay=0 sustain=1 release=0.01\ntrack n\n  C4:1\nend\n";
    const Clip a = Renderer::Render(ScoreParser::Parse("seed 3\n" + text, "n"));
    const Clip b = Renderer::Render(ScoreParser::Parse("seed 3\n" + text, "n"));
    const Clip c = Renderer::Render(ScoreParser::Parse("seed 4\n" + text, "n"));
    EXPECT_EQ(a.samples, b.samples);
    EXPECT_NE(a.samples, c.samples);
}

TEST(WavFile, EncodesCanonicalPcmAndReadsItBack) {
    const std::vector<std::int16_t> samples{0, 1, -1, 32767, -32768, 1234};
    const auto bytes = WavFile::Encode(22050, samples);
    // The canonical PCM header takes 44 bytes and each sample two, here 44 + 12 = 56.
    ASSERT_EQ(bytes.size(), 44u + samples.size() * 2);
    EXPECT_EQ(std::string(bytes.begin(), bytes.begin() + 4), "RIFF");
    EXPECT_EQ(bytes[22], 1); // mono
    // The rate is stored low byte first: 22050 is 0x5622, so the bytes are 22, 56, 00.
    EXPECT_EQ(bytes[24] | (bytes[25] << 8) | (bytes[26] << 16), 22050);
    EXPECT_EQ(bytes[44], 0);
    // Sample n starts at byte 44 + 2n, which puts the fifth one, -32768, at 52 and 53.
    EXPECT_EQ(bytes[52], 0x00); // -32768 little-endian
    EXPECT_EQ(bytes[53], 0x80);
    const auto pcm = WavFile::Decode(bytes);
    ASSERT_TRUE(pcm.has_value());
    EXPECT_EQ(pcm->sampleRate, 22050);
    EXPECT_EQ(pcm->channels, 1);
    EXPECT_EQ(pcm->bitsPerSample, 16);
    EXPECT_EQ(pcm->samples, samples);

    auto truncated = bytes;
    // Thirty bytes end inside the 44-byte header.
    truncated.resize(30);
    EXPECT_FALSE(WavFile::Decode(truncated).has_value());
    EXPECT_FALSE(WavFile::Decode({}).has_value());
}

TEST(SynthTool, CheckFindsMissingAndStaleClips) {
    namespace fs = std::filesystem;
    // A fresh folder: the same test may run in another process at the same time.
    const testutil::TempDir dir;
    const fs::path root = dir.Path();
    const fs::path scores = root / "scores";
    const fs::path wavs = root / "wavs";
    fs::create_directories(scores);
    for (const char* name : {"one", "two"}) {
        std::ofstream(scores / (std::string(name) + ".score"))
            << "instrument t wave=triangle\ntrack t\n  C5:1/4\nend\n";
    }
    std::ostringstream out, err;
    fs::create_directories(wavs);
    // A leftover WAV under a clip's name must disappear when the Ogg file is written.
    std::ofstream(wavs / "one.wav") << "an older PCM copy";
    ASSERT_EQ(SynthTool::Main({scores.string(), wavs.string()}, out, err), 0) << err.str();
    EXPECT_NE(out.str().find("peak"), std::string::npos);
    EXPECT_TRUE(fs::exists(wavs / "one.ogg"));
    EXPECT_FALSE(fs::exists(wavs / "one.wav")) << "one file answers for a clip";
    // A check straight after generating has to pass, or the failures expected below would prove
    // nothing.
    EXPECT_EQ(SynthTool::Main({"--check", scores.string(), wavs.string()}, out, err), 0) << err.str();

    // Stale: the score now plays another note of the same length and loudness; then a damaged
    // page at the end of the file (its samples are lost).
    const auto good = *WavFile::ReadBytes((wavs / "two.ogg").string());
    std::ofstream(scores / "two.score") << "instrument t wave=triangle\ntrack t\n  G5:1/4\nend\n";
    std::ostringstream errNote;
    EXPECT_EQ(SynthTool::Main({"--check", scores.string(), wavs.string()}, out, errNote), 1);
    EXPECT_NE(errNote.str().find("two:"), std::string::npos) << errNote.str();
    std::ofstream(scores / "two.score") << "instrument t wave=triangle\ntrack t\n  C5:1/4\nend\n";
    auto bytes = good;
    // Ogg pages carry a checksum, so one flipped bit in the last byte spoils the last page.
    bytes.back() ^= 1;
    WavFile::WriteBytes((wavs / "two.ogg").string(), bytes);
    // Each later call gets a new error stream, so a name found in it was written by that call.
    std::ostringstream err2;
    EXPECT_EQ(SynthTool::Main({"--check", scores.string(), wavs.string()}, out, err2), 1);
    EXPECT_NE(err2.str().find("two:"), std::string::npos) << err2.str();
    EXPECT_EQ(err2.str().find("one:"), std::string::npos) << err2.str();
    EXPECT_NE(err2.str().find(root.filename().string() + "/wavs is out of date: run petpen-synth "),
              std::string::npos)
        << err2.str();
    // The value of --fix takes the place of the petpen-synth command in the advice.
    std::ostringstream errFix;
    EXPECT_EQ(
        SynthTool::Main({"--check", scores.string(), wavs.string(), "--fix", "make audio"}, out, errFix), 1);
    EXPECT_NE(errFix.str().find("is out of date: run make audio\n"), std::string::npos) << errFix.str();

    // Missing.
    fs::remove(wavs / "one.ogg");
    // two.ogg is still damaged at this point, so the test looks for the line about "one" and does
    // not compare the whole output.
    std::ostringstream err3;
    EXPECT_EQ(SynthTool::Main({"--check", scores.string(), wavs.string()}, out, err3), 1);
    EXPECT_NE(err3.str().find("one: missing"), std::string::npos) << err3.str();

    // A broken score fails the check with its line.
    std::ofstream(scores / "three.score") << "instrument t\ntrack t\n  Q4:1\nend\n";
    std::ostringstream err4;
    EXPECT_EQ(SynthTool::Main({"--check", scores.string(), wavs.string()}, out, err4), 1);
    EXPECT_NE(err4.str().find("line 3"), std::string::npos) << err4.str();

    std::ostringstream err5;
    // A missing folder argument is a usage error, which the exit code 2 keeps apart from a failed
    // check.
    EXPECT_EQ(SynthTool::Main({"--check", scores.string()}, out, err5), 2);
}

} // namespace
} // namespace synth
