#pragma once
// Device — what the game asks of the device: local clock, language and region, a random
// install id, opening a URL, the vibrator. Engine singleton, main thread.
#include "engine/platform/Clock.h"
#include "engine/platform/SystemLanguage.h"

#include <functional>
#include <initializer_list>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class Device {
public:
    // The clock behind Now(); nullptr restores the system clock.
    static void SetClock(std::unique_ptr<engine::Clock> clock);
    static engine::Clock& Clock();
    // The local date and time now.
    static DateTime Now();

    // The system language from the locale, unless overridden (tests, --lang).
    static SystemLanguage Language();
    static void SetLanguage(SystemLanguage language);
    static void ClearLanguageOverride();
    // The locale's region in upper case ("KR"), or "".
    static std::string CountryCode();

    // A random id of this installation: 32 lower-case hex digits (128 bits), made once and kept in
    // <data dir>/install-id. Never derived from the hardware. If the file cannot be written the id
    // lasts for this run only (logged).
    static const std::string& UniqueIdentifier();

    // Opens a URL with the desktop's handler (xdg-open, started without a shell). Only https and
    // the schemes the caller names (`alsoSchemes`, e.g. {"mailto"}) are opened: "javascript:",
    // "file:", "data:" or "smb:" would run or reach what no page of ours should. Anything else,
    // and what is no URL with a scheme, is refused with a warning and false. Headless: the URL
    // is only recorded.
    static bool OpenURL(const std::string& url, std::initializer_list<std::string_view> alsoSchemes = {});
    // The backend's way to open an accepted URL instead of xdg-open (the browser's window.open);
    // empty: xdg-open. Its result is OpenURL's.
    static void SetUrlOpener(std::function<bool(const std::string& url)> opener);
    static void SetHeadless(bool headless);
    static bool IsHeadless();
    // Every URL OpenURL accepted, in order.
    static const std::vector<std::string>& OpenedUrls();

    static void SetVibratorPresent(bool present);
    static bool HasVibrator();
    // Vibrates for ms milliseconds when a vibrator is present (recorded, then passed to the hook).
    static void Vibrate(int milliseconds);
    // The backend's rumble; empty: recording only.
    static void SetVibrateHook(std::function<void(int milliseconds)> hook);
    static const std::vector<int>& Vibrations();

    // Back to the defaults: system clock, no language override, not headless, no vibrator,
    // records cleared, install id read again on next use.
    static void Reset();
};

} // namespace engine
