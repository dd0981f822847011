#include "engine/backend/sdl/ControllerRumble.h"

#include <gtest/gtest.h>

#include "engine/platform/Device.h"

namespace engine {
namespace {

// Machines without a controller (CI, most desktops): no vibrator, and vibrating is harmless.
TEST(ControllerRumbleTest, WithoutAControllerThereIsNoVibratorAndVibratingDoesNothing) {
    Device::Reset();
    ControllerRumble rumble;
    if (!rumble.Start()) {
        GTEST_SKIP() << "no controller support on this machine";
    }
    if (SDL_NumJoysticks() > 0) {
        GTEST_SKIP() << "a controller is plugged in";
    }
    EXPECT_FALSE(rumble.HasController());
    EXPECT_FALSE(Device::HasVibrator());
    Device::Vibrate(10);
    EXPECT_TRUE(Device::Vibrations().empty()) << "no vibrator: nothing is recorded or played";
    Device::Reset();
}

} // namespace
} // namespace engine
