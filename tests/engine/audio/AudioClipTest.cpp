/*
 * Loads WAV files through AudioClip and checks shape, samples and failures. The fixture points the
 * resource root at a temporary folder, and each loading test writes its own files there before
 * calling Load. Clips from files can drop their samples and read them again on demand, so those
 * files must stay unchanged in between. Clips made in memory cover conversion and refused shapes
 * without touching the disk.
 */
#include "engine/audio/AudioClip.h"

#include <gtest/gtest.h>

#include "engine/core/Log.h"
#include "engine/resources/Resources.h"
#include "tests/engine/audio/WavBytes.h"
#include "tests/engine/prefs/TempDir.h"

namespace engine {
namespace {

using testutil::WavBytes;

class AudioClipLoadTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Write does not create folders itself, so the Audio folder is made first.
        std::filesystem::create_directories(m_dir.File("Audio"));
        Resources::SetRoot(m_dir.Path());
    }
    // The root is global and would otherwise still point at this test's folder.
    void TearDown() override { Resources::SetRoot(""); }
    void Write(const std::string& file, const std::vector<std::uint8_t>& bytes) {
        testutil::WriteAll(m_dir.File(file), std::string(bytes.begin(), bytes.end()));
    }
    testutil::TempDir m_dir;
};

TEST_F(AudioClipLoadTest, LoadsAWavResourceByPathWithoutExtension) {
    // Two interleaved channels: 22050 values are 11025 frames, or 0.5 s at 22050 Hz. samples()
    // counts frames, not values.
    std::vector<std::int16_t> stereo(2 * 11025);
    for (std::size_t i = 0; i < stereo.size(); ++i) {
        // The unsigned subtraction wraps below zero; the cast to 16 bits brings it back to -100 to
        // 99.
        stereo[i] = static_cast<std::int16_t>(i % 200 - 100);
    }
    Write("Audio/pop.wav", WavBytes().Format(1, 2, 22050, 16).Chunk("data", WavBytes::Int16(stereo)).Bytes());

    const AudioClipPtr clip = AudioClip::Load("Audio/pop");
    ASSERT_TRUE(clip);
    EXPECT_EQ(clip->name(), "pop");
    EXPECT_EQ(clip->frequency(), 22050);
    EXPECT_EQ(clip->channels(), 2);
    EXPECT_EQ(clip->samples(), 11025);
    EXPECT_DOUBLE_EQ(clip->length(), 0.5);
    EXPECT_EQ(clip->format(), SampleFormat::Int16);
    EXPECT_EQ(clip->pcm16(), stereo);
}

TEST_F(AudioClipLoadTest, LetGoSamplesAreReadAgainFromTheFile) {
    const std::vector<std::int16_t> mono = {1, -2, 3, -4, 5, -6, 7, -8};
    Write("Audio/beep.wav", WavBytes().Format(1, 1, 8000, 16).Chunk("data", WavBytes::Int16(mono)).Bytes());
    const std::vector<float> floats = {0.5f, -0.25f};
    // In a WAV header, format 3 means IEEE float and format 1 means integer PCM.
    Write("Audio/hum.wav",
          WavBytes().Format(3, 1, 8000, 32).Chunk("data", WavBytes::Float32(floats)).Bytes());

    const AudioClipPtr beep = AudioClip::Load("Audio/beep");
    ASSERT_TRUE(beep);
    EXPECT_TRUE(beep->ReleaseSamples());
    EXPECT_FALSE(beep->HoldsSamples());
    EXPECT_EQ(beep->samples(), 8) << "its shape stays";
    // Asking for the samples reads the file again, after which the clip holds them once more.
    EXPECT_EQ(beep->pcm16(), mono);
    EXPECT_TRUE(beep->HoldsSamples());

    const AudioClipPtr hum = AudioClip::Load("Audio/hum");
    ASSERT_TRUE(hum);
    ASSERT_TRUE(hum->ReleaseSamples());
    // Floats are scaled by 32767 and rounded: 0.5 gives 16383.5, so 16384, and -0.25 gives
    // -8191.75, so -8192.
    EXPECT_EQ(hum->ToInt16(), (std::vector<std::int16_t>{16384, -8192}));
    EXPECT_EQ(hum->pcmFloat(), floats);

    // Made in memory: nothing to read again, so nothing is let go.
    const AudioClipPtr made = AudioClip::FromInt16("m", 8000, 1, mono);
    EXPECT_FALSE(made->ReleaseSamples());
    EXPECT_EQ(made->pcm16(), mono);

    // A file gone or changed since gives no samples (silence), logged; the clip stays usable.
    ASSERT_TRUE(beep->ReleaseSamples());
    ASSERT_TRUE(hum->ReleaseSamples());
    std::filesystem::remove(m_dir.File("Audio/beep.wav"));
    // The same values, now declared as two channels, no longer match the mono shape the clip
    // remembers.
    Write("Audio/hum.wav",
          WavBytes().Format(3, 2, 8000, 32).Chunk("data", WavBytes::Float32(floats)).Bytes());
    for (const AudioClipPtr& clip : {beep, hum}) {
        // A fresh capture per clip makes each one log its own name.
        LogCapture log;
        EXPECT_TRUE(clip->ToInt16().empty()) << clip->name();
        EXPECT_TRUE(log.Contains(clip->name())) << clip->name();
        EXPECT_GT(clip->length(), 0.0);
    }
}

TEST_F(AudioClipLoadTest, BrokenMissingOrForeignFilesGiveNothingAndLogAnError) {
    // Just the RIFF/WAVE header, with no format or data chunk after it.
    Write("Audio/broken.wav", {'R', 'I', 'F', 'F', 0, 0, 0, 0, 'W', 'A', 'V', 'E'});
    Write("Audio/notes.txt", {'h', 'i'});
    for (const char* path : {"Audio/broken", "Audio/notes", "Audio/absent"}) {
        LogCapture log;
        EXPECT_FALSE(AudioClip::Load(path)) << path;
        EXPECT_TRUE(log.Contains(path)) << path;
    }
}

TEST(AudioClip, FloatDataConvertsToClampedInt16) {
    // Values beyond 1 are clamped before scaling: 2.0 gives 32767 and -3.0 gives -32767. Scaling
    // is symmetric, so -32768 does not occur.
    const AudioClipPtr clip = AudioClip::FromFloat("f", 8000, 1, {0.0f, 0.5f, -1.0f, 2.0f, -3.0f});
    ASSERT_TRUE(clip);
    EXPECT_EQ(clip->format(), SampleFormat::Float32);
    EXPECT_EQ(clip->ToInt16(), (std::vector<std::int16_t>{0, 16384, -32767, 32767, -32767}));
}

TEST(AudioClip, RefusesUnusableShapes) {
    EXPECT_FALSE(AudioClip::FromInt16("a", 0, 1, {1}));
    // Three values divide evenly into three channels, so it is the channel count itself that is
    // refused.
    EXPECT_FALSE(AudioClip::FromInt16("a", 8000, 3, {1, 2, 3}));
    EXPECT_FALSE(AudioClip::FromInt16("a", 8000, 2, {1, 2, 3})); // half a frame
}

} // namespace
} // namespace engine
