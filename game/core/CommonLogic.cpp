/*
 * Draws random numbers, finds daily reset instants and looks up cameras, keeping no state of its
 * own. The integer draws turn the game's inclusive ranges into the engine's, which leave out the
 * upper end.
 */
#include "game/core/CommonLogic.h"

#include "engine/core/Random.h"
#include "engine/platform/Device.h"
#include "engine/render/Camera.h"

#include <cstdint>
#include <limits>

namespace game {

int CommonLogic::GetRandomValue(int min, int max) {
    if (max == std::numeric_limits<int>::max()) {
        // max + 1 would overflow; draw one lower and shift (the empty-range case stays min).
        if (min == std::numeric_limits<int>::min()) {
            return static_cast<int>(engine::Random::NextUInt());
        }
        return min == max ? min : engine::Random::Range(min - 1, max) + 1;
    }
    // For 1 to 6 this asks for Range(1, 7), which yields 1 to 6.
    return engine::Random::Range(min, max + 1);
}

float CommonLogic::GetRandomValue(float min, float max) {
    return engine::Random::Range(min, max);
}

bool CommonLogic::CheckChance(int value) {
    const int r = engine::Random::Range(0, 100000);
    // A value of 25 accepts 0 to 24999, a quarter of the draws. The product is 64-bit because a
    // large value times 1000 would overflow int.
    return static_cast<std::int64_t>(r) < static_cast<std::int64_t>(value) * 1000;
}

engine::DateTime CommonLogic::GetCurrentTime() {
    return engine::Device::Now();
}

engine::DateTime CommonLogic::GetLastResetTime(engine::DateTime time, int resetHour) {
    const engine::DateTime reset = time.Date().AddHours(resetHour);
    // With resetHour 5, 03:00 on the 10th gives 05:00 on the 9th, and 05:00 sharp gives the 10th.
    return time.Hour() < resetHour ? reset.AddDays(-1) : reset;
}

engine::DateTime CommonLogic::GetNextResetTime(engine::DateTime time, int resetHour) {
    const engine::DateTime reset = time.Date().AddHours(resetHour);
    return time.Hour() < resetHour ? reset : reset.AddDays(1);
}

engine::Camera* CommonLogic::FindCameraForLayer(int layer) {
    // Shifting by a negative count or by 32 and more is undefined, so the range is tested first.
    if (layer < 0 || layer > 31) {
        return nullptr;
    }
    const std::uint32_t bit = 1u << static_cast<unsigned>(layer);
    for (engine::Camera* camera : engine::Camera::AllCameras()) {
        if (camera != nullptr && camera->isActiveAndEnabled() && (camera->cullingMask & bit) != 0) {
            return camera;
        }
    }
    return nullptr;
}

} // namespace game
