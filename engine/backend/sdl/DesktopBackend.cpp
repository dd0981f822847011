#include "engine/backend/sdl/DesktopBackend.h"

#include <SDL.h>
#include <algorithm>
#include <cmath>
#include <cstdio>
#if defined(__GLIBC__)
#include <malloc.h>
#endif

#include "engine/backend/gl/UiRenderer.h"
#include "engine/backend/sdl/DesktopFileExchange.h"
#include "engine/backend/sdl/DesktopImageChooser.h"
#include "engine/backend/sdl/DesktopTextPrompt.h"
#include "engine/backend/sdl/Screenshot.h"
#include "engine/backend/sdl/SdlClipboard.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/input/Screen.h"
#include "engine/platform/Application.h"
#include "engine/platform/Clipboard.h"
#include "engine/platform/FileExchange.h"
#include "engine/platform/ImagePicker.h"
#include "engine/platform/PauseHolds.h"
#include "engine/platform/TextPrompt.h"
#include "engine/ui/TextMeasure.h"
#include "engine/ui/UIDrawItem.h"

namespace engine {
namespace {

// Debug mode: the last frame's counts, and this frame's interface draws (models on it included),
// in a small box at the bottom left, over everything.
void DrawStatsOverlay(UiRenderer& ui, const RenderStats& stats, int width, int height) {
    const float scale = std::max(0.5f, static_cast<float>(height) / 800.0f);
    const Rect box(6.0f * scale, 6.0f * scale, 150.0f * scale, 64.0f * scale);
    const auto place = [](UIDrawItem& item, const Rect& r) {
        item.corners = {Vector2(r.xMin(), r.yMin()), Vector2(r.xMin(), r.yMax()), Vector2(r.xMax(), r.yMax()),
                        Vector2(r.xMax(), r.yMin())};
        item.screenRect = r;
    };
    UIDrawItem back;
    back.kind = UIDrawItem::Kind::Image;
    back.sprite = "round:6";
    back.pixelScale = scale;
    back.color = Color(0.0f, 0.0f, 0.0f, 0.55f);
    place(back, box);
    char line[160];
    std::snprintf(line, sizeof line, "draws %d\ntriangles %lld\nstate changes %d\ninterface draws %d",
                  stats.drawCalls, static_cast<long long>(stats.triangles), stats.stateChanges,
                  ui.canvasStats().drawCalls);
    UIDrawItem text;
    text.kind = UIDrawItem::Kind::Text;
    text.text = line;
    text.fontSize = 12;
    text.pixelScale = scale;
    text.lineSpacing = 1.0f;
    text.alignment = TextAnchor::MiddleLeft;
    text.color = Color::White();
    place(text, Rect(box.x + 6.0f * scale, box.y, box.width - 8.0f * scale, box.height));
    ui.DrawItems({back, text}, width, height);
}

// The software GL driver allocates and frees large vertex buffers in every draw. With glibc's
// default policy each free hands the top of the heap back to the system and the next frame maps
// it again, page by page (at a hundred pets that was a third of the frame). The game keeps what
// it used instead: freed memory stays in the heap for the next frame, and only blocks larger
// than any frame's are mapped apart.
void KeepTheHeap() {
#if defined(__GLIBC__)
    constexpr int kTrimAbove = 64 << 20;
    constexpr int kMapAbove = 32 << 20;
    mallopt(M_TRIM_THRESHOLD, kTrimAbove);
    mallopt(M_MMAP_THRESHOLD, kMapAbove);
#endif
}

} // namespace

DesktopBackend::DesktopBackend(Settings settings) : m_settings(std::move(settings)) {}

DesktopBackend::~DesktopBackend() {
    if (m_platformPlugged) {
        // The SDL clipboard dies with SDL; the chooser closes with the window.
        Clipboard::SetBackend(nullptr);
        ImagePicker::SetBackend(nullptr);
        FileExchange::SetBackend(nullptr);
        TextPrompt::SetBackend(nullptr);
        TextMeasure::SetMeasurer({});
    }
    // GL objects go while the context is still current.
    m_renderer.reset();
    if (m_context != nullptr) {
        SDL_GL_DeleteContext(m_context);
    }
    if (m_window != nullptr) {
        SDL_DestroyWindow(m_window);
    }
    m_rumble.reset();
    if (m_sdlStarted) {
        SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
    }
}

bool DesktopBackend::Open() {
    KeepTheHeap();
    // Mouse and touch are handled apart; no synthetic copies of one as the other.
    SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
    SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
    SDL_SetHint(SDL_HINT_VIDEO_HIGHDPI_DISABLED, "0");
    if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
        m_error = std::string("SDL video: ") + SDL_GetError();
        return false;
    }
    m_sdlStarted = true;
    m_rumble = std::make_unique<ControllerRumble>();
    m_rumble->Start();
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 0);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
    SDL_GL_SetAttribute(SDL_GL_STENCIL_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_RED_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, 8);

    Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
    if (m_settings.fullscreen) {
        flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
    }
    // Multisampled if the driver has it, else as before: a window without smoothing beats none.
    // Left to us (kAutoSamples), a software rasterizer goes without: there the samples cost a
    // frame half as much again (llvmpipe), where a GPU resolves them for next to nothing. That
    // window is opened first and kept, since a driver may keep a little of a context it closed.
    const auto open = [&](int samples) {
        SDL_GL_SetAttribute(SDL_GL_MULTISAMPLEBUFFERS, samples > 1 ? 1 : 0);
        SDL_GL_SetAttribute(SDL_GL_MULTISAMPLESAMPLES, samples > 1 ? samples : 0);
        m_window = SDL_CreateWindow(m_settings.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                    m_settings.width, m_settings.height, flags);
        if (m_window != nullptr) {
            m_context = SDL_GL_CreateContext(m_window);
        }
        return m_context != nullptr;
    };
    const auto close = [&] {
        if (m_context != nullptr) {
            SDL_GL_DeleteContext(m_context);
            m_context = nullptr;
        }
        if (m_window != nullptr) {
            SDL_DestroyWindow(m_window);
            m_window = nullptr;
        }
    };
    int samples = m_settings.multisamples;
    if (samples == Settings::kAutoSamples) {
        samples = 0;
        if (open(0)) {
            SDL_GL_MakeCurrent(m_window, m_context);
            if (!GlRenderer::IsSoftwareRenderer(reinterpret_cast<const char*>(glGetString(GL_RENDERER)))) {
                samples = 4;
            }
        }
        if (samples > 1) {
            close();
        }
    }
    if (samples > 1 && !open(samples)) {
        Log::Info(std::string("DesktopBackend: no ") + std::to_string(samples) +
                  "-sample framebuffer here (" + SDL_GetError() + "); edges are not smoothed");
        close();
    }
    if (m_context == nullptr) {
        close();
        open(0);
    }
    if (m_window == nullptr) {
        m_error = std::string("window: ") + SDL_GetError();
        return false;
    }
    if (m_context == nullptr) {
        m_error = std::string("OpenGL ES 3.0 context: ") + SDL_GetError();
        return false;
    }
    SDL_GL_MakeCurrent(m_window, m_context);
    if (m_settings.vsync && SDL_GL_SetSwapInterval(1) != 0) {
        Log::Info("DesktopBackend: no vsync here; frames are paced by the clock");
    }
    m_renderer = std::make_unique<GlRenderer>();
    std::string shaderError;
    if (!m_renderer->Init(shaderError)) {
        m_error = "shaders: " + shaderError;
        m_renderer.reset();
        return false;
    }
    // The interface canvases draw over every camera; without them the pen still shows.
    auto ui = std::make_shared<UiRenderer>();
    if (ui->Init(shaderError)) {
        ui->SetStats(&m_renderer->stats());
        m_renderer->SetOverlayDrawer([ui, gl = m_renderer.get()](int width, int height) {
            ui->Draw(width, height);
            if (Application::IsDebugMode()) {
                DrawStatsOverlay(*ui, gl->lastFrameStats(), width, height);
            }
        });
        // 3D models under interface anchors (a figure on a button) go through the 3D renderer.
        ui->SetModelDrawer(
            [gl = m_renderer.get()](const std::vector<const UIDrawItem*>& items, int group, bool starts,
                                    int w, int h) { gl->DrawInterfaceModels(items, group, starts, w, h); });
    } else {
        Log::Error("DesktopBackend: interface shader: " + shaderError);
        ui.reset();
    }
    m_ui = ui;
    if (ui) {
        // Texts are measured as this renderer lays them out, so a box sized to one fits its drawing.
        TextMeasure::SetMeasurer([ui](const UIDrawItem& item) -> std::optional<Vector2> {
            const TextLayout::Result& layout = ui->LayOut(item);
            return Vector2{layout.width, layout.height};
        });
    }
    const char* version = reinterpret_cast<const char*>(glGetString(GL_VERSION));
    const char* gpu = reinterpret_cast<const char*>(glGetString(GL_RENDERER));
    Log::Info(std::string("DesktopBackend: ") + (version != nullptr ? version : "?") + " on " +
              (gpu != nullptr ? gpu : "?") + " (" + SDL_GetCurrentVideoDriver() + ")");
    Clipboard::SetBackend(std::make_unique<SdlClipboard>());
    ImagePicker::SetBackend(std::make_unique<DesktopImageChooser>());
    FileExchange::SetBackend(std::make_unique<DesktopFileExchange>());
    TextPrompt::SetBackend(std::make_unique<DesktopTextPrompt>());
    m_platformPlugged = true;
    RefreshScreen();
    return true;
}

void DesktopBackend::RefreshScreen() {
    SDL_GetWindowSize(m_window, &m_windowWidth, &m_windowHeight);
    SDL_GL_GetDrawableSize(m_window, &m_drawableWidth, &m_drawableHeight);
    if (m_drawableWidth <= 0 || m_drawableHeight <= 0) {
        m_drawableWidth = std::max(m_windowWidth, 1);
        m_drawableHeight = std::max(m_windowHeight, 1);
    }
    // The display's DPI when it tells; otherwise a desktop's 96 scaled by the high-DPI factor.
    float dpi = 0.0f;
    float ddpi = 0.0f;
    const int display = SDL_GetWindowDisplayIndex(m_window);
    if (display >= 0 && SDL_GetDisplayDPI(display, &ddpi, nullptr, nullptr) == 0 && ddpi > 1.0f) {
        dpi = ddpi;
    } else {
        const float scale = m_windowWidth > 0
                                ? static_cast<float>(m_drawableWidth) / static_cast<float>(m_windowWidth)
                                : 1.0f;
        dpi = 96.0f * scale;
    }
    Screen::Set(m_drawableWidth, m_drawableHeight, dpi);
}

Vector2 DesktopBackend::WindowToPixels(int x, int y) const {
    const float sx =
        m_windowWidth > 0 ? static_cast<float>(m_drawableWidth) / static_cast<float>(m_windowWidth) : 1.0f;
    const float sy =
        m_windowHeight > 0 ? static_cast<float>(m_drawableHeight) / static_cast<float>(m_windowHeight) : 1.0f;
    return {static_cast<float>(x) * sx, static_cast<float>(m_drawableHeight) - static_cast<float>(y) * sy};
}

void DesktopBackend::HandleEvent(const SDL_Event& e) {
    if (m_rumble) {
        m_rumble->HandleEvent(e);
    }
    switch (e.type) {
    case SDL_QUIT:
        Application::Quit();
        break;
    case SDL_WINDOWEVENT:
        switch (e.window.event) {
        case SDL_WINDOWEVENT_SIZE_CHANGED:
        case SDL_WINDOWEVENT_RESIZED:
        case SDL_WINDOWEVENT_DISPLAY_CHANGED:
            RefreshScreen();
            break;
        // Each holds the world on its own (PauseHolds): a stage's clock stops while the window
        // is away, as it does in a hidden browser tab.
        case SDL_WINDOWEVENT_FOCUS_LOST:
            PauseHolds::Hold(PauseCause::Focus);
            break;
        case SDL_WINDOWEVENT_FOCUS_GAINED:
            PauseHolds::Release(PauseCause::Focus);
            break;
        case SDL_WINDOWEVENT_MINIMIZED:
        case SDL_WINDOWEVENT_HIDDEN:
            m_minimised = true;
            PauseHolds::Hold(PauseCause::Hidden);
            break;
        case SDL_WINDOWEVENT_RESTORED:
        case SDL_WINDOWEVENT_SHOWN:
            m_minimised = false;
            PauseHolds::Release(PauseCause::Hidden);
            break;
        case SDL_WINDOWEVENT_CLOSE:
            Application::Quit();
            break;
        default:
            break;
        }
        break;
    case SDL_MOUSEBUTTONDOWN:
        if (e.button.button == SDL_BUTTON_LEFT && e.button.which != SDL_TOUCH_MOUSEID) {
            Input::QueuePointerDown(0, WindowToPixels(e.button.x, e.button.y));
        }
        break;
    case SDL_MOUSEBUTTONUP:
        if (e.button.button == SDL_BUTTON_LEFT && e.button.which != SDL_TOUCH_MOUSEID) {
            Input::QueuePointerUp(0, WindowToPixels(e.button.x, e.button.y));
        }
        break;
    case SDL_MOUSEMOTION:
        if (e.motion.which != SDL_TOUCH_MOUSEID) {
            Input::QueuePointerMove(0, WindowToPixels(e.motion.x, e.motion.y));
        }
        break;
    case SDL_FINGERDOWN:
    case SDL_FINGERMOTION:
    case SDL_FINGERUP: {
        const Vector2 p{e.tfinger.x * static_cast<float>(m_drawableWidth),
                        (1.0f - e.tfinger.y) * static_cast<float>(m_drawableHeight)};
        const int id = m_fingers.Index(static_cast<long long>(e.tfinger.fingerId), e.type == SDL_FINGERDOWN);
        if (id < 0) {
            break;
        }
        if (e.type == SDL_FINGERDOWN) {
            Input::QueuePointerDown(id, p);
        } else if (e.type == SDL_FINGERMOTION) {
            Input::QueuePointerMove(id, p);
        } else {
            Input::QueuePointerUp(id, p);
            m_fingers.Release(static_cast<long long>(e.tfinger.fingerId));
        }
        break;
    }
    case SDL_KEYDOWN:
        if (e.key.repeat == 0 && (e.key.keysym.sym == SDLK_ESCAPE || e.key.keysym.sym == SDLK_AC_BACK)) {
            Input::QueueBackKey();
        }
        break;
    default:
        break;
    }
}

void DesktopBackend::QueueScriptedTaps(int frame) {
    for (const Settings::Tap& tap : m_settings.taps) {
        const Vector2 point{tap.at.x * static_cast<float>(m_drawableWidth),
                            tap.at.y * static_cast<float>(m_drawableHeight)};
        if (tap.frame == frame) {
            Input::QueuePointerDown(0, point);
        } else if (tap.frame + 1 == frame) {
            Input::QueuePointerUp(0, point);
        }
    }
    const Vector2 size{static_cast<float>(m_drawableWidth), static_cast<float>(m_drawableHeight)};
    for (const Settings::Drag& drag : m_settings.drags) {
        const int step = frame - drag.frame;
        const Vector2 from = Vector2::Scale(drag.from, size);
        const Vector2 to = Vector2::Scale(drag.to, size);
        if (step == 0) {
            Input::QueuePointerDown(0, from);
        } else if (step > 0 && step <= Settings::kDragFrames) {
            Input::QueuePointerMove(
                0, Vector2::Lerp(from, to, static_cast<float>(step) / Settings::kDragFrames));
        } else if (step == Settings::kDragFrames + 1) {
            Input::QueuePointerUp(0, to);
        }
    }
}

int DesktopBackend::Run() {
    if (m_window == nullptr || !m_renderer) {
        Log::Error("DesktopBackend: Run without an open window");
        return 1;
    }
    const bool screenshot = !m_settings.screenshotPath.empty();
    const int frameLimit = screenshot ? std::max(m_settings.frames, 1) : m_settings.frames;
    const bool timed = static_cast<bool>(m_settings.frameTimer) || static_cast<bool>(m_settings.wantsFrame);
    const double frequency = static_cast<double>(SDL_GetPerformanceFrequency());
    Uint64 last = SDL_GetPerformanceCounter();
    int result = 0;
    while (!Application::IsQuitRequested()) {
        SDL_Event event;
        while (SDL_PollEvent(&event) != 0) {
            HandleEvent(event);
        }
        if (Application::IsQuitRequested()) {
            break;
        }
        const Uint64 now = SDL_GetPerformanceCounter();
        float dt = static_cast<float>(static_cast<double>(now - last) / frequency);
        last = now;
        // Screenshots step a fixed 60th of a second so the same run gives the same picture.
        dt = screenshot || timed ? 1.0f / 60.0f : std::clamp(dt, 0.0f, m_settings.maxFrameTime);
        QueueScriptedTaps(m_frames + 1);
        World::Get().Step(dt);
        ++m_frames;

        if (m_settings.wantsFrame && !m_settings.wantsFrame()) {
            if (frameLimit >= 0 && m_frames >= frameLimit) {
                break;
            }
            continue;
        }
        m_renderer->Render(m_drawableWidth, m_drawableHeight);
        if (m_settings.afterDraw && m_settings.afterDraw(m_drawableWidth, m_drawableHeight)) {
            break;
        }
        if (m_settings.frameTimer) {
            glFinish();
            m_settings.frameTimer(static_cast<double>(SDL_GetPerformanceCounter() - now) / frequency);
        }
        if (screenshot && m_frames >= frameLimit) {
            glFinish();
            const auto pixels = Screenshot::ReadPixels(m_drawableWidth, m_drawableHeight);
            result =
                Screenshot::WritePng(m_settings.screenshotPath, m_drawableWidth, m_drawableHeight, pixels)
                    ? 0
                    : 1;
            break;
        }
        SDL_GL_SwapWindow(m_window);
        if (frameLimit >= 0 && m_frames >= frameLimit) {
            break;
        }
        // Without vsync (or while minimised) keep to the target rate instead of spinning.
        const int fps = m_minimised ? 10 : (Time::targetFrameRate() > 0 ? Time::targetFrameRate() : 60);
        const double spent = static_cast<double>(SDL_GetPerformanceCounter() - now) / frequency;
        const double budget = 1.0 / fps;
        if (!screenshot && !timed && spent < budget - 0.002) {
            SDL_Delay(static_cast<Uint32>((budget - spent) * 1000.0 * 0.9));
        }
    }
    return result;
}

} // namespace engine
