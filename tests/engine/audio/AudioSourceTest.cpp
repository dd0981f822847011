/*
 * Plays clips through an AudioSource on a NullAudioDevice, whose clock moves as the world is
 * stepped. The fixture installs a fresh device and one source for each test. Tests set a clip,
 * start it, step in 0.05 s frames and read the playhead back from the source, or volume and voice
 * count from the device. Audio owns the device, while the fixture keeps a plain pointer to look
 * inside it.
 */
#include "engine/audio/AudioSource.h"

#include <gtest/gtest.h>

#include "engine/audio/Audio.h"
#include "engine/audio/NullAudioDevice.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"

namespace engine {
namespace {

constexpr float kFrame = 0.05f;

// One silent mono sample per millisecond, so 0.5 s makes 500 samples and the playhead is easy to
// work out.
AudioClipPtr Clip(double seconds, const char* name = "clip") {
    return AudioClip::FromInt16(name, 1000, 1,
                                std::vector<std::int16_t>(static_cast<std::size_t>(seconds * 1000)));
}

class AudioSourceTest : public ::testing::Test {
protected:
    void SetUp() override {
        World::Reset();
        auto device = std::make_unique<NullAudioDevice>();
        // The pointer is taken before the move, which empties the unique_ptr. It is good only
        // while Audio keeps this device.
        m_device = device.get();
        Audio::SetDevice(std::move(device));
        m_source = GameObject::Create("Speaker")->AddComponent<AudioSource>();
    }
    void TearDown() override {
        // The world goes first, so that sources give up their voices while the device they belong
        // to is still there.
        World::Reset();
        Audio::SetDevice(nullptr);
    }
    void Steps(int frames) {
        for (int i = 0; i < frames; ++i) {
            World::Get().Step(kFrame);
        }
    }
    NullAudioDevice* m_device = nullptr;
    AudioSource* m_source = nullptr;
};

TEST_F(AudioSourceTest, OneShotPlaysUntilTheEndOfItsClip) {
    m_source->SetClip(Clip(0.5));
    EXPECT_FALSE(m_source->playOnAwake());
    EXPECT_FALSE(m_source->isPlaying());
    m_source->Play();
    EXPECT_TRUE(m_source->isPlaying());
    Steps(4);
    EXPECT_TRUE(m_source->isPlaying());
    EXPECT_NEAR(m_source->time(), 0.2f, 1e-4);
    // Ten steps in total make 0.5 s, the whole clip; playback ends by itself and the time reads 0
    // again.
    Steps(6);
    EXPECT_FALSE(m_source->isPlaying());
    EXPECT_FLOAT_EQ(m_source->time(), 0.0f);
}

TEST_F(AudioSourceTest, LoopWrapsAndPitchScalesTheClock) {
    m_source->SetClip(Clip(0.5));
    m_source->SetLoop(true);
    m_source->SetPitch(2.0f);
    m_source->Play();
    Steps(6); // 0.3 s at double speed = 0.6 s of clip
    EXPECT_TRUE(m_source->isPlaying());
    // 0.6 s into a 0.5 s loop is 0.1 s of the second lap.
    EXPECT_NEAR(m_source->time(), 0.1f, 1e-4);
}

TEST_F(AudioSourceTest, PlaybackRunsOnUnscaledTime) {
    m_source->SetClip(Clip(0.5));
    m_source->Play();
    // Game time stands still for these four steps, yet the playhead must still reach 4 * 0.05 =
    // 0.2 s. The scale is put back before the check because TearDown does not reset it.
    Time::SetTimeScale(0.0f);
    Steps(4);
    Time::SetTimeScale(1.0f);
    EXPECT_NEAR(m_source->time(), 0.2f, 1e-4);
}

TEST_F(AudioSourceTest, DelayedStartCountsAsPlayingAndBeginsOnTime) {
    m_source->SetClip(Clip(1.0));
    m_source->Play(0.25f);
    // A source waiting out its delay already reports that it is playing, although its time stays
    // 0.
    EXPECT_TRUE(m_source->isPlaying());
    Steps(4);
    EXPECT_FLOAT_EQ(m_source->time(), 0.0f); // still waiting
    Steps(1);                                // 0.25 s: the clip has just begun
    EXPECT_NEAR(m_source->time(), 0.0f, 1e-4);
    Steps(2);
    EXPECT_NEAR(m_source->time(), 0.1f, 1e-4);
}

TEST_F(AudioSourceTest, PauseHoldsThePositionAndUnPauseGoesOn) {
    m_source->SetClip(Clip(1.0));
    m_source->Play();
    Steps(2);
    m_source->Pause();
    EXPECT_FALSE(m_source->isPlaying());
    EXPECT_TRUE(m_source->isPaused());
    // Half a second passes while paused; the position stays at the 0.1 s reached before.
    Steps(10);
    EXPECT_NEAR(m_source->time(), 0.1f, 1e-4);
    m_source->UnPause();
    EXPECT_TRUE(m_source->isPlaying());
    Steps(2);
    EXPECT_NEAR(m_source->time(), 0.2f, 1e-4);
    // Stop ends the voice and leaves no paused state behind.
    m_source->Stop();
    EXPECT_FALSE(m_source->isPlaying());
    EXPECT_FALSE(m_source->isPaused());
}

TEST_F(AudioSourceTest, NewClipStopsTheOldOne) {
    m_source->SetClip(Clip(1.0, "a"));
    m_source->Play();
    Steps(2);
    m_source->SetClip(Clip(1.0, "b"));
    EXPECT_FALSE(m_source->isPlaying());
    m_source->Play();
    // The old clip had reached 0.1 s; the new one must not inherit that position.
    EXPECT_FLOAT_EQ(m_source->time(), 0.0f);
}

TEST_F(AudioSourceTest, MuteSilencesWithoutLosingTheVolume) {
    m_source->SetClip(Clip(1.0));
    m_source->SetVolume(0.6f);
    m_source->Play();
    // Holds because the device is new for each test and numbers its first voice 1.
    VoiceId voice = 1; // the only voice of this device
    EXPECT_FLOAT_EQ(m_device->Volume(voice), 0.6f);
    m_source->SetMute(true);
    EXPECT_FLOAT_EQ(m_device->Volume(voice), 0.0f);
    EXPECT_TRUE(m_source->isPlaying());
    m_source->SetMute(false);
    EXPECT_FLOAT_EQ(m_device->Volume(voice), 0.6f);
    // Volume above 1 is clamped to 1.
    m_source->SetVolume(3.0f);
    EXPECT_FLOAT_EQ(m_source->volume(), 1.0f);
}

TEST_F(AudioSourceTest, NoClipOrDisabledSourceDoesNotPlay) {
    // Play without a clip is ignored instead of failing.
    m_source->Play();
    EXPECT_FALSE(m_source->isPlaying());
    m_source->SetClip(Clip(1.0));
    m_source->Play();
    m_source->SetEnabled(false);
    EXPECT_FALSE(m_source->isPlaying());
    // Disabling has already stopped the sound, and Play on a disabled source does not start it
    // again.
    m_source->Play();
    EXPECT_FALSE(m_source->isPlaying());
}

TEST_F(AudioSourceTest, VoicesGoWithTheirSourcesAndSurviveADeviceChange) {
    m_source->SetClip(Clip(1.0));
    m_source->Play();
    EXPECT_EQ(m_device->VoiceCount(), 1u);
    // Destroys the source along with its object, so m_source must not be used after this.
    DestroyImmediate(&m_source->gameObject());
    EXPECT_EQ(m_device->VoiceCount(), 0u);

    auto* other = GameObject::Create("Other")->AddComponent<AudioSource>();
    other->SetClip(Clip(1.0));
    other->SetLoop(true);
    other->Play();
    // Replaces the fixture's device, so m_device must not be used from here on.
    Audio::SetDevice(std::make_unique<NullAudioDevice>());
    EXPECT_FALSE(other->isPlaying()); // the new device knows nothing of the old voice
    other->Play();
    // 30 steps are 1.5 s, longer than the 1 s clip, so a voice that did not loop would have ended.
    Steps(30);
    EXPECT_TRUE(other->isPlaying()); // loop setting carried over
}

} // namespace
} // namespace engine
