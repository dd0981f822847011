/*
 * Feeds WavReader::Decode files built in memory by WavBytes and checks the Result it returns.
 * Accepted files must report their rate, channels and sample kind, with the samples in the vector
 * for that kind. Refused files must give a false ok, an error text and no samples in either
 * vector. Because the builder writes whatever it is told, the same chained calls describe both the
 * good and the damaged files.
 */
#include "engine/audio/WavReader.h"

#include <gtest/gtest.h>

#include <limits>

#include "tests/engine/audio/WavBytes.h"

namespace engine {
namespace {

using testutil::WavBytes;

// A reader that forgot the pad byte would look for the next header one byte early and never find
// "data". The samples include both 16-bit limits and a small negative value, so a lost sign or
// swapped bytes would show.
TEST(WavReader, ReadsPcm16MonoPastOtherChunks) {
    // An odd-sized chunk before the data must be skipped with its pad byte.
    const auto bytes = WavBytes()
                           .Format(1, 1, 22050, 16)
                           .Chunk("LIST", {'a', 'b', 'c'})
                           .Chunk("data", WavBytes::Int16({0, 32767, -32768, -5}))
                           .Bytes();
    const WavReader::Result r = WavReader::Decode(bytes);
    ASSERT_TRUE(r.ok) << r.error;
    EXPECT_EQ(r.sampleRate, 22050);
    EXPECT_EQ(r.channels, 1);
    EXPECT_FALSE(r.isFloat);
    EXPECT_EQ(r.pcm16, (std::vector<std::int16_t>{0, 32767, -32768, -5}));
}

TEST(WavReader, ReadsFloatStereoPlainAndExtensible) {
    const std::vector<float> samples{0.5f, -0.25f, 1.0f, -1.0f};
    // The 16 basic bytes grow to 40. The extension size of 22 covers what follows it: 2 for valid
    // bits, 4 for the mask and 16 for the GUID.
    std::vector<std::uint8_t> extensible = WavBytes::FormatBody(0xFFFE, 2, 44100, 32);
    WavBytes::Put16(extensible, 22); // extension size
    WavBytes::Put16(extensible, 32); // valid bits
    WavBytes::Put32(extensible, 3);  // channel mask
    WavBytes::Put16(extensible, 3);  // sub-format: IEEE float, then the rest of the GUID
    // These 14 bytes are just 0 to 13, not the standard GUID tail, so the test also requires that
    // Decode accepts a float sub-format without insisting on that tail.
    for (int i = 0; i < 14; ++i) {
        extensible.push_back(static_cast<std::uint8_t>(i));
    }
    const std::vector<std::vector<std::uint8_t>> files{
        WavBytes().Format(3, 2, 44100, 32).Chunk("data", WavBytes::Float32(samples)).Bytes(),
        WavBytes().Chunk("fmt ", extensible).Chunk("data", WavBytes::Float32(samples)).Bytes(),
    };
    // Both headers describe the same audio, so one set of expectations serves for the two files.
    for (const auto& bytes : files) {
        const WavReader::Result r = WavReader::Decode(bytes);
        ASSERT_TRUE(r.ok) << r.error;
        EXPECT_EQ(r.channels, 2);
        EXPECT_EQ(r.sampleRate, 44100);
        EXPECT_TRUE(r.isFloat);
        EXPECT_EQ(r.pcmFloat, samples);
    }
}

TEST(WavReader, DropsATrailingPartialFrameAndNonFiniteSamples) {
    // A stereo 16-bit frame takes 4 bytes. These 6 bytes hold one frame, 1 and 2, and the lone 3
    // must go.
    std::vector<std::uint8_t> data = WavBytes::Int16({1, 2, 3}); // stereo: one and a half frames
    auto r = WavReader::Decode(WavBytes().Format(1, 2, 8000, 16).Chunk("data", data).Bytes());
    ASSERT_TRUE(r.ok) << r.error;
    EXPECT_EQ(r.pcm16, (std::vector<std::int16_t>{1, 2}));

    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();
    // Non-finite samples are replaced by 0 in place rather than removed, so three samples stay
    // three and later ones keep their position in time.
    r = WavReader::Decode(
        WavBytes().Format(3, 1, 8000, 32).Chunk("data", WavBytes::Float32({nan, 0.5f, -inf})).Bytes());
    ASSERT_TRUE(r.ok) << r.error;
    EXPECT_EQ(r.pcmFloat, (std::vector<float>{0.0f, 0.5f, 0.0f}));
}

struct BrokenCase {
    const char* what;
    std::vector<std::uint8_t> bytes;
};

TEST(WavReader, RefusesBrokenOrUnsupportedFiles) {
    const auto pcm = WavBytes::Int16({1, 2, 3, 4});
    std::vector<std::uint8_t> shortFormat = WavBytes::FormatBody(1, 1, 8000, 16);
    // Twelve bytes end just before the block size and bit depth fields.
    shortFormat.resize(12);
    std::vector<std::uint8_t> badAlign = WavBytes::FormatBody(1, 1, 8000, 16);
    // Byte 12 is the low byte of the block size, after 2 + 2 + 4 + 4 bytes of other fields. It now
    // claims 4 where mono 16-bit needs 2.
    badAlign[12] = 4;
    std::vector<std::uint8_t> truncatedRiff = WavBytes().Format(1, 1, 8000, 16).Chunk("data", pcm).Bytes();
    // The data chunk still claims 8 bytes, but only 5 are left.
    truncatedRiff.resize(truncatedRiff.size() - 3);

    // The 24-bit and 64-bit bodies hold whole frames (6 bytes make two, 8 make one), so the sample
    // size is what must be refused. The size 0xFFFFFFFF guards against 32-bit wraparound: the body
    // starts at offset 44, and 44 + 0xFFFFFFFF would wrap to 43, which looks like it fits.
    const std::vector<BrokenCase> cases{
        {"empty", {}},
        {"not RIFF", {'R', 'I', 'F', 'X', 0, 0, 0, 0, 'W', 'A', 'V', 'E'}},
        {"RIFF but not WAVE", {'R', 'I', 'F', 'F', 4, 0, 0, 0, 'A', 'V', 'I', ' '}},
        {"no chunks", WavBytes().Bytes()},
        {"no format", WavBytes().Chunk("data", pcm).Bytes()},
        {"no data", WavBytes().Format(1, 1, 8000, 16).Bytes()},
        {"short format", WavBytes().Chunk("fmt ", shortFormat).Chunk("data", pcm).Bytes()},
        {"8-bit", WavBytes().Format(1, 1, 8000, 8).Chunk("data", pcm).Bytes()},
        {"24-bit", WavBytes().Format(1, 1, 8000, 24).Chunk("data", {0, 0, 0, 1, 1, 1}).Bytes()},
        {"64-bit float", WavBytes().Format(3, 1, 8000, 64).Chunk("data", pcm).Bytes()},
        {"compressed", WavBytes().Format(2, 1, 8000, 16).Chunk("data", pcm).Bytes()},
        {"three channels", WavBytes().Format(1, 3, 8000, 16).Chunk("data", pcm).Bytes()},
        {"no channels", WavBytes().Format(1, 0, 8000, 16).Chunk("data", pcm).Bytes()},
        {"zero rate", WavBytes().Format(1, 1, 0, 16).Chunk("data", pcm).Bytes()},
        {"block size mismatch", WavBytes().Chunk("fmt ", badAlign).Chunk("data", pcm).Bytes()},
        {"data longer than the file", WavBytes().Format(1, 1, 8000, 16).RawChunk("data", 1000, pcm).Bytes()},
        {"data size 0xFFFFFFFF",
         WavBytes().Format(1, 1, 8000, 16).RawChunk("data", 0xFFFFFFFFu, pcm).Bytes()},
        {"chunk longer than the file", WavBytes().Format(1, 1, 8000, 16).RawChunk("LIST", 4000, pcm).Bytes()},
        {"truncated", truncatedRiff},
    };
    for (const BrokenCase& c : cases) {
        const WavReader::Result r = WavReader::Decode(c.bytes);
        EXPECT_FALSE(r.ok) << c.what;
        EXPECT_FALSE(r.error.empty()) << c.what;
        EXPECT_TRUE(r.pcm16.empty() && r.pcmFloat.empty()) << c.what;
    }
}

} // namespace
} // namespace engine
