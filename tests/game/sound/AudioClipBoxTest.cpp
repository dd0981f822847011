/*
 * Checks that the clip table is filled by a load, copes with missing and broken files and can be
 * emptied again. Load starts a box on a new object and steps the world until its callback has
 * filled in a report, after which the tests read clips through the static GetAudioClip. One test
 * builds a small asset folder of its own, the others use the shipped assets. The table is static
 * and outlives the box's world, so the base fixture clears it around each test.
 */
#include "game/sound/AudioClipBox.h"

#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/resources/Resources.h"
#include "game/sound/SoundManager.h"
#include "tests/engine/audio/WavBytes.h"
#include "tests/engine/prefs/TempDir.h"
#include "tests/game/sound/SoundFixture.h"

namespace game {
namespace {

using testutil::WavBytes;

class AudioClipBoxTest : public testutil::SoundFixture {
protected:
    void TearDown() override {
        engine::Resources::SetRoot("");
        SoundFixture::TearDown();
    }

    struct LoadReport {
        // A count rather than a flag, so that a second callback would be noticed.
        int calls = 0;
        bool success = false;
        float progress = 0.0f;
    };
    // Loads on a fresh box and steps until the callback came (at most a few frames).
    LoadReport Load() {
        LoadReport report;
        auto* box = engine::GameObject::Create("ClipBox")->AddComponent<AudioClipBox>();
        // The report is captured by reference, so the callback has to come within the steps below,
        // before the method returns.
        box->LoadAudioClips([&report](bool success, float progress) {
            ++report.calls;
            report.success = success;
            report.progress = progress;
        });
        EXPECT_EQ(report.calls, 0); // reported the frame after loading, not at once
        Steps(3);
        return report;
    }
};

TEST_F(AudioClipBoxTest, LoadsEveryEntryAndReportsOnceEvenWithGaps) {
    testutil::TempDir dir;
    std::filesystem::create_directories(dir.File("Audio"));
    // 2205 samples at 22050 per second, mono, make the length of 0.1 s that is checked below.
    const auto good = WavBytes()
                          .Format(1, 1, 22050, 16)
                          .Chunk("data", WavBytes::Int16(std::vector<std::int16_t>(2205)))
                          .Bytes();
    testutil::WriteAll(dir.File("Audio/bgm.wav"), std::string(good.begin(), good.end()));
    // Has the RIFF and WAVE markers but nothing usable after them: the file exists, yet it can't
    // be decoded.
    testutil::WriteAll(dir.File("Audio/merge.wav"), "RIFF....WAVEjunk");
    engine::Resources::SetRoot(dir.Path());

    EXPECT_FALSE(AudioClipBox::GetAudioClip(AudioClipType::bgm)); // nothing before a load
    engine::LogCapture log;
    const LoadReport report = Load();
    EXPECT_EQ(report.calls, 1);
    // Success is reported although one clip is broken and others have no file. It says that the
    // load has finished, not that each clip is there.
    EXPECT_TRUE(report.success);
    EXPECT_FLOAT_EQ(report.progress, 1.0f);
    EXPECT_EQ(AudioClipBox::DefaultAudioClipsLastIndex(), 10);

    const engine::AudioClipPtr bgm = AudioClipBox::GetAudioClip(AudioClipType::bgm);
    ASSERT_TRUE(bgm);
    EXPECT_DOUBLE_EQ(bgm->length(), 0.1);
    EXPECT_FALSE(AudioClipBox::GetAudioClip(AudioClipType::merge)); // broken
    EXPECT_TRUE(log.Contains("Audio/merge"));
    EXPECT_FALSE(AudioClipBox::GetAudioClip(AudioClipType::touch)); // missing
    EXPECT_TRUE(log.Contains("Audio/touch"));
    EXPECT_FALSE(log.Contains("BGM_Start")); // the markers are expected to have no file
    // -1 lies below the table, 10 is the last index itself and 11 lies past it. None of them may
    // give a clip or read out of bounds.
    for (int outside : {-1, 10, 11}) {
        EXPECT_FALSE(AudioClipBox::GetAudioClip(static_cast<AudioClipType>(outside))) << outside;
    }

    AudioClipBox::ResetSceneAudioClips();
    EXPECT_FALSE(AudioClipBox::GetAudioClip(AudioClipType::bgm));
}

TEST_F(AudioClipBoxTest, TheShippedClipsAllDecode) {
    engine::Resources::SetRoot(PETPEN_ASSETS_DIR);
    const LoadReport report = Load();
    ASSERT_EQ(report.calls, 1);
    struct Expected {
        AudioClipType type;
        double minSeconds, maxSeconds;
    };
    // The limits are wide enough for a clip to be edited, but narrow enough to catch a gross
    // mix-up: a track of 30 s in place of touch would exceed its 0.5 s.
    const Expected clips[] = {
        {AudioClipType::bgm, 30.0, 60.0},  {AudioClipType::fever, 5.0, 60.0},
        {AudioClipType::merge, 0.1, 1.5},  {AudioClipType::newpet, 0.3, 3.0},
        {AudioClipType::open, 0.05, 1.0},  {AudioClipType::spawn, 0.05, 1.0},
        {AudioClipType::touch, 0.03, 0.5}, {AudioClipType::touchpet, 0.05, 1.0},
    };
    for (const Expected& e : clips) {
        const engine::AudioClipPtr clip = AudioClipBox::GetAudioClip(e.type);
        ASSERT_TRUE(clip) << AudioClipTypeName(e.type);
        EXPECT_EQ(clip->name(), AudioClipTypeName(e.type));
        EXPECT_GE(clip->length(), e.minSeconds) << clip->name();
        EXPECT_LE(clip->length(), e.maxSeconds) << clip->name();
    }
    EXPECT_FALSE(AudioClipBox::GetAudioClip(AudioClipType::BGM_Start));
    EXPECT_FALSE(AudioClipBox::GetAudioClip(AudioClipType::SFX_Start));
}

TEST_F(AudioClipBoxTest, ManagerResetDropsTheTable) {
    engine::Resources::SetRoot(PETPEN_ASSETS_DIR);
    Load();
    // Makes sure that the clip was there, so that its absence afterwards is due to the reset.
    ASSERT_TRUE(AudioClipBox::GetAudioClip(AudioClipType::touch));
    SoundManager::Instance()->Reset();
    EXPECT_FALSE(AudioClipBox::GetAudioClip(AudioClipType::touch));
}

} // namespace
} // namespace game
