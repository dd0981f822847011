#pragma once
// Vibration — short buzzes of the device (a controller's rumble on the desktop) when the player
// left vibration on.
namespace game {

class Vibration {
public:
    // Vibrates for `milliseconds` if the vibration setting is on.
    static void PlayVibrate(int milliseconds);
    // A 10 ms tick, for taps and merges.
    static void PlayVibratePeek();

    // The device's vibrator, whatever the setting: logs "no vibrator" and does nothing without one.
    static void Vibrate(int milliseconds);
    static bool HasVibrator();
    // Stops a running vibration.
    static void Cancel();

    static constexpr int kPeekMilliseconds = 10;
};

} // namespace game
