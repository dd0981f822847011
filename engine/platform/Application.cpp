#include "engine/platform/Application.h"

#include "engine/core/Log.h"
#include "engine/prefs/Prefs.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <pwd.h>
#include <sys/stat.h>
#include <system_error>
#include <unistd.h>

namespace engine {
namespace {

// Files that show a folder holds this game's saved data.
constexpr const char* kSavedDataFiles[] = {"prefs.sqlite3", "install-id", "petpen.log", "petpen.lock"};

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

// Whether an existing folder is one we may make private: ours to change, not a shared place
// (a sticky folder like /tmp), and empty or already holding saved data.
bool MayTighten(const std::string& dir, const struct stat& info) {
    if (info.st_uid != ::geteuid() || (info.st_mode & S_ISVTX) != 0) {
        return false;
    }
    std::error_code ec;
    if (std::filesystem::is_empty(dir, ec)) {
        return true;
    }
    for (const char* name : kSavedDataFiles) {
        if (std::filesystem::exists(std::filesystem::path(dir) / name, ec)) {
            return true;
        }
    }
    return false;
}

// Other local users must not read the install id, the log or the analytics: the folder is 0700
// and its files 0600, also when an older version made them readable to everyone.
void Tighten(const std::string& dir) {
    struct stat info {};
    if (::stat(dir.c_str(), &info) != 0 || !MayTighten(dir, info)) {
        return;
    }
    if ((info.st_mode & 0077) != 0 && ::chmod(dir.c_str(), 0700) != 0) {
        Log::Warning("Application: cannot make the data folder " + dir + " private: " + std::strerror(errno));
    }
    std::error_code ec;
    for (const auto& entry : std::filesystem::directory_iterator(dir, ec)) {
        struct stat file {};
        const std::string path = entry.path().string();
        if (::lstat(path.c_str(), &file) == 0 && S_ISREG(file.st_mode) && file.st_uid == ::geteuid() &&
            (file.st_mode & 0077) != 0) {
            ::chmod(path.c_str(), file.st_mode & 0700);
        }
    }
}

bool CreateDir(const std::string& dir) {
    std::error_code ec;
    const std::filesystem::path path(dir);
    if (!std::filesystem::exists(path, ec)) {
        if (path.has_parent_path()) {
            std::filesystem::create_directories(path.parent_path(), ec);
        }
        if (::mkdir(dir.c_str(), 0700) != 0 && errno != EEXIST) {
            Log::Error("Application: cannot create the data folder " + dir + ": " + std::strerror(errno));
            return false;
        }
    }
    if (!std::filesystem::is_directory(dir, ec)) {
        Log::Error("Application: cannot create the data folder " + dir + (ec ? ": " + ec.message() : ""));
        return false;
    }
    Tighten(dir);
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
    // What the game stored on its way out, and anything a failed write left, synced: the
    // machine may be switched off next.
    Prefs::SyncNow();
    s.quitRequested = true;
}

bool Application::IsQuitRequested() {
    return State().quitRequested;
}

void Application::Reset() {
    State() = AppState{};
    Paused.Clear();
    onQuitting.Clear();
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
    if (paused) {
        // A paused app may be killed without another frame, or its battery run out.
        Prefs::SyncNow();
    }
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
