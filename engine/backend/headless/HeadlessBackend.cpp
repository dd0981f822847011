/*
 * Advances the world by hand: Step is the one place that moves it on and counts a frame, and Run,
 * RunUntil, Drag and Tap go through it. Press, Move, Release and BackKey only queue input, so the
 * caller must step before it takes effect.
 */
#include "engine/backend/headless/HeadlessBackend.h"

#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/input/Screen.h"
#include "engine/platform/Application.h"
#include "engine/platform/PauseHolds.h"

namespace engine {

HeadlessBackend::HeadlessBackend(Settings settings) : m_settings(settings) {
    Screen::Set(settings.screenWidth, settings.screenHeight, settings.dpi);
}

bool HeadlessBackend::Step() {
    if (Application::IsQuitRequested()) {
        return false;
    }
    World::Get().Step(m_settings.dt);
    ++m_frames;
    return !Application::IsQuitRequested();
}

int HeadlessBackend::Run(int frames) {
    int n = 0;
    while (n < frames && Step()) {
        ++n;
    }
    return n;
}

bool HeadlessBackend::RunUntil(const std::function<bool()>& done, int maxFrames) {
    for (int i = 0; i < maxFrames; ++i) {
        // Checked before stepping, so a condition that already holds costs no frame.
        if (done()) {
            return true;
        }
        if (!Step()) {
            // The frame that ended in a quit may also have met the condition, so the predicate
            // decides.
            return done();
        }
    }
    return done();
}

void HeadlessBackend::Press(Vector2 point, int finger) {
    Input::QueuePointerDown(finger, point);
}

void HeadlessBackend::Move(Vector2 point, int finger) {
    Input::QueuePointerMove(finger, point);
}

void HeadlessBackend::Release(Vector2 point, int finger) {
    Input::QueuePointerUp(finger, point);
}

void HeadlessBackend::Drag(Vector2 from, Vector2 to, int frames) {
    Press(from);
    Step();
    for (int i = 1; i <= frames; ++i) {
        // With 4 frames t is 0.25, 0.5, 0.75, 1, so the last move lands on `to`; with 0 the loop
        // never divides.
        float t = static_cast<float>(i) / static_cast<float>(frames);
        Move(Vector2::Lerp(from, to, t));
        Step();
    }
    Release(to);
    Step();
}

void HeadlessBackend::Tap(Vector2 point) {
    Press(point);
    Step();
    Release(point);
    Step();
}

void HeadlessBackend::BackKey() {
    Input::QueueBackKey();
}

void HeadlessBackend::SetAppPaused(bool paused) {
    PauseHolds::Set(PauseCause::Focus, paused);
}

} // namespace engine
