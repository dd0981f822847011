/*
 * Gives sound tests time they control by hand: Steps runs world frames, AdvanceClock moves the
 * device clock, and a full game reset on both sides of a test keeps state from leaking between
 * them.
 */
#pragma once
// SoundFixture — a clean world with the null audio device, an in-memory preference store and a
// fixed clock, for the sound tests.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "engine/audio/Audio.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/NullAudioDevice.h"
#include "engine/core/World.h"
#include "engine/platform/Device.h"
#include "engine/platform/FixedClock.h"
#include "engine/prefs/MemoryPrefsStore.h"
#include "engine/prefs/Prefs.h"
#include "game/app/GameReset.h"
#include "game/sound/AudioClipBox.h"

namespace testutil {

class SoundFixture : public ::testing::Test {
protected:
    static constexpr float kFrame = 0.05f;

    void SetUp() override {
        game::GameReset::All();
        auto clock = std::make_unique<engine::FixedClock>(engine::DateTime::FromParts(2026, 5, 1, 12, 0, 0));
        m_clock = clock.get();
        engine::Device::SetClock(std::move(clock));
    }
    void TearDown() override { game::GameReset::All(); }

    static engine::AudioClipPtr Clip(const char* name, double seconds = 10.0) {
        // Zeroed samples make a silent clip; at 1000 samples per second the default 10 s needs
        // 10000 of them.
        return engine::AudioClip::FromInt16(
            name, 1000, 1, std::vector<std::int16_t>(static_cast<std::size_t>(seconds * 1000)));
    }
    static void Steps(int frames) {
        // Twenty frames of 0.05 s make one second.
        for (int i = 0; i < frames; ++i) {
            engine::World::Get().Step(kFrame);
        }
    }
    void AdvanceClock(double milliseconds) {
        m_clock->Advance(engine::TimeSpan::FromMilliseconds(milliseconds));
    }

    // Not owned: the device holds the clock after SetUp, and this pointer only serves to advance
    // it.
    engine::FixedClock* m_clock = nullptr;
};

} // namespace testutil
