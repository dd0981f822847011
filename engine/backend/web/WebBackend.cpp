#include "engine/backend/web/WebBackend.h"

#include <emscripten.h>
#include <emscripten/html5.h>

#include <algorithm>
#include <cmath>
#include <cstring>

#include "engine/backend/gl/UiRenderer.h"
#include "engine/backend/web/BrowserClipboard.h"
#include "engine/backend/web/BrowserFileExchange.h"
#include "engine/backend/web/BrowserImagePicker.h"
#include "engine/backend/web/BrowserTextPrompt.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/input/Screen.h"
#include "engine/platform/Application.h"
#include "engine/platform/Clipboard.h"
#include "engine/platform/FileExchange.h"
#include "engine/platform/ImagePicker.h"
#include "engine/platform/PauseHolds.h"
#include "engine/platform/TextPrompt.h"
#include "engine/resources/LateFiles.h"
#include "engine/ui/TextMeasure.h"
#include "engine/ui/UIDrawItem.h"

namespace engine {
namespace {

// The backend the page's listeners talk to; one page runs one game.
WebBackend* s_current = nullptr;

// Page event kinds sent by the listeners below.
enum PageEvent : int { kBack = 0, kPageHide = 1, kPageShow = 2, kTurned = 3, kUpright = 4 };

// clang-format off
// The browser's back: one history entry that the game consumes. Browsers skip entries a page
// added without a user gesture, so the entry is pushed on the first touch, click or key and again
// on the next one after each back. pagehide/pageshow pause and resume. The same first gesture
// resumes the sound (browsers start audio suspended until the page is used).
EM_JS(void, petpen_web_listen, (), {
    const send = (kind) => { if (Module._petpen_web_page_event) Module._petpen_web_page_event(kind); };
    let armed = false;
    const arm = () => {
        if (armed) return;
        try {
            history.pushState({ petpenBack: true }, "");
            armed = true;
        } catch (e) {
        }
    };
    addEventListener("popstate", () => {
        armed = false;
        send(0);
    });
    addEventListener("pagehide", () => send(1));
    addEventListener("pageshow", (e) => { if (e.persisted) send(2); });
    // A phone turned sideways: the pen is laid out upright, so the game waits (the page shows
    // a card asking to turn it back). Mice and wide desktop windows play in any shape.
    const sideways = matchMedia("(orientation: landscape) and (pointer: coarse) and (max-height: 540px)");
    const turn = () => {
        send(sideways.matches ? 3 : 4);
        if (typeof Module.onTurned === "function") Module.onTurned(sideways.matches);
    };
    if (sideways.addEventListener) sideways.addEventListener("change", turn);
    turn();
    const unlock = () => {
        if (typeof AL === "undefined" || !AL.contexts) return;
        for (const ctx of Object.values(AL.contexts)) {
            if (ctx && ctx.audioCtx && ctx.audioCtx.state !== "running") ctx.audioCtx.resume();
        }
    };
    const gesture = () => {
        arm();
        unlock();
    };
    for (const name of ["touchend", "pointerup", "click", "keydown"]) {
        addEventListener(name, gesture, { capture: true, passive: true });
    }
});
// The CSS safe-area insets (px) into out[0..3] = top, right, bottom, left. A probe element reads
// them; the page may override env() with --safe-area-inset-* custom properties.
EM_JS(void, petpen_web_safe_area, (double* out), {
    let probe = document.getElementById("petpen-safe-area-probe");
    if (!probe) {
        probe = document.createElement("div");
        probe.id = "petpen-safe-area-probe";
        probe.style.cssText = "position:fixed;left:0;top:0;width:0;height:0;visibility:hidden;pointer-events:none;" +
            "padding-top:var(--safe-area-inset-top,env(safe-area-inset-top,0px));" +
            "padding-right:var(--safe-area-inset-right,env(safe-area-inset-right,0px));" +
            "padding-bottom:var(--safe-area-inset-bottom,env(safe-area-inset-bottom,0px));" +
            "padding-left:var(--safe-area-inset-left,env(safe-area-inset-left,0px))";
        document.body.appendChild(probe);
    }
    const s = getComputedStyle(probe);
    const px = (v) => { const n = parseFloat(v); return isFinite(n) ? n : 0; };
    HEAPF64[(out >> 3) + 0] = px(s.paddingTop);
    HEAPF64[(out >> 3) + 1] = px(s.paddingRight);
    HEAPF64[(out >> 3) + 2] = px(s.paddingBottom);
    HEAPF64[(out >> 3) + 3] = px(s.paddingLeft);
});
// The page may take its cover away once the first frame is drawn.
EM_JS(void, petpen_web_first_frame, (), {
    if (typeof Module.onFirstFrame === "function") Module.onFirstFrame();
});
// The page says the game has ended (the player quit).
EM_JS(void, petpen_web_ended, (), {
    if (typeof Module.onEnded === "function") Module.onEnded();
});
// clang-format on

} // namespace

// The html5 callbacks, with access to the backend's insides.
struct WebBackendEvents {
    // One event lists all the touches, and isChanged marks those it is about: with two fingers
    // down and one lifted, only the lifted one queues a pointer up.
    static EM_BOOL Touch(int type, const EmscriptenTouchEvent* e, void* data) {
        auto* self = static_cast<WebBackend*>(data);
        for (int i = 0; i < e->numTouches; ++i) {
            const EmscriptenTouchPoint& t = e->touches[i];
            if (!t.isChanged) {
                continue;
            }
            const Vector2 p =
                self->CanvasToPixels(static_cast<double>(t.targetX), static_cast<double>(t.targetY));
            // The browser's touch identifiers can be arbitrary numbers, so m_fingers maps them to
            // pointer ids. The flag is true only for a touch start, and a touch with a negative id
            // is skipped.
            const int id = self->m_fingers.Index(t.identifier, type == EMSCRIPTEN_EVENT_TOUCHSTART);
            if (id < 0) {
                continue;
            }
            switch (type) {
            case EMSCRIPTEN_EVENT_TOUCHSTART:
                Input::QueuePointerDown(id, p);
                break;
            case EMSCRIPTEN_EVENT_TOUCHMOVE:
                Input::QueuePointerMove(id, p);
                break;
            default: // end and cancel both lift the finger
                Input::QueuePointerUp(id, p);
                self->m_fingers.Release(t.identifier);
                break;
            }
        }
        return EM_TRUE; // no scrolling, zooming or synthetic mouse events
    }

    // Feeds the primary button as pointer 0. m_mouseDown pairs an up with a down seen on the
    // canvas, so a release whose press began elsewhere is left to the browser. Moves are queued
    // with or without the button held.
    static EM_BOOL Mouse(int type, const EmscriptenMouseEvent* e, void* data) {
        auto* self = static_cast<WebBackend*>(data);
        const Vector2 p =
            self->CanvasToPixels(static_cast<double>(e->targetX), static_cast<double>(e->targetY));
        switch (type) {
        case EMSCRIPTEN_EVENT_MOUSEDOWN:
            if (e->button != 0) {
                return EM_FALSE;
            }
            self->m_mouseDown = true;
            Input::QueuePointerDown(0, p);
            return EM_TRUE;
        case EMSCRIPTEN_EVENT_MOUSEUP:
            if (e->button != 0 || !self->m_mouseDown) {
                return EM_FALSE;
            }
            self->m_mouseDown = false;
            Input::QueuePointerUp(0, p);
            return EM_TRUE;
        default:
            Input::QueuePointerMove(0, p);
            return EM_FALSE;
        }
    }

    static EM_BOOL Key(int, const EmscriptenKeyboardEvent* e, void*) {
        if (std::strcmp(e->key, "Escape") == 0) {
            // A held key repeats; only the first press goes back, while the repeats are still
            // consumed.
            if (!e->repeat) {
                Input::QueueBackKey();
            }
            return EM_TRUE;
        }
        return EM_FALSE; // every other key keeps its browser meaning
    }

    static EM_BOOL Focus(int type, const EmscriptenFocusEvent*, void* data) {
        auto* self = static_cast<WebBackend*>(data);
        self->m_blurred = type == EMSCRIPTEN_EVENT_BLUR;
        self->UpdatePaused();
        return EM_FALSE;
    }

    static EM_BOOL Visibility(int, const EmscriptenVisibilityChangeEvent* e, void* data) {
        auto* self = static_cast<WebBackend*>(data);
        self->m_hidden = e->hidden != 0;
        self->UpdatePaused();
        return EM_FALSE;
    }

    static EM_BOOL ContextLost(int, const void*, void*) {
        Log::Error("WebBackend: the WebGL context was lost; the page must be reloaded");
        return EM_TRUE;
    }
};

WebBackend::WebBackend(Settings settings) : m_settings(std::move(settings)) {}

WebBackend::~WebBackend() {
    if (s_current == this) {
        s_current = nullptr;
        Clipboard::SetBackend(nullptr);
        ImagePicker::SetBackend(nullptr);
        TextPrompt::SetBackend(nullptr);
        FileExchange::SetBackend(nullptr);
        TextMeasure::SetMeasurer({});
    }
    m_renderer.reset();
    if (m_context > 0) {
        emscripten_webgl_destroy_context(m_context);
    }
}

bool WebBackend::Open() {
    EmscriptenWebGLContextAttributes attributes;
    emscripten_webgl_init_context_attributes(&attributes);
    attributes.majorVersion = 2; // WebGL 2 is OpenGL ES 3.0
    attributes.minorVersion = 0;
    attributes.alpha = EM_FALSE;
    attributes.depth = EM_TRUE;
    attributes.stencil = EM_TRUE;
    // Multisampling resolves on chip on a phone's tiled GPU, the cheapest smoothing there is; its
    // cost elsewhere is held in check by the render scale.
    attributes.antialias = EM_TRUE;
    attributes.premultipliedAlpha = EM_FALSE;
    attributes.enableExtensionsByDefault = EM_TRUE;
    const EMSCRIPTEN_WEBGL_CONTEXT_HANDLE context =
        emscripten_webgl_create_context(m_settings.canvas.c_str(), &attributes);
    if (context <= 0) {
        m_error = "this browser gives no WebGL 2 context (error " + std::to_string(context) + ")";
        return false;
    }
    m_context = static_cast<int>(context);
    emscripten_webgl_make_context_current(context);

    m_renderer = std::make_unique<GlRenderer>();
    std::string shaderError;
    if (!m_renderer->Init(shaderError)) {
        m_error = "shaders: " + shaderError;
        m_renderer.reset();
        return false;
    }
    // The interface canvases draw over every camera; without them the pen still shows.
    auto ui = std::make_shared<UiRenderer>(m_settings.fonts);
    if (ui->Init(shaderError)) {
        ui->SetStats(&m_renderer->stats());
        // A language's font fetched after the first frame: texts take it on the next one.
        LateFiles::Arrived().Subscribe([ui](const std::string&) { ui->ReloadFonts(); });
        m_renderer->SetOverlayDrawer([ui](int width, int height) { ui->Draw(width, height); });
        // Texts are measured as this renderer lays them out, so a box sized to one fits its drawing.
        TextMeasure::SetMeasurer([ui](const UIDrawItem& item) -> std::optional<Vector2> {
            const TextLayout::Result& layout = ui->LayOut(item);
            return Vector2{layout.width, layout.height};
        });
        // 3D models under interface anchors (a figure on a button) go through the 3D renderer.
        ui->SetModelDrawer(
            [gl = m_renderer.get()](const std::vector<const UIDrawItem*>& items, int group, bool starts,
                                    int w, int h) { gl->DrawInterfaceModels(items, group, starts, w, h); });
    } else {
        Log::Error("WebBackend: interface shader: " + shaderError);
    }
    const char* version = reinterpret_cast<const char*>(glGetString(GL_VERSION));
    const char* gpu = reinterpret_cast<const char*>(glGetString(GL_RENDERER));
    Log::Info(std::string("WebBackend: ") + (version != nullptr ? version : "?") + " on " +
              (gpu != nullptr ? gpu : "?"));
    Clipboard::SetBackend(std::make_unique<BrowserClipboard>());
    ImagePicker::SetBackend(std::make_unique<BrowserImagePicker>());
    TextPrompt::SetBackend(std::make_unique<BrowserTextPrompt>());
    FileExchange::SetBackend(std::make_unique<BrowserFileExchange>());
    s_current = this;
    InstallCallbacks();
    RefreshScreen(true);
    return true;
}

void WebBackend::InstallCallbacks() {
    const char* canvas = m_settings.canvas.c_str();
    emscripten_set_touchstart_callback(canvas, this, EM_TRUE, &WebBackendEvents::Touch);
    emscripten_set_touchmove_callback(canvas, this, EM_TRUE, &WebBackendEvents::Touch);
    emscripten_set_touchend_callback(canvas, this, EM_TRUE, &WebBackendEvents::Touch);
    emscripten_set_touchcancel_callback(canvas, this, EM_TRUE, &WebBackendEvents::Touch);
    emscripten_set_mousedown_callback(canvas, this, EM_TRUE, &WebBackendEvents::Mouse);
    emscripten_set_mouseup_callback(canvas, this, EM_TRUE, &WebBackendEvents::Mouse);
    emscripten_set_mousemove_callback(canvas, this, EM_TRUE, &WebBackendEvents::Mouse);
    emscripten_set_keydown_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, this, EM_TRUE, &WebBackendEvents::Key);
    emscripten_set_blur_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, this, EM_TRUE, &WebBackendEvents::Focus);
    emscripten_set_focus_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, this, EM_TRUE, &WebBackendEvents::Focus);
    emscripten_set_visibilitychange_callback(this, EM_TRUE, &WebBackendEvents::Visibility);
    emscripten_set_webglcontextlost_callback(
        canvas, this, EM_TRUE, reinterpret_cast<em_webgl_context_callback>(&WebBackendEvents::ContextLost));
    EmscriptenVisibilityChangeEvent visibility;
    // The callbacks report changes only, so a page opened in a background tab has to be asked for
    // its state once.
    if (emscripten_get_visibility_status(&visibility) == EMSCRIPTEN_RESULT_SUCCESS) {
        m_hidden = visibility.hidden != 0;
    }
    petpen_web_listen();
    UpdatePaused();
}

void WebBackend::RefreshScreen(bool force) {
    double cssWidth = 0.0;
    double cssHeight = 0.0;
    emscripten_get_element_css_size(m_settings.canvas.c_str(), &cssWidth, &cssHeight);
    const double device = std::max(emscripten_get_device_pixel_ratio(), 0.5);
    if (m_settings.adaptiveScale && (!m_scale || m_deviceRatio != device)) {
        m_scale = std::make_unique<RenderScale>(device); // a zoom or another screen
        m_deviceRatio = device;
    }
    const double ratio = m_scale ? m_scale->scale() : device;
    const int width = std::max(1, static_cast<int>(std::lround(cssWidth * ratio)));
    const int height = std::max(1, static_cast<int>(std::lround(cssHeight * ratio)));
    const bool changed = width != m_width || height != m_height;
    if (changed) {
        emscripten_set_canvas_element_size(m_settings.canvas.c_str(), width, height);
        m_width = width;
        m_height = height;
        m_cssWidth = cssWidth > 0.0 ? cssWidth : width;
        m_cssHeight = cssHeight > 0.0 ? cssHeight : height;
        m_pixelRatio = static_cast<float>(static_cast<double>(width) / m_cssWidth);
        // CSS pixels are 1/96 inch by definition; the buffer has ratio pixels to each.
        Screen::Set(width, height, static_cast<float>(96.0 * ratio));
        Log::Info("WebBackend: drawing " + std::to_string(width) + "x" + std::to_string(height) + " (" +
                  std::to_string(ratio).substr(0, 4) + " pixels per CSS pixel, device " +
                  std::to_string(device).substr(0, 4) + ")");
    }
    if (!changed && !force) {
        return;
    }
    double inset[4] = {0, 0, 0, 0}; // top, right, bottom, left, CSS pixels
    petpen_web_safe_area(inset);
    const float sx = static_cast<float>(m_width / m_cssWidth);
    const float sy = static_cast<float>(m_height / m_cssHeight);
    const float top = static_cast<float>(inset[0]) * sy;
    const float right = static_cast<float>(inset[1]) * sx;
    const float bottom = static_cast<float>(inset[2]) * sy;
    const float left = static_cast<float>(inset[3]) * sx;
    Screen::SetSafeArea({left, bottom, std::max(0.0f, static_cast<float>(m_width) - left - right),
                         std::max(0.0f, static_cast<float>(m_height) - top - bottom)});
}

// Scales CSS pixels to canvas pixels and turns y over, since the page counts it from the top and
// the game from the bottom. On a 390 x 844 canvas at ratio 3, (10, 20) becomes (30, 2532 - 60) =
// (30, 2472). Before a size is known the scale is 1.
Vector2 WebBackend::CanvasToPixels(double x, double y) const {
    const double sx = m_cssWidth > 0.0 ? m_width / m_cssWidth : 1.0;
    const double sy = m_cssHeight > 0.0 ? m_height / m_cssHeight : 1.0;
    return {static_cast<float>(x * sx), static_cast<float>(m_height - y * sy)};
}

void WebBackend::UpdatePaused() {
    // Focus and a hidden tab or page hold the world each on their own (PauseHolds); a phone
    // turned sideways is covered by the turn card, so it counts as hidden.
    PauseHolds::Set(PauseCause::Focus, m_blurred);
    PauseHolds::Set(PauseCause::Hidden, m_hidden || m_pageHidden || m_turned);
    m_paused = m_hidden || m_blurred || m_pageHidden || m_turned;
}

void WebBackend::OnBack() {
    Input::QueueBackKey();
}

void WebBackend::OnPageHidden(bool hidden) {
    m_pageHidden = hidden;
    UpdatePaused();
}

void WebBackend::OnTurned(bool sideways) {
    m_turned = sideways;
    UpdatePaused();
}

void WebBackend::FrameThunk(void* self) {
    static_cast<WebBackend*>(self)->Frame();
}

void WebBackend::Frame() {
    if (m_ended) {
        return;
    }
    if (Application::IsQuitRequested()) {
        // A page cannot close itself: stop the frames and let the page say so.
        m_ended = true;
        emscripten_cancel_main_loop();
        petpen_web_ended();
        return;
    }
    if (m_paused && m_frames > 0) {
        // A blurred window still gets frames; it stops like a hidden page, which gets none.
        m_lastTime = 0.0;
        return;
    }
    LateFiles::Tick();
    const double now = emscripten_get_now();
    const bool timed = static_cast<bool>(m_settings.frameTimer);
    const bool measured = m_lastTime > 0.0;
    const double interval = measured ? (now - m_lastTime) / 1000.0 : 1.0 / 60.0;
    m_lastTime = now;
    const bool rescaled = m_scale && measured && m_scale->AddFrame(interval);
    RefreshScreen(rescaled || m_frames % 30 == 0);
    m_touched = m_touched || Input::touchCount() > 0;
    if (timed) {
        World::Get().Step(1.0f / 60.0f);
    } else if (!m_touched && interval > m_settings.maxFrameTime) {
        // Nothing the player does yet depends on fine steps; a slow frame must not slow the logo.
        const float elapsed = static_cast<float>(std::min(interval, 0.5));
        const int steps = static_cast<int>(std::ceil(elapsed / m_settings.maxFrameTime));
        for (int i = 0; i < steps; ++i) {
            World::Get().Step(elapsed / static_cast<float>(steps));
        }
    } else {
        World::Get().Step(std::clamp(static_cast<float>(interval), 0.0f, m_settings.maxFrameTime));
    }
    ++m_frames;
    m_renderer->Render(m_width, m_height);
    if (m_frames == 1) {
        petpen_web_first_frame();
    }
    if (timed) {
        // A one-pixel read waits for the GPU, so the time covers the drawing too.
        unsigned char pixel[4];
        glReadPixels(0, 0, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, pixel);
        m_settings.frameTimer((emscripten_get_now() - now) / 1000.0);
    }
    if (m_settings.afterFrame) {
        m_settings.afterFrame();
    }
}

const RenderStats& WebBackend::renderStats() const {
    static const RenderStats none;
    return m_renderer ? m_renderer->lastFrameStats() : none;
}

double WebBackend::PageMilliseconds() {
    return emscripten_get_now();
}

// The text is kept in m_probeText because petpen_web_probe hands its c_str() to JavaScript after
// this returns; that pointer holds until the next Probe.
const std::string& WebBackend::Probe() {
    m_probeText = m_settings.probe ? m_settings.probe() : std::string("{}");
    return m_probeText;
}

void WebBackend::Act(const std::string& what) {
    if (m_settings.act) {
        m_settings.act(what);
    }
}

void WebBackend::Run() {
    // 0 asks for requestAnimationFrame timing. With EM_TRUE emscripten leaves this call by
    // throwing into JavaScript, so it does not return and the code after Run is not reached.
    emscripten_set_main_loop_arg(&WebBackend::FrameThunk, this, 0, EM_TRUE);
    __builtin_unreachable();
}

} // namespace engine

extern "C" EMSCRIPTEN_KEEPALIVE void petpen_web_page_event(int kind) {
    engine::WebBackend* backend = engine::s_current;
    if (backend == nullptr) {
        return;
    }
    switch (kind) {
    case engine::kBack:
        backend->OnBack();
        break;
    case engine::kPageHide:
        backend->OnPageHidden(true);
        break;
    case engine::kPageShow:
        backend->OnPageHidden(false);
        break;
    case engine::kTurned:
    case engine::kUpright:
        backend->OnTurned(kind == engine::kTurned);
        break;
    default:
        break;
    }
}

// The string belongs to the backend, or is a literal when there is none, so JavaScript must not
// free it.
extern "C" EMSCRIPTEN_KEEPALIVE const char* petpen_web_probe() {
    engine::WebBackend* backend = engine::s_current;
    return backend != nullptr ? backend->Probe().c_str() : "{}";
}

extern "C" EMSCRIPTEN_KEEPALIVE void petpen_web_act(const char* what) {
    if (engine::WebBackend* backend = engine::s_current; backend != nullptr && what != nullptr) {
        backend->Act(what);
    }
}
