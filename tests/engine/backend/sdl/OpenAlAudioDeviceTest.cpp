/*
 * Checks the OpenAL audio device by listening to what it puts out. Most tests use a loopback
 * device, which mixes only when RenderStereo asks for samples, so playback moves by an exact
 * number of frames and needs no sound card. A test gives a voice a clip, plays it, renders a block
 * and has Rms turn that block into a level to hold against kSilence or a loud threshold. Update is
 * what runs a delayed start's countdown and comes before the check that buffers are freed. The
 * last test instead lets a driver run in real time and waits for the clip to end.
 */
#include "engine/backend/openal/OpenAlAudioDevice.h"

#include <gtest/gtest.h>

#include "engine/resources/Resources.h"
#include "tests/engine/audio/WavBytes.h"
#include "tests/engine/prefs/TempDir.h"

#include <chrono>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <thread>

namespace engine {
namespace {

constexpr int kRate = 22050;

// A mono 440 Hz sine; 0.5 seconds makes 11025 samples. A sine's RMS is its amplitude over the
// square root of two, so the default 0.5 is about 0.35 before mixing, well above the 0.1 the tests
// call loud.
AudioClipPtr Tone(double seconds, float amplitude = 0.5f) {
    std::vector<float> pcm(static_cast<std::size_t>(seconds * kRate));
    for (std::size_t i = 0; i < pcm.size(); ++i) {
        pcm[i] = amplitude * static_cast<float>(
                                 std::sin(2.0 * 3.14159265358979 * 440.0 * static_cast<double>(i) / kRate));
    }
    return AudioClip::FromFloat("tone", kRate, 1, std::move(pcm));
}

// OpenAL Soft dithers its 16-bit output, so silence is a few units of noise.
constexpr double kSilence = 1e-3;

// Both channels are pooled into one level, where 1.0 is full scale. The squares are summed as
// doubles so that a long block cannot overflow, and an empty block gives 0 instead of dividing by
// zero.
double Rms(const std::vector<std::int16_t>& pcm) {
    double sum = 0.0;
    for (std::int16_t s : pcm) {
        sum += static_cast<double>(s) * s;
    }
    return pcm.empty() ? 0.0 : std::sqrt(sum / static_cast<double>(pcm.size())) / 32768.0;
}

class OpenAlLoopbackTest : public ::testing::Test {
protected:
    // A skip here also keeps the test body from running, so the tests use m_device without
    // checking it.
    void SetUp() override {
        m_device = OpenAlAudioDevice::CreateLoopback(kRate);
        if (!m_device) {
            GTEST_SKIP() << "no ALC_SOFT_loopback in this OpenAL";
        }
    }
    std::unique_ptr<OpenAlAudioDevice> m_device;
};

TEST_F(OpenAlLoopbackTest, PlaysAClipAtItsVolumeAndStopsAtItsEnd) {
    const VoiceId voice = m_device->CreateVoice();
    m_device->SetClip(voice, Tone(0.5));
    // A clip alone makes no sound before Play. 2205 frames are a tenth of a second.
    EXPECT_LT(Rms(m_device->RenderStereo(2205)), kSilence);
    m_device->Play(voice, 0.0);
    EXPECT_TRUE(m_device->IsPlaying(voice));
    const double loud = Rms(m_device->RenderStereo(2205));
    EXPECT_GT(loud, 0.1);

    m_device->SetVolume(voice, 0.25f);
    m_device->RenderStereo(1024); // gain changes are ramped in
    const double quiet = Rms(m_device->RenderStereo(2205));
    // A ratio of two renders, so the mixer's own gain cancels out.
    EXPECT_NEAR(quiet / loud, 0.25, 0.05);
    // 2205 + 1024 + 2205 frames have played, about 0.25 of the clip's 0.5 seconds.
    EXPECT_GT(m_device->Position(voice), 0.1);

    m_device->RenderStereo(kRate / 2); // past the end
    EXPECT_FALSE(m_device->IsPlaying(voice));
    EXPECT_LT(Rms(m_device->RenderStereo(2205)), kSilence);
}

TEST_F(OpenAlLoopbackTest, DelayPauseAndLoop) {
    const VoiceId voice = m_device->CreateVoice();
    m_device->SetClip(voice, Tone(0.1));
    m_device->SetLoop(voice, true);
    m_device->Play(voice, 0.1);
    // A voice waiting out its delay already counts as playing.
    EXPECT_TRUE(m_device->IsPlaying(voice));
    EXPECT_LT(Rms(m_device->RenderStereo(1000)), kSilence); // still waiting
    m_device->Update(0.05);
    m_device->Pause(voice);
    EXPECT_TRUE(m_device->IsPaused(voice));
    m_device->Update(0.2); // paused: the countdown holds
    EXPECT_LT(Rms(m_device->RenderStereo(1000)), kSilence);
    m_device->Resume(voice);
    // 0.05 of the 0.1 second delay was left at the pause, so 0.06 more starts the sound. Had the
    // paused 0.2 counted, the voice would have started too early.
    m_device->Update(0.06);
    EXPECT_GT(Rms(m_device->RenderStereo(1000)), 0.1);

    m_device->RenderStereo(kRate); // ten times the clip: the loop keeps it going
    EXPECT_TRUE(m_device->IsPlaying(voice));
    m_device->Pause(voice);
    EXPECT_FALSE(m_device->IsPlaying(voice));
    m_device->RenderStereo(1024); // the pause fades out
    EXPECT_LT(Rms(m_device->RenderStereo(1000)), kSilence);
    m_device->Resume(voice);
    EXPECT_GT(Rms(m_device->RenderStereo(1000)), 0.1);
    m_device->Stop(voice);
    EXPECT_FALSE(m_device->IsPlaying(voice));
}

TEST_F(OpenAlLoopbackTest, BuffersAreSharedAndFreedWithTheirClips) {
    AudioClipPtr clip = Tone(0.1);
    const VoiceId a = m_device->CreateVoice();
    const VoiceId b = m_device->CreateVoice();
    m_device->SetClip(a, clip);
    m_device->SetClip(b, clip);
    EXPECT_EQ(m_device->BufferCount(), 1u);
    // Both voices let go of the clip and the test drops its own pointer before Update; the buffer
    // must be gone after that.
    m_device->SetClip(a, nullptr);
    m_device->DestroyVoice(b);
    clip.reset();
    m_device->Update(0.0);
    EXPECT_EQ(m_device->BufferCount(), 0u);
}

TEST_F(OpenAlLoopbackTest, AClipReadFromAFileIsHeldOnceByTheDeviceAndReadAgainForAnother) {
    testutil::TempDir dir;
    std::filesystem::create_directories(dir.File("Audio"));
    std::vector<std::int16_t> tone(kRate / 2);
    for (std::size_t i = 0; i < tone.size(); ++i) {
        tone[i] = static_cast<std::int16_t>(
            16000.0 * std::sin(2.0 * 3.14159265358979 * 440.0 * static_cast<double>(i) / kRate));
    }
    const std::vector<std::uint8_t> wav =
        testutil::WavBytes().Format(1, 1, kRate, 16).Chunk("data", testutil::WavBytes::Int16(tone)).Bytes();
    testutil::WriteAll(dir.File("Audio/tone.wav"), std::string(wav.begin(), wav.end()));
    Resources::SetRoot(dir.Path());
    // Resets the root even when an ASSERT leaves the test early. Declared after dir, it is
    // destroyed first, while the folder still exists.
    struct Unroot {
        ~Unroot() { Resources::SetRoot(""); }
    } unroot;

    const AudioClipPtr clip = AudioClip::Load("Audio/tone");
    ASSERT_TRUE(clip);
    const VoiceId voice = m_device->CreateVoice();
    m_device->SetClip(voice, clip);
    EXPECT_FALSE(clip->HoldsSamples()) << "the device's buffer is the one copy";
    EXPECT_DOUBLE_EQ(clip->length(), 0.5) << "the clip keeps its shape";
    m_device->Play(voice, 0.0);
    EXPECT_GT(Rms(m_device->RenderStereo(2205)), 0.1);

    // A clip made in memory has nowhere to read from again: it keeps its samples.
    const AudioClipPtr made = Tone(0.1);
    m_device->SetClip(m_device->CreateVoice(), made);
    EXPECT_TRUE(made->HoldsSamples());

    // Another device (the old one closed) reads the file again and plays it just the same.
    m_device.reset();
    // The clip gave up its samples to the first device, so sound here has to come from the file,
    // which must still be under the root.
    auto other = OpenAlAudioDevice::CreateLoopback(kRate);
    ASSERT_TRUE(other);
    const VoiceId again = other->CreateVoice();
    other->SetClip(again, clip);
    other->Play(again, 0.0);
    EXPECT_GT(Rms(other->RenderStereo(2205)), 0.1);
    EXPECT_FALSE(clip->HoldsSamples());
}

TEST(OpenAlNullDriver, OpensAndKeepsRealTime) {
    setenv("ALSOFT_DRIVERS", "null", 1);
    auto device = OpenAlAudioDevice::Create();
    ASSERT_TRUE(device) << "the null driver should always open";
    const VoiceId voice = device->CreateVoice();
    device->SetClip(voice, Tone(0.05));
    device->Play(voice, 0.0);
    EXPECT_TRUE(device->IsPlaying(voice));
    // Nothing renders or updates here: the driver's own clock has to finish the 0.05 second clip.
    // The loop gives up after about two seconds, so a stuck voice fails the test instead of
    // hanging it.
    for (int i = 0; i < 100 && device->IsPlaying(voice); ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    EXPECT_FALSE(device->IsPlaying(voice));
}

} // namespace
} // namespace engine
