#pragma once
// CommonLogic — small shared operations: random draws in the game's conventions (both ends of a
// range included, chances in percent), the local time, the daily reset instants and the camera
// that draws a layer. Every draw uses the engine's one random source, so a seeded run replays
// exactly. On the bottom floor, so the profile, the pen, the tutorial and the screens all use it.
#include "engine/platform/DateTime.h"

namespace engine {
class Camera;
}

namespace game {

class CommonLogic {
public:
    CommonLogic() = delete;

    // Uniform integer in [min, max], both ends included; min when max < min.
    static int GetRandomValue(int min, int max);
    // Uniform float in [min, max], both ends possible.
    static float GetRandomValue(float min, float max);
    // True with a chance of value percent: a uniform draw r in 0..99999 succeeds when
    // r < value × 1000. 0 (or less) never succeeds, 100 (or more) always does.
    static bool CheckChance(int value);

    // The device's local date and time now.
    static engine::DateTime GetCurrentTime();
    // The most recent reset instant (resetHour:00:00 local) at or before time.
    static engine::DateTime GetLastResetTime(engine::DateTime time, int resetHour);
    // The next reset instant (resetHour:00:00 local) strictly after time.
    static engine::DateTime GetNextResetTime(engine::DateTime time, int resetHour);

    // The first active, enabled camera (in the engine's camera order) whose culling mask draws
    // layer (0..31); nullptr when none does or the layer is out of range.
    static engine::Camera* FindCameraForLayer(int layer);
};

} // namespace game
