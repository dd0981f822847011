#pragma once
// BrowserServices — what the page offers besides drawing and input: opening a URL in a new tab
// and showing a notification when the page may.
#include <string>

namespace engine {

class BrowserServices {
public:
    // Opens url in a new tab without handing it this page (noopener). Only http, https, mailto,
    // market, tel and sms addresses: false, with a warning, for others (javascript: or data:
    // would run with this page's origin). With noopener the browser does not tell whether a
    // pop-up blocker stopped it, so an allowed address returns true.
    static bool OpenUrl(const std::string& url);
    // True when the player allowed this page's notifications.
    static bool NotificationsPermitted();
    // Shows a notification; false when not permitted or the browser refused.
    static bool ShowNotification(const std::string& title, const std::string& body);
    // True when the browser can vibrate (navigator.vibrate; phones' Chrome, not iOS Safari).
    static bool CanVibrate();
    static void Vibrate(int milliseconds);
    // Asks the browser to keep this page's storage (the saves) from eviction. Nothing is shown
    // to the player; the answer is logged (Module.storagePersisted holds it: true, false, or
    // null while asked or where the browser cannot say).
    static void RequestPersistentStorage();
    // Tells the page the interface language, for what the page itself says: code as the page's
    // texts are keyed (Module.language), tag for the document's lang (BCP 47: "ko", "zh-Hant").
    static void SetPageLanguage(const std::string& code, const std::string& tag);
    // The value of a parameter of the page's address (?name=value), or "" when absent.
    static std::string QueryParameter(const std::string& name);
};

} // namespace engine
