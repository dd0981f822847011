/*
 * Decodes the game's Ogg Vorbis clips with VorbisReader and checks the 16-bit samples that come
 * out. Intact clips must have the expected rate, length and a single channel, and looped music
 * must join end to start without a jump. Damaged or foreign bytes must come back as a failed
 * Result with an error text.
 */
#include "engine/audio/VorbisReader.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace engine {
namespace {

// A file that cannot be opened yields an empty vector and no exception, so callers notice it
// through an emptiness or size check, or through the failed decode. The stream-buffer iterators
// copy every byte, whitespace included.
std::vector<std::uint8_t> ReadAsset(const std::string& name) {
    std::ifstream in(std::filesystem::path(PETPEN_ASSETS_DIR) / "Audio" / name, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

TEST(VorbisReaderTest, ShippedClipsDecodeAsMonoAtTheirRates) {
    struct Case {
        const char* file;
        int rate;
        double minSeconds, maxSeconds;
    };
    const Case cases[] = {
        {"bgm.ogg", 22050, 20.0, 120.0},
        {"fever.ogg", 22050, 5.0, 60.0},
        {"touch.ogg", 44100, 0.02, 1.0},
        {"newpet.ogg", 44100, 0.2, 3.0},
    };
    for (const Case& c : cases) {
        const std::vector<std::uint8_t> bytes = ReadAsset(c.file);
        ASSERT_FALSE(bytes.empty()) << c.file;
        const VorbisReader::Result r = VorbisReader::Decode(bytes);
        ASSERT_TRUE(r.ok) << c.file << ": " << r.error;
        EXPECT_EQ(r.channels, 1) << c.file;
        EXPECT_EQ(r.sampleRate, c.rate) << c.file;
        EXPECT_FALSE(r.isFloat);
        // Dividing the sample count by the rate gives seconds only because the clip has one
        // channel; two would double the result.
        const double seconds = static_cast<double>(r.pcm16.size()) / r.sampleRate;
        EXPECT_GE(seconds, c.minSeconds) << c.file;
        EXPECT_LE(seconds, c.maxSeconds) << c.file;
        if (seconds > 1.0) { // a short clip's size is mostly the stream's own headers
            // Each sample takes 2 bytes, so one second at 22050 Hz is 44100 bytes of PCM and its
            // share of the file must stay below 8820.
            EXPECT_LT(bytes.size() * 5, r.pcm16.size() * 2) << c.file << " is under a fifth of its PCM";
        }
    }
}

// A looped clip must wrap onto itself: Vorbis has no encoder delay, so the jump from the last
// sample to the first is no larger than the clip's own steps.
TEST(VorbisReaderTest, LoopedMusicStillWrapsWithoutAJump) {
    for (const char* file : {"bgm.ogg", "fever.ogg"}) {
        const VorbisReader::Result r = VorbisReader::Decode(ReadAsset(file));
        ASSERT_TRUE(r.ok) << file;
        // The limit is the clip's own largest step between neighbours, so it scales with how loud
        // and sharp the music is, with no fixed threshold to tune.
        int largest = 0;
        for (std::size_t i = 1; i < r.pcm16.size(); ++i) {
            largest = std::max(largest, std::abs(r.pcm16[i] - r.pcm16[i - 1]));
        }
        EXPECT_LE(std::abs(r.pcm16.front() - r.pcm16.back()), largest) << file;
    }
}

TEST(VorbisReaderTest, DamagedOrForeignBytesAreRefusedWithAReason) {
    const std::vector<std::uint8_t> good = ReadAsset("touch.ogg");
    // Makes sure the cut at 40 bytes below stays within the clip and removes most of it.
    ASSERT_GT(good.size(), 200u);
    const std::vector<std::uint8_t> riff = {'R', 'I', 'F', 'F', 0, 0, 0, 0, 'W', 'A', 'V', 'E'};
    const std::vector<std::vector<std::uint8_t>> cases = {
        {},
        riff,
        std::vector<std::uint8_t>(good.begin(), good.begin() + 40), // cut inside the headers
        std::vector<std::uint8_t>(4096, 0xFF),
    };
    for (const auto& bytes : cases) {
        const VorbisReader::Result r = VorbisReader::Decode(bytes);
        EXPECT_FALSE(r.ok) << bytes.size();
        EXPECT_FALSE(r.error.empty()) << bytes.size();
    }
    // Cut after the headers: what arrived plays; nothing past the end is made up.
    const std::vector<std::uint8_t> cut(good.begin(),
                                        good.begin() + static_cast<std::ptrdiff_t>(good.size() * 3 / 4));
    // The full decode sets the upper bound for the shortened copy.
    const VorbisReader::Result whole = VorbisReader::Decode(good);
    const VorbisReader::Result part = VorbisReader::Decode(cut);
    // Both outcomes are allowed for a clip missing its last quarter: fewer or equally many
    // samples, or a refusal that carries a reason.
    if (part.ok) {
        EXPECT_LE(part.pcm16.size(), whole.pcm16.size());
    } else {
        EXPECT_FALSE(part.error.empty());
    }
}

} // namespace
} // namespace engine
