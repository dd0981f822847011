/*
 * Answers the game's questions about the machine it runs on, from one process-wide state that the
 * setters override and Reset puts back. The install id goes from cache to file to a newly made
 * one, and the cache holds for a single data folder. A URL passes a syntax check and a scheme
 * check, is recorded, and then goes to the headless stop, the plugged-in opener or xdg-open, in
 * that order. Vibrations are likewise recorded before the hook sees them. Nothing here takes a
 * lock, so calls belong on one thread.
 */
#include "engine/platform/Device.h"

#include <algorithm>

#include "engine/core/AtomicFile.h"
#include "engine/core/Log.h"
#include "engine/platform/Application.h"
#include "engine/platform/SystemClock.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <optional>
#include <random>
#include <spawn.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

// POSIX leaves this declaration to the program; it is passed on so that xdg-open starts with this
// process's environment.
extern char** environ;

namespace engine {
namespace {

struct DeviceState {
    std::unique_ptr<engine::Clock> clock = std::make_unique<SystemClock>();
    std::optional<SystemLanguage> language;
    std::string idDir; // data dir the cached id belongs to
    std::string id;
    bool headless = false;
    // Grows with each accepted URL until Reset.
    std::vector<std::string> openedUrls;
    bool vibrator = false;
    std::function<void(int)> vibrateHook;
    std::vector<int> vibrations;
    std::function<bool(const std::string&)> urlOpener;
};

DeviceState& State() {
    static DeviceState state;
    return state;
}

constexpr const char* kInstallIdFile = "install-id";

// Exactly 32 characters of 0-9 or a-f; upper-case hex is refused, so an id edited to capitals
// counts as damaged and is replaced.
bool IsInstallId(const std::string& text) {
    if (text.size() != 32) {
        return false;
    }
    for (char c : text) {
        if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'))) {
            return false;
        }
    }
    return true;
}

// Four 32-bit words at eight hex digits each give the 32 characters IsInstallId demands.
std::string NewInstallId() {
    std::random_device device;
    static const char* hex = "0123456789abcdef";
    std::string id;
    for (int i = 0; i < 4; ++i) {
        std::uint32_t word = device();
        for (int nibble = 0; nibble < 8; ++nibble) {
            // The shift runs 28, 24, ... 0, highest nibble first, so leading zeros are kept:
            // 0x0000beef becomes "0000beef".
            id += hex[(word >> (28 - 4 * nibble)) & 0xf];
        }
    }
    return id;
}

std::optional<std::string> ReadInstallId(const std::string& file, bool& exists) {
    std::ifstream in(file);
    // Taken before reading, so an empty file still counts as existing and the caller replaces it;
    // a file that cannot be opened counts as absent.
    exists = static_cast<bool>(in);
    std::string text;
    if (!in || !std::getline(in, text)) {
        return std::nullopt;
    }
    // getline already dropped the newline; this forgives a CR or blanks left by an editor. Leading
    // blanks still fail the check.
    while (!text.empty() && (text.back() == '\r' || text.back() == ' ' || text.back() == '\t')) {
        text.pop_back();
    }
    return IsInstallId(text) ? std::optional(text) : std::nullopt;
}

// Written whole and synced (AtomicFile): a reader never sees half an id, two processes racing on
// a first start agree on one id, and a power cut keeps it. Returns the id now stored.
std::optional<std::string> StoreInstallId(const std::string& file, const std::string& id, bool replace) {
    std::string error;
    bool existed = false;
    if (AtomicFile::Write(file, id + "\n",
                          replace ? AtomicFile::Mode::Replace : AtomicFile::Mode::CreateIfNone, error,
                          &existed)) {
        return id;
    }
    if (existed) {
        bool exists = false;
        return ReadInstallId(file, exists); // another process was first
    }
    // The caller then keeps its unsaved id for this run.
    return std::nullopt;
}

bool IsAcceptableUrl(const std::string& url) {
    // A scheme first: this also keeps a leading '-' from reading as an option of xdg-open.
    std::size_t i = 0;
    if (url.empty() || !std::isalpha(static_cast<unsigned char>(url[0]))) {
        return false;
    }
    // For "mailto:x" this stops at index 6, the colon.
    while (i < url.size() && (std::isalnum(static_cast<unsigned char>(url[i])) || url[i] == '+' ||
                              url[i] == '.' || url[i] == '-')) {
        ++i;
    }
    // Refuses text with no colon after the scheme and a bare scheme such as "https:".
    if (i == url.size() || url[i] != ':' || i + 1 == url.size()) {
        return false;
    }
    // Control characters, line breaks included, are refused anywhere in the URL; bytes from 0x80
    // up pass.
    for (char c : url) {
        if (static_cast<unsigned char>(c) < 0x20 || c == 0x7f) {
            return false;
        }
    }
    return true;
}

} // namespace

void Device::SetClock(std::unique_ptr<engine::Clock> clock) {
    // The old clock is destroyed here, so a reference kept from Clock() must not be used
    // afterwards.
    State().clock = clock != nullptr ? std::move(clock) : std::make_unique<SystemClock>();
}

engine::Clock& Device::Clock() {
    return *State().clock;
}

DateTime Device::Now() {
    return State().clock->Now();
}

SystemLanguage Device::Language() {
    DeviceState& s = State();
    // Without an override the locale is looked up and parsed again on every call.
    return s.language ? *s.language : ParseSystemLanguage(EnvironmentLocale());
}

void Device::SetLanguage(SystemLanguage language) {
    State().language = language;
}

void Device::ClearLanguageOverride() {
    State().language.reset();
}

std::string Device::CountryCode() {
    return ParseLocaleCountry(EnvironmentLocale());
}

const std::string& Device::UniqueIdentifier() {
    DeviceState& s = State();
    const std::string& dir = Application::DataDir();
    // Comparing the folder too makes a later SetDataDir take effect: the id is then read from the
    // new folder.
    if (!s.id.empty() && s.idDir == dir) {
        return s.id;
    }
    const std::string file = (std::filesystem::path(dir) / kInstallIdFile).string();
    bool exists = false;
    if (std::optional<std::string> id = ReadInstallId(file, exists)) {
        s.id = *id;
    } else {
        if (exists) {
            Log::Warning("Device: " + file + " does not hold an install id; making a new one");
        }
        const std::string fresh = NewInstallId();
        // A file with bad content is replaced, while a missing one is created only if still
        // absent, so an id another process has just stored wins over ours.
        std::optional<std::string> stored = StoreInstallId(file, fresh, exists);
        if (!stored) {
            Log::Error("Device: cannot write " + file + " (" + std::strerror(errno) +
                       "); the install id lasts for this run only");
        }
        s.id = stored.value_or(fresh);
    }
    s.idDir = dir;
    return s.id;
}

bool Device::OpenURL(const std::string& url, std::initializer_list<std::string_view> alsoSchemes) {
    DeviceState& s = State();
    if (!IsAcceptableUrl(url)) {
        Log::Warning("Device: refused to open \"" + url + "\" (not a URL with a scheme)");
        return false;
    }
    // Schemes are case-insensitive ("HTTPS:" is https).
    std::string scheme = url.substr(0, url.find(':'));
    std::transform(scheme.begin(), scheme.end(), scheme.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    // Only the URL's scheme was lower-cased, so callers must name theirs in lower case: "Mailto"
    // in alsoSchemes would never match.
    const bool allowed =
        scheme == "https" || std::any_of(alsoSchemes.begin(), alsoSchemes.end(),
                                         [&scheme](std::string_view named) { return named == scheme; });
    if (!allowed) {
        Log::Warning("Device: refused to open \"" + url + "\" (the scheme \"" + scheme +
                     "\" is not allowed here)");
        return false;
    }
    // Recorded before the attempt, so a URL stays listed even when opening it fails.
    s.openedUrls.push_back(url);
    if (s.headless) {
        return true;
    }
    if (s.urlOpener) {
        return s.urlOpener(url);
    }
    // argv needs writable char pointers, hence the local copies. The URL is a single argument, so
    // no quoting is needed.
    std::string program = "xdg-open";
    std::string argument = url;
    char* argv[] = {program.data(), argument.data(), nullptr};
    pid_t pid = 0;
    // posix_spawnp returns the error number itself, which is why rc and not errno goes to
    // strerror.
    const int rc = posix_spawnp(&pid, "xdg-open", nullptr, nullptr, argv, environ);
    if (rc != 0) {
        Log::Warning("Device: cannot start xdg-open for " + url + ": " + std::strerror(rc));
        return false;
    }
    // Reap it when it ends, without holding up the frame.
    std::thread([pid] {
        int status = 0;
        // A signal can interrupt the wait; without the retry the ended child would stay a zombie.
        while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) {
        }
    }).detach();
    return true;
}

void Device::SetUrlOpener(std::function<bool(const std::string& url)> opener) {
    State().urlOpener = std::move(opener);
}

void Device::SetHeadless(bool headless) {
    State().headless = headless;
}

bool Device::IsHeadless() {
    return State().headless;
}

const std::vector<std::string>& Device::OpenedUrls() {
    return State().openedUrls;
}

void Device::SetVibratorPresent(bool present) {
    State().vibrator = present;
}

bool Device::HasVibrator() {
    return State().vibrator;
}

void Device::Vibrate(int milliseconds) {
    DeviceState& s = State();
    // Without a vibrator the call is neither recorded nor passed to the hook.
    if (!s.vibrator) {
        return;
    }
    s.vibrations.push_back(milliseconds);
    if (s.vibrateHook) {
        s.vibrateHook(milliseconds);
    }
}

void Device::SetVibrateHook(std::function<void(int milliseconds)> hook) {
    State().vibrateHook = std::move(hook);
}

const std::vector<int>& Device::Vibrations() {
    return State().vibrations;
}

void Device::Reset() {
    DeviceState& s = State();
    s.clock = std::make_unique<SystemClock>();
    s.language.reset();
    // Only the cached id is dropped; the file stays, so the same folder gives the same id again if
    // it was stored.
    s.idDir.clear();
    s.id.clear();
    s.headless = false;
    s.openedUrls.clear();
    s.vibrator = false;
    s.vibrateHook = nullptr;
    s.vibrations.clear();
    s.urlOpener = nullptr;
}

} // namespace engine
