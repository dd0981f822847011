#include "app/Run.h"

#include <cstdio>
#include <filesystem>
#include <memory>
#include <random>

#include "engine/backend/headless/HeadlessBackend.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/platform/Application.h"
#include "engine/platform/DateTime.h"
#include "engine/platform/Device.h"
#include "engine/platform/FixedClock.h"
#include "engine/prefs/Prefs.h"
#include "game/app/GameApp.h"

#ifndef PETPEN_VERSION
#define PETPEN_VERSION "0.0.0"
#endif

namespace app {
namespace {

// Sets the data folder, log file, preference store, clock and random seed.
bool SetUpServices(const Options& o) {
    std::string dir = o.dataDir.empty() ? engine::Application::DefaultDataDir() : o.dataDir;
    if (!engine::Application::SetDataDir(dir)) {
        std::fprintf(stderr, "petpen: cannot use the data folder '%s'\n", dir.c_str());
        return false;
    }
    engine::Log::SetFile((std::filesystem::path(dir) / "petpen.log").string());
    engine::Prefs::OpenDefault(dir);
    if (!o.now.empty()) {
        auto start = engine::DateTime::ParseIso(o.now);
        if (!start) {
            std::fprintf(stderr, "petpen: --now takes YYYY-MM-DDTHH:MM:SS, not '%s'\n", o.now.c_str());
            return false;
        }
        engine::Device::SetClock(std::make_unique<engine::FixedClock>(*start));
    }
    std::random_device entropy;
    engine::Random::InitState(o.seed ? *o.seed : (static_cast<unsigned long long>(entropy()) << 32u) | entropy());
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
    game::GameApp::Start(game::GameApp::Config{o.lang});
    int frames = o.frames < 0 ? 0x7fffffff : o.frames;
    backend.Run(frames);
    engine::Log::Info("petpen >>> headless run ended after " + std::to_string(backend.framesStepped()) + " frames");
    engine::World::Reset();
    return 0;
}

} // namespace

const char* VersionString() { return PETPEN_VERSION; }

int Run(const Options& o) {
    if (!SetUpServices(o)) {
        return 1;
    }
    if (!o.headless) {
        std::fputs("petpen: this build has no window yet; running headless\n", stderr);
    }
    return RunHeadless(o);
}

} // namespace app
