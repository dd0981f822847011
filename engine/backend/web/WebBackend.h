#pragma once
// WebBackend — the game in a browser page (emscripten). A WebGL 2 context on the page's canvas
// runs the same OpenGL ES 3.0 renderer as the desktop; the browser's animation frames drive
// World::Step (real frame time, at most 0.1 s a step; until the player first touches the screen
// a long frame is made up in several steps, so the logo and the intro keep to the clock). Touches (several
// fingers) and the mouse drive Input's pointer in drawing-buffer pixels, origin bottom-left; Escape and the
// browser's back (one history entry that the game consumes) are the back key; a hidden page, a lost focus or
// pagehide pause the app. The canvas follows its CSS size times a RenderScale (the device pixel
// ratio, capped, adjusted by the measured frame interval), and the CSS safe-area insets become Screen's safe
// area. Once open it plugs in the page's clipboard and file input as the engine's Clipboard and ImagePicker.
#include <functional>
#include <map>
#include <memory>
#include <string>

#include "engine/backend/gl/GlRenderer.h"
#include "engine/core/Vector2.h"
#include "engine/input/FingerIds.h"
#include "engine/render/RenderScale.h"
#include "engine/text/FontConfig.h"

namespace engine {

class WebBackend {
public:
    struct Settings {
        std::string canvas = "#canvas"; // CSS selector of the page's canvas
        FontConfig fonts;               // font files inside the packaged file system
        float maxFrameTime = 0.1f;      // seconds; longer frames (a stall, a hidden tab) are cut
        // False (benchmarks): the buffer keeps the full device pixel ratio.
        bool adaptiveScale = true;
        // Set (benchmarks): each frame is reported with the seconds its world step and drawing
        // took, the GPU waited for.
        std::function<void(double seconds)> frameTimer;
        // Called after every frame (the page's test hooks, first-frame marks).
        std::function<void()> afterFrame;
        // What the page's Module.probe() returns (a JSON text); empty: "{}".
        std::function<std::string()> probe;
        // What the page's Module.act(text) does (test hooks); empty: nothing.
        std::function<void(const std::string&)> act;
    };

    explicit WebBackend(Settings settings);
    ~WebBackend();
    WebBackend(const WebBackend&) = delete;
    WebBackend& operator=(const WebBackend&) = delete;

    // Creates the WebGL 2 context and the renderer and listens to the page. False, with
    // error() saying why, when it cannot.
    bool Open();
    const std::string& error() const { return m_error; }

    // Hands the frame loop to the browser; does not return (the page keeps running).
    [[noreturn]] void Run();

    int framesStepped() const { return m_frames; }
    // What the renderer's last frame cost: draw calls, triangles, state changes.
    const RenderStats& renderStats() const;
    // Milliseconds since the page started loading (the page's performance.now()).
    static double PageMilliseconds();
    // The text of Settings::probe, kept until the next call.
    const std::string& Probe();
    void Act(const std::string& what);
    // Drawing-buffer pixels per CSS pixel of the canvas.
    float pixelRatio() const { return m_pixelRatio; }
    // The page's back key, browser pause events (called from the page's listeners).
    void OnBack();
    void OnPageHidden(bool hidden);
    // A phone held sideways (a coarse pointer, landscape, at most 540 CSS pixels high) pauses
    // the game like a hidden page until it is upright again.
    void OnTurned(bool sideways);

private:
    static void FrameThunk(void* self);
    void Frame();
    void RefreshScreen(bool force);
    void UpdatePaused();
    void InstallCallbacks();
    Vector2 CanvasToPixels(double x, double y) const;

    friend struct WebBackendEvents;

    Settings m_settings;
    int m_context = 0; // EMSCRIPTEN_WEBGL_CONTEXT_HANDLE
    std::unique_ptr<GlRenderer> m_renderer;
    std::string m_error;
    std::string m_probeText;
    FingerIds m_fingers; // browser touch identifier → Input finger id
    bool m_mouseDown = false;
    double m_cssWidth = 0.0;
    double m_cssHeight = 0.0;
    int m_width = 0; // drawing buffer, pixels
    int m_height = 0;
    float m_pixelRatio = 1.0f;
    std::unique_ptr<RenderScale> m_scale; // set when adaptiveScale
    double m_deviceRatio = 0.0;
    bool m_touched = false; // the player has pressed something
    double m_lastTime = 0.0;
    int m_frames = 0;
    bool m_hidden = false;
    bool m_blurred = false;
    bool m_pageHidden = false;
    bool m_turned = false;
    bool m_paused = false;
    bool m_ended = false;
};

} // namespace engine
