#pragma once
// HeadlessBackend — runs the world without a window: fixed-step frames, scripted pointer input,
// back key and app pause/resume. Tests and the --headless mode of petpen drive it.
#include <functional>

#include "engine/core/Vector2.h"

namespace engine {

class HeadlessBackend {
public:
    struct Settings {
        float dt = 1.0f / 60.0f; // seconds per frame
        int screenWidth = 750;   // the game's portrait reference
        int screenHeight = 1334;
        float dpi = 326.0f;
    };

    HeadlessBackend() : HeadlessBackend(Settings{}) {}
    explicit HeadlessBackend(Settings settings);

    // Steps one frame; returns false once the app asked to quit.
    bool Step();
    // Steps n frames or until quit; returns the number of frames stepped.
    int Run(int frames);
    // Steps until the predicate holds or maxFrames pass; true if it held.
    bool RunUntil(const std::function<bool()>& done, int maxFrames);

    // Scripted input, applied at the start of the next frame. Points are pixels, origin bottom-left.
    void Press(Vector2 point, int finger = 0);
    void Move(Vector2 point, int finger = 0);
    void Release(Vector2 point, int finger = 0);
    // Press, then `frames` moves along the line, then release; steps the frames in between.
    void Drag(Vector2 from, Vector2 to, int frames);
    // Press and release one frame apart.
    void Tap(Vector2 point);
    void BackKey();
    // The window loses (true) or gets back (false) the focus: a focus pause hold (PauseHolds).
    void SetAppPaused(bool paused);

    const Settings& settings() const { return m_settings; }
    int framesStepped() const { return m_frames; }

private:
    Settings m_settings;
    int m_frames = 0;
};

} // namespace engine
