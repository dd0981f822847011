#pragma once
// Time — frame clock of the world. The backend calls World::Step(dt); Step sets these values.
namespace engine {

class Time {
public:
    // Scaled frame time in seconds (unscaled × timeScale).
    static float deltaTime() { return s_deltaTime; }
    static float unscaledDeltaTime() { return s_unscaledDeltaTime; }
    // Scaled seconds since the world started; frozen while timeScale is 0 (or the world is held).
    static double time() { return s_time; }
    static double unscaledTime() { return s_unscaledTime; }
    // Frames stepped so far; the first Step is frame 1.
    static int frameCount() { return s_frameCount; }
    // 0 while a pause hold (PauseHolds) stops the world, else the game's own scale.
    static float timeScale() { return s_pauseHolds != 0 ? 0.0f : s_timeScale; }
    // The game's own scale; a pause hold leaves it alone and the world gets it back after.
    static void SetTimeScale(float scale) { s_timeScale = scale < 0.0f ? 0.0f : scale; }
    static float gameTimeScale() { return s_timeScale; }
    // The causes holding the world, one bit each (PauseHolds keeps them).
    static unsigned pauseHolds() { return s_pauseHolds; }
    static void SetPauseHolds(unsigned holds) { s_pauseHolds = holds; }
    // What the backend aims for; the headless loop ignores it and steps a fixed dt.
    static int targetFrameRate() { return s_targetFrameRate; }
    static void SetTargetFrameRate(int fps) { s_targetFrameRate = fps; }
    // True once the game asked the screen never to dim.
    static bool neverSleep() { return s_neverSleep; }
    static void SetNeverSleep(bool on) { s_neverSleep = on; }

    // Called by World::Step only.
    static void BeginFrame(float unscaledDt);
    static void Reset();

private:
    static inline float s_deltaTime = 0.0f;
    static inline float s_unscaledDeltaTime = 0.0f;
    static inline double s_time = 0.0;
    static inline double s_unscaledTime = 0.0;
    static inline int s_frameCount = 0;
    static inline float s_timeScale = 1.0f;
    static inline unsigned s_pauseHolds = 0;
    static inline int s_targetFrameRate = -1;
    static inline bool s_neverSleep = false;
};

} // namespace engine
