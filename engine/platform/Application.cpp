#include "engine/platform/Application.h"

#include "engine/core/Log.h"

#include <cstdlib>
#include <filesystem>
#include <pwd.h>
#include <system_error>
#include <unistd.h>

namespace engine {
namespace {

struct AppState {
    std::string dataDir;
    bool quitRequested = false;
    bool quitting = false;
    bool paused = false;
    bool debugMode = false;
};

AppState& State() {
    static AppState state;
    return state;
}

std::string HomeDir() {
    if (const char* home = std::getenv("HOME"); home != nullptr && *home != '\0') {
        return home;
    }
    if (const passwd* pw = getpwuid(getuid()); pw != nullptr && pw->pw_dir != nullptr) {
        return pw->pw_dir;
    }
    return ".";
}

bool CreateDir(const std::string& dir) {
    std::error_code ec;
    std::filesystem::create_directories(dir, ec);
    if (ec || !std::filesystem::is_directory(dir, ec)) {
        Log::Error("Application: cannot create the data folder " + dir + (ec ? ": " + ec.message() : ""));
        return false;
    }
    return true;
}

} // namespace

std::string Application::DefaultDataDir() {
    const char* xdg = std::getenv("XDG_DATA_HOME");
    // Relative values are to be ignored.
    if (xdg != nullptr && xdg[0] == '/') {
        return (std::filesystem::path(xdg) / "petpen").string();
    }
    return (std::filesystem::path(HomeDir()) / ".local" / "share" / "petpen").string();
}

const std::string& Application::DataDir() {
    AppState& s = State();
    if (s.dataDir.empty()) {
        s.dataDir = DefaultDataDir();
        CreateDir(s.dataDir);
    }
    return s.dataDir;
}

bool Application::SetDataDir(const std::string& dir) {
    State().dataDir = dir.empty() ? DefaultDataDir() : dir;
    return CreateDir(State().dataDir);
}

void Application::Quit() {
    AppState& s = State();
    if (s.quitting || s.quitRequested) {
        return;
    }
    s.quitting = true;
    onQuitting.Raise();
    s.quitting = false;
    s.quitRequested = true;
}

bool Application::IsQuitRequested() {
    return State().quitRequested;
}

void Application::ClearQuit() {
    State().quitRequested = false;
}

void Application::Pause(bool paused) {
    AppState& s = State();
    if (s.paused == paused) {
        return;
    }
    s.paused = paused;
    Paused.Raise(paused);
}

bool Application::IsPaused() {
    return State().paused;
}

void Application::SetDebugMode(bool on) {
    State().debugMode = on;
}

bool Application::IsDebugMode() {
    return State().debugMode;
}

} // namespace engine
