/*
 * Advances the frame clock by one step, or returns it to its starting values.
 */
#include "engine/core/Time.h"

namespace engine {

void Time::BeginFrame(float unscaledDt) {
    s_unscaledDeltaTime = unscaledDt;
    // At scale 0.5 a 0.02 s frame gives 0.01 s; under a pause hold it gives 0 while unscaled time
    // runs on.
    s_deltaTime = unscaledDt * timeScale();
    s_time += s_deltaTime;
    s_unscaledTime += unscaledDt;
    ++s_frameCount;
}

void Time::Reset() {
    s_deltaTime = 0.0f;
    s_unscaledDeltaTime = 0.0f;
    s_time = 0.0;
    s_unscaledTime = 0.0;
    s_frameCount = 0;
    s_timeScale = 1.0f;
    s_pauseHolds = 0;
    s_targetFrameRate = -1;
    s_neverSleep = false;
}

} // namespace engine
