#pragma once
// DesktopBackend — the game in a real window: SDL2 for the window, input and events, an OpenGL
// ES 3.0 context for GlRenderer. Each frame: events → World::Step(real frame time, at most
// 0.1 s) → render → swap. Mouse and touch drive Input's pointer (drawable pixels, origin
// bottom-left), Escape and the Android back key are the back key, losing focus or minimising
// pauses the app, closing the window quits through Application::Quit (so progress is saved).
// While open it is the engine's clipboard (SDL's) and image picker (the desktop's file chooser).
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/backend/gl/GlRenderer.h"
#include "engine/backend/sdl/ControllerRumble.h"
#include "engine/core/Vector2.h"
#include "engine/input/FingerIds.h"

struct SDL_Window;
union SDL_Event;

namespace engine {

class UiRenderer;

class DesktopBackend {
public:
    struct Settings {
        int width = 450; // window size in screen points; portrait by default
        int height = 800;
        bool fullscreen = false;
        bool vsync = true;
        // Samples a pixel of the window's framebuffer (edges of the world and the interface
        // smoothed); 0 or 1: none. Where the driver offers no such framebuffer, none.
        // kAutoSamples: 4 on a GPU, none on a software rasterizer.
        static constexpr int kAutoSamples = -1;
        int multisamples = kAutoSamples;
        std::string title = "PetPen";
        int frames = -1;            // stop after this many frames; -1: until quit
        std::string screenshotPath; // set: after `frames` frames (at least 1) save the last one and stop
        float maxFrameTime = 0.1f;  // seconds; longer frames (a drag of the window, a stall) are cut
        // Set (benchmarks): frames step a fixed 60th of a second, are not paced, and each one is
        // reported with the seconds its world step and drawing took, the GPU waited for.
        std::function<void(double seconds)> frameTimer;
        // Scripted taps (screenshots of later screens): at `frame`, a press at `at` (fractions of
        // the window, origin bottom-left), released the frame after.
        struct Tap {
            int frame = 0;
            Vector2 at;
        };
        std::vector<Tap> taps;
        // Scripted drags: pressed at `from` in `frame`, moved to `to` over kDragFrames frames and
        // released there the frame after.
        static constexpr int kDragFrames = 12;
        struct Drag {
            int frame = 0;
            Vector2 from;
            Vector2 to;
        };
        std::vector<Drag> drags;
        // Set (scripted tours): frames step a fixed 60th of a second unpaced; a frame is drawn only
        // when wantsFrame says so, and afterDraw sees it drawn (the framebuffer still readable);
        // afterDraw returning true ends the run.
        std::function<bool()> wantsFrame;
        std::function<bool(int width, int height)> afterDraw;
    };

    explicit DesktopBackend(Settings settings);
    ~DesktopBackend();
    DesktopBackend(const DesktopBackend&) = delete;
    DesktopBackend& operator=(const DesktopBackend&) = delete;

    // Opens the window and the GL context. False, with error() saying why, when it cannot.
    bool Open();
    const std::string& error() const { return m_error; }

    // Runs frames until quit (or the frame limit). Returns 0, or 1 when a screenshot failed.
    int Run();

    GlRenderer& renderer() { return *m_renderer; }
    // The settings in force; callbacks may be set here before Run.
    Settings& settings() { return m_settings; }
    // The interface renderer (text layouts as drawn); null when its shader did not build.
    UiRenderer* ui() { return m_ui.get(); }
    int framesStepped() const { return m_frames; }

private:
    void HandleEvent(const SDL_Event& event);
    void QueueScriptedTaps(int frame);
    void RefreshScreen();
    Vector2 WindowToPixels(int x, int y) const;

    Settings m_settings;
    SDL_Window* m_window = nullptr;
    void* m_context = nullptr;
    std::unique_ptr<GlRenderer> m_renderer;
    std::shared_ptr<UiRenderer> m_ui;
    std::unique_ptr<ControllerRumble> m_rumble; // the vibrator, when a controller can rumble
    std::string m_error;
    FingerIds m_fingers; // SDL finger id → Input finger id
    int m_drawableWidth = 0;
    int m_drawableHeight = 0;
    int m_windowWidth = 0;
    int m_windowHeight = 0;
    int m_frames = 0;
    bool m_minimised = false;
    bool m_sdlStarted = false;
    bool m_platformPlugged = false; // the clipboard and image chooser are ours
};

} // namespace engine
