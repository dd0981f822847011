#include "app/Run.h"

#include <algorithm>
#include <cstdio>
#include <ctime>
#include <filesystem>
#include <iostream>
#include <memory>
#include <optional>
#include <random>
#include <vector>

#include "app/AlreadyRunningScreen.h"
#include "app/AutoPlayBot.h"
#include "app/RenderBench.h"
#include "app/SaveTransferCommand.h"
#include "app/SoakMeter.h"
#include "engine/backend/headless/HeadlessBackend.h"
#ifdef PETPEN_HAS_DESKTOP
#include "app/LayoutReport.h"
#include "app/ScreenTour.h"
#include "engine/audio/Audio.h"
#include "engine/backend/gl/UiRenderer.h"
#include "engine/backend/openal/OpenAlAudioDevice.h"
#include "engine/backend/sdl/DesktopBackend.h"
#endif
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/input/Screen.h"
#include "engine/platform/Application.h"
#include "engine/platform/DataFolderLock.h"
#include "engine/platform/DateTime.h"
#include "engine/platform/Device.h"
#include "engine/platform/FixedClock.h"
#include "engine/prefs/Prefs.h"
#include "game/app/GameApp.h"
#include "game/profile/UserManager.h"
#include "game/services/LocalNotification.h"
#include "game/services/LocalNotificationPlatform.h"
#include "game/services/NotifySendPresenter.h"
#include "game/services/SystemdUserTimers.h"

#ifndef PETPEN_VERSION
#define PETPEN_VERSION "0.0.0"
#endif

namespace app {
namespace {

// Exit status of a --screenshot run that could not open a window (tests skip on it).
constexpr int kExitNoWindow = 3;
// Exit status of a run that found its data folder in use by another PetPen.
constexpr int kExitAlreadyRunning = 4;

// Takes the data folder for this process. Nothing may be written there before it is held: two
// games saving into one store undo each other's progress.
std::unique_ptr<engine::DataFolderLock> LockDataFolder(const std::string& dir) {
    auto lock = std::make_unique<engine::DataFolderLock>(dir);
    if (lock->status() == engine::DataFolderLock::Status::Unlockable) {
        // A folder where not even a lock file can be made takes no saves either.
        std::fprintf(stderr, "petpen: cannot lock the data folder '%s' (%s); playing on without it\n",
                     dir.c_str(), lock->error().c_str());
    }
    return lock;
}

// Sets the log file, preference store, clock and random seed.
bool SetUpServices(const Options& o, const std::string& dir) {
    engine::Log::SetFile((std::filesystem::path(dir) / "petpen.log").string());
    engine::Prefs::OpenDefault(dir);
    // Values a failed write left behind go out soon after the disk takes them again.
    engine::World::Get().FrameEnded.Subscribe([] { engine::Prefs::Tick(engine::Time::unscaledTime()); });
    if (!o.now.empty()) {
        auto start = engine::DateTime::ParseIso(o.now);
        if (!start) {
            std::fprintf(stderr, "petpen: --now takes YYYY-MM-DDTHH:MM:SS, not '%s'\n", o.now.c_str());
            return false;
        }
        engine::Device::SetClock(std::make_unique<engine::FixedClock>(*start));
    }
    std::random_device entropy;
    engine::Random::InitState(o.seed ? *o.seed
                                     : (static_cast<unsigned long long>(entropy()) << 32u) | entropy());
    return true;
}

// With --now the clock is a fixed one that moves with the frames, so runs replay exactly.
void AdvanceFixedClock() {
    if (auto* fixed = dynamic_cast<engine::FixedClock*>(&engine::Device::Clock())) {
        fixed->Advance(engine::TimeSpan::FromSeconds(engine::Time::unscaledDeltaTime()));
    }
}

int RunHeadless(const Options& o) {
    engine::Device::SetHeadless(true);
    engine::HeadlessBackend::Settings settings;
    settings.dt = o.dt;
    engine::HeadlessBackend backend(settings);
    engine::World::Get().FrameEnded.Subscribe(AdvanceFixedClock);
    game::GameApp::Config config{o.lang, o.ads, o.debug};
    config.analyticsUrl = o.analyticsUrl;
    game::GameApp::Start(config);
    int rc = 0;
    if (o.autoplay) {
        AutoPlayBot::Settings bot;
        bot.stages = o.stages;
        bot.mode = AutoPlayBot::ParseMode(o.bot).value_or(AutoPlayBot::Mode::Clear);
        bot.maxFrames = o.frames;
        // Memory and time per stage of the run, on stderr (stdout is the bot's report).
        SoakMeter soak;
        soak.Start();
        const engine::EventToken cleared =
            game::UserManager::LevelChanged.Subscribe([&soak](int) { soak.StageDone(); });
        const AutoPlayBot::Result result = AutoPlayBot(backend, bot, std::cout).Run();
        game::UserManager::LevelChanged.Unsubscribe(cleared);
        std::fprintf(stderr, "petpen: %s\n", soak.Line().c_str());
        if (!result.ok) {
            std::fprintf(stderr, "petpen: autoplay failed: %s\n", result.reason.c_str());
            rc = 1;
        }
    } else {
        backend.Run(o.frames < 0 ? 0x7fffffff : o.frames);
    }
    engine::Log::Info("petpen >>> headless run ended after " + std::to_string(backend.framesStepped()) +
                      " frames");
    engine::World::Reset();
    return rc;
}

#ifdef PETPEN_HAS_DESKTOP
// Runs the game in a window. Returns nothing when no window can be had (the caller falls back).
std::optional<int> RunWindow(const Options& o) {
    engine::DesktopBackend::Settings settings;
    settings.width = o.windowWidth;
    settings.height = o.windowHeight;
    settings.fullscreen = o.fullscreen;
    settings.multisamples = o.multisamples;
    settings.frames = o.frames;
    settings.screenshotPath = o.screenshot;
    for (const Options::Tap& tap : o.taps) {
        settings.taps.push_back({tap.frame, {tap.x, tap.y}});
    }
    for (const Options::Drag& drag : o.drags) {
        settings.drags.push_back({drag.from.frame, {drag.from.x, drag.from.y}, {drag.to.x, drag.to.y}});
    }
    std::optional<ScreenTour> tour;
    if (!o.tour.empty()) {
        std::error_code ignored;
        std::filesystem::create_directories(o.tour, ignored);
        tour.emplace(o.tour, o.tourScreens);
        if (std::find(o.tourScreens.begin(), o.tourScreens.end(), "tutorial") == o.tourScreens.end()) {
            ScreenTour::Prepare();
        }
        settings.screenshotPath.clear();
    }
    engine::DesktopBackend backend(settings);
    if (tour) {
        // Set after the backend exists: the callbacks read its interface renderer.
        engine::DesktopBackend::Settings& live = backend.settings();
        live.wantsFrame = [&tour] { return tour->WantsFrame(); };
        live.afterDraw = [&tour, &backend](int w, int h) { return tour->AfterDraw(backend.ui(), w, h); };
    }
    if (!backend.Open()) {
        std::fprintf(stderr, "petpen: cannot open a window (%s)\n", backend.error().c_str());
        return std::nullopt;
    }
    engine::Device::SetHeadless(false);
    backend.renderer().SetInstancing(o.instancing);
    backend.renderer().SetLevelsOfDetail(o.levelsOfDetail);
    if (!o.splitFrames) {
        backend.renderer().SetSplitTriangles(0);
    }
    // No sound card is not an error: the null device keeps time and the game plays on silently.
    if (auto device = engine::OpenAlAudioDevice::Create()) {
        engine::Audio::SetDevice(std::move(device));
    }
    game::LocalNotificationPlatform* reminders = game::LocalNotification::Instance()->LocalPlatform();
    const std::string icon = game::NotifySendPresenter::GameIcon();
    reminders->SetPresenter(std::make_unique<game::NotifySendPresenter>("notify-send", icon));
    // A window run's reminders also reach the player once the game is closed.
    reminders->SetTimers(std::make_unique<game::SystemdUserTimers>(
        game::SystemdUserTimers::TagFor(engine::Application::DataDir()), icon));
    engine::World::Get().FrameEnded.Subscribe(AdvanceFixedClock);
    game::GameApp::Config config{o.lang, o.ads, o.debug};
    config.analyticsUrl = o.analyticsUrl;
    game::GameApp::Start(config);
    int rc = backend.Run();
    if (rc == 0 && !o.layoutReport.empty() && backend.ui() != nullptr) {
        if (!LayoutReport::Write(o.layoutReport, LayoutReport::Json(*backend.ui(), engine::Screen::width(),
                                                                    engine::Screen::height(), "shot"))) {
            std::fprintf(stderr, "petpen: cannot write %s\n", o.layoutReport.c_str());
            rc = 1;
        }
    }
    if (tour && !tour->failure().empty()) {
        std::fprintf(stderr, "petpen: tour failed: %s\n", tour->failure().c_str());
        rc = 1;
    } else if (tour && !tour->done()) {
        std::fprintf(stderr, "petpen: the window closed before the tour ended\n");
        rc = 1;
    }
    engine::Log::Info("petpen >>> window closed after " + std::to_string(backend.framesStepped()) +
                      " frames");
    if (o.debug) {
        const engine::RenderStats& last = backend.renderer().stats();
        const int canvas = backend.ui() != nullptr ? backend.ui()->canvasStats().drawCalls : 0;
        engine::Log::Info("petpen >>> last frame: " + std::to_string(last.drawCalls) + " draw calls (" +
                          std::to_string(canvas) + " of them the interface's), " +
                          std::to_string(last.triangles) + " triangles, " +
                          std::to_string(last.stateChanges) + " state changes");
    }
    engine::World::Reset();
    engine::Audio::SetDevice(nullptr);
    return rc;
}

// Draws a pen of moving pets and prints the median and 95th-percentile frame times. Returns
// nothing when no window can be had.
std::optional<int> RunRenderBench(const Options& o) {
    constexpr int kWarmUpFrames = 5; // first uploads of meshes and shaders: not what is measured
    const int frames = o.frames > 0 ? o.frames : 300;
    std::vector<double> times;
    times.reserve(static_cast<std::size_t>(frames));
    std::vector<int> draws, states;
    std::vector<long long> triangles;
    engine::GlRenderer* renderer = nullptr;
    int seen = 0;
    engine::DesktopBackend::Settings settings;
    settings.width = o.windowWidth;
    settings.height = o.windowHeight;
    settings.fullscreen = o.fullscreen;
    settings.multisamples = o.multisamples;
    settings.vsync = false;
    settings.frames = frames + kWarmUpFrames;
    settings.screenshotPath = o.screenshot; // with --screenshot the last measured frame is kept
    // The drawing thread's own CPU time from one frame's end to the next.
    std::vector<double> cpu;
    const auto threadMs = [] {
        timespec t{};
        clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
        return static_cast<double>(t.tv_sec) * 1e3 + static_cast<double>(t.tv_nsec) * 1e-6;
    };
    double lastCpu = threadMs();
    settings.frameTimer = [&](double seconds) {
        const double nowCpu = threadMs();
        if (seen >= kWarmUpFrames) {
            cpu.push_back(nowCpu - lastCpu);
        }
        lastCpu = nowCpu;
        if (++seen > kWarmUpFrames) {
            times.push_back(seconds);
            const engine::RenderStats& stats = renderer->stats();
            draws.push_back(stats.drawCalls);
            triangles.push_back(stats.triangles);
            states.push_back(stats.stateChanges);
        }
    };
    engine::DesktopBackend backend(settings);
    if (!backend.Open()) {
        std::fprintf(stderr, "petpen: cannot open a window (%s)\n", backend.error().c_str());
        return std::nullopt;
    }
    renderer = &backend.renderer();
    renderer->SetInstancing(o.instancing);
    renderer->SetLevelsOfDetail(o.levelsOfDetail);
    if (!o.splitFrames) {
        renderer->SetSplitTriangles(0);
    }
    engine::Device::SetHeadless(false);
    RenderBench::BuildScene(o.pets, static_cast<float>(o.windowWidth) / static_cast<float>(o.windowHeight));
    const int rc = backend.Run();
    engine::World::Reset();
    if (rc != 0) {
        return rc;
    }
    if (static_cast<int>(times.size()) < frames) {
        std::fprintf(stderr, "petpen: the window closed after %d of %d measured frames\n",
                     static_cast<int>(times.size()), frames);
        return 1;
    }
    const auto median = [](auto values) {
        std::sort(values.begin(), values.end());
        return values.empty() ? 0 : values[values.size() / 2];
    };
    const RenderBench::Counts counts{median(draws), median(triangles), median(states)};
    RenderBench::Summary summary = RenderBench::Summarise(times);
    summary.mainThreadMs = median(cpu);
    std::cout << RenderBench::Line(o.pets, frames, summary, counts) << std::endl;
    return 0;
}
#endif

// Says that another PetPen has the folder: on stderr, and in the window unless headless. Writes
// nothing.
int RunAlreadyRunning(const Options& o, const std::string& message) {
    std::fprintf(stderr, "petpen: %s\n", message.c_str());
#ifdef PETPEN_HAS_DESKTOP
    if (!o.headless && !o.autoplay && !o.benchRender) {
        engine::DesktopBackend::Settings settings;
        settings.width = o.windowWidth;
        settings.height = o.windowHeight;
        settings.fullscreen = o.fullscreen;
        settings.multisamples = o.multisamples;
        settings.frames = o.frames;
        settings.screenshotPath = o.screenshot;
        engine::DesktopBackend backend(settings);
        if (backend.Open()) {
            engine::Device::SetHeadless(false);
            AlreadyRunningScreen::Build(AlreadyRunningScreen::PlayerMessage());
            backend.Run();
            engine::World::Reset();
        }
    }
#else
    (void)o;
#endif
    return kExitAlreadyRunning;
}

} // namespace

const char* VersionString() {
    return PETPEN_VERSION;
}

int Run(const Options& o) {
    engine::Application::SetDebugMode(o.debug);
    const std::string dir = o.dataDir.empty() ? engine::Application::DefaultDataDir() : o.dataDir;
    if (!o.exportSave.empty()) {
        return SaveTransferCommand::Export(dir, o.exportSave);
    }
    if (!o.importSave.empty()) {
        return SaveTransferCommand::Import(dir, o.importSave);
    }
    // The lock first: a second game must not touch the folder at all, not even its modes.
    const std::unique_ptr<engine::DataFolderLock> lock = LockDataFolder(dir);
    if (lock->status() == engine::DataFolderLock::Status::Busy) {
        return RunAlreadyRunning(o, AlreadyRunningScreen::Message(dir, lock->holder()));
    }
    if (!engine::Application::SetDataDir(dir)) {
        std::fprintf(stderr, "petpen: cannot use the data folder '%s'\n", dir.c_str());
        return 1;
    }
    if (!SetUpServices(o, dir)) {
        return 1;
    }
    const int rc = RunGame(o);
    // The store's last attempt at anything unsaved, while the log is still there to tell of it.
    engine::Prefs::SetStore(nullptr);
    engine::Log::SetFile("");
    return rc;
}

int RunGame(const Options& o) {
    if (o.benchRender) {
#ifdef PETPEN_HAS_DESKTOP
        if (std::optional<int> rc = RunRenderBench(o)) {
            return *rc;
        }
#endif
        // Frame times of the real renderer mean nothing without it.
        std::fputs("petpen: --bench-render needs a window\n", stderr);
        return kExitNoWindow;
    }
    // The bot plays through the headless backend's scripted pointer, so it always runs headless.
    if (!o.headless && !o.autoplay) {
#ifdef PETPEN_HAS_DESKTOP
        if (std::optional<int> rc = RunWindow(o)) {
            return *rc;
        }
#else
        std::fputs("petpen: this build has no window\n", stderr);
#endif
        if (!o.screenshot.empty()) {
            // A picture cannot be taken without a window; say so instead of pretending.
            std::fputs("petpen: no screenshot without a window\n", stderr);
            return kExitNoWindow;
        }
        std::fputs("petpen: running headless instead\n", stderr);
    }
    return RunHeadless(o);
}

} // namespace app
