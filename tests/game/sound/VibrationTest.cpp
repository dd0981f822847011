/*
 * Checks which vibration calls reach the device. Durations in milliseconds are read back both from
 * the device's own list and from a hook, so a call that is held back leaves no entry. One test
 * switches the setting off, the other runs with no vibrator present.
 */
#include "game/sound/Vibration.h"

#include <gtest/gtest.h>

#include "engine/core/Log.h"
#include "game/sound/SoundManager.h"
#include "tests/game/sound/SoundFixture.h"

namespace game {
namespace {

class VibrationTest : public testutil::SoundFixture {};

TEST_F(VibrationTest, VibratesOnlyWhenTheSettingIsOnAndAVibratorExists) {
    std::vector<int> rumbled;
    engine::Device::SetVibrateHook([&rumbled](int ms) { rumbled.push_back(ms); });
    engine::Device::SetVibratorPresent(true);

    Vibration::PlayVibratePeek();
    Vibration::PlayVibrate(40);
    EXPECT_EQ(engine::Device::Vibrations(), (std::vector<int>{10, 40}));
    EXPECT_EQ(rumbled, (std::vector<int>{10, 40}));

    SoundManager::Instance()->SetVibrate(false);
    Vibration::PlayVibratePeek();
    // The count stays at the two entries made before the setting went off.
    EXPECT_EQ(engine::Device::Vibrations().size(), 2u);

    // The direct call ignores the setting.
    Vibration::Vibrate(25);
    EXPECT_EQ(engine::Device::Vibrations().back(), 25);
}

TEST_F(VibrationTest, WithoutAVibratorNothingHappensAndItIsSaidOnce) {
    engine::LogCapture log;
    EXPECT_FALSE(Vibration::HasVibrator());
    for (int merge = 0; merge < 5; ++merge) {
        Vibration::PlayVibratePeek();
        Vibration::Vibrate(10);
    }
    // Ten calls in all, and none may be recorded; the log still gets one line, not ten.
    EXPECT_TRUE(engine::Device::Vibrations().empty());
    EXPECT_EQ(log.Count("no vibrator"), 1);
}

} // namespace
} // namespace game
