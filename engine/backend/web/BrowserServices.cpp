/*
 * Gives the game services of the browser page: opening addresses, notifications, lasting storage,
 * the page's language, vibration and query parameters. Each method is a thin call into a
 * JavaScript function, converting strings and results on the way. OpenUrl decides more in C++,
 * checking the address's scheme before the page sees it. The object keeps no state of its own;
 * what has to last is stored on the page's Module.
 */
#include "engine/backend/web/BrowserServices.h"

#include <emscripten.h>

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <iterator>

#include "engine/core/Log.h"

namespace engine {
namespace {

// clang-format off
EM_JS(void, petpen_web_open_url, (const char* url), {
    try {
        // "noopener" keeps the new page from reaching this one through window.opener. It also
        // makes window.open return null, so a blocked window cannot be told from an opened one.
        window.open(UTF8ToString(url), "_blank", "noopener");
    } catch (e) {
        console.warn("open " + UTF8ToString(url) + ": " + e);
    }
});
EM_JS(int, petpen_web_notifications_permitted, (), {
    return typeof Notification !== "undefined" && Notification.permission === "granted" ? 1 : 0;
});
// Only uses a permission already granted; it does not ask for one. Returns 1 when the notification
// was created, else 0.
EM_JS(int, petpen_web_notify, (const char* title, const char* body), {
    if (typeof Notification === "undefined" || Notification.permission !== "granted") return 0;
    try {
        new Notification(UTF8ToString(title), { body: UTF8ToString(body) });
        return 1;
    } catch (e) {
        return 0; // some phones only allow notifications through a service worker
    }
});
// The answer arrives later: storagePersisted is null until then, and stays null when the browser
// cannot be asked or the request fails.
EM_JS(void, petpen_web_persist_storage, (), {
    Module.storagePersisted = null;
    if (!navigator.storage || !navigator.storage.persist) {
        console.info("storage: this browser cannot be asked to keep the saves");
        return;
    }
    navigator.storage.persist().then((granted) => {
        Module.storagePersisted = granted;
        if (granted) console.info("storage: the browser keeps this page's saves");
        else console.warn("storage: the browser did not promise to keep the saves (it may evict them when space runs low)");
    }, (e) => console.warn("storage: asking to keep the saves failed: " + e));
});
// An empty tag falls back to "en" for the document's lang attribute, while Module.language gets
// the code unchanged. Module.onLanguage is optional and is called last, when both are already set.
EM_JS(void, petpen_web_set_language, (const char* code, const char* tag), {
    const bag = UTF8ToString(code);
    Module.language = bag;
    document.documentElement.lang = UTF8ToString(tag) || "en";
    if (typeof Module.onLanguage === "function") Module.onLanguage(bag);
});
EM_JS(int, petpen_web_can_vibrate, (), {
    return typeof navigator.vibrate === "function" ? 1 : 0;
});
// Where navigator.vibrate is missing, the call throws and the catch swallows it, so calling
// without CanVibrate does no harm.
EM_JS(void, petpen_web_vibrate, (int ms), {
    try { navigator.vibrate(ms); } catch (e) {}
});
// For "?lang=ja" the name "lang" gives "ja", with percent escapes decoded. An absent parameter and
// one without a value both give an empty string.
EM_JS(char*, petpen_web_query, (const char* name), {
    const value = new URLSearchParams(location.search).get(UTF8ToString(name)) || "";
    const size = lengthBytesUTF8(value) + 1;
    const out = _malloc(size);
    stringToUTF8(value, out, size);
    return out;
});
// clang-format on

} // namespace

bool BrowserServices::OpenUrl(const std::string& url) {
    // A javascript: or data: address would run in a window of this page's origin: only schemes
    // that leave the page are opened.
    std::string scheme = url.substr(0, url.find(':'));
    // Schemes ignore case, so "HTTPS:" has to match "https". The unsigned char parameter matters
    // because tolower is undefined for negative values other than EOF. An address without a colon
    // is compared whole, so "page.html" is refused.
    std::transform(scheme.begin(), scheme.end(), scheme.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    static constexpr const char* kAllowed[] = {"http", "https", "mailto", "market", "tel", "sms"};
    if (std::find(std::begin(kAllowed), std::end(kAllowed), scheme) == std::end(kAllowed)) {
        Log::Warning("Device: the page does not open \"" + scheme + ":\" addresses");
        return false;
    }
    petpen_web_open_url(url.c_str());
    // Means the address was passed to the browser, not that a window appeared.
    return true;
}

bool BrowserServices::NotificationsPermitted() {
    return petpen_web_notifications_permitted() != 0;
}

bool BrowserServices::ShowNotification(const std::string& title, const std::string& body) {
    return petpen_web_notify(title.c_str(), body.c_str()) != 0;
}

void BrowserServices::RequestPersistentStorage() {
    petpen_web_persist_storage();
}

void BrowserServices::SetPageLanguage(const std::string& code, const std::string& tag) {
    petpen_web_set_language(code.c_str(), tag.c_str());
}

bool BrowserServices::CanVibrate() {
    return petpen_web_can_vibrate() != 0;
}

void BrowserServices::Vibrate(int milliseconds) {
    petpen_web_vibrate(milliseconds);
}

std::string BrowserServices::QueryParameter(const std::string& name) {
    char* raw = petpen_web_query(name.c_str());
    std::string value = raw;
    // The page allocated this buffer with malloc for the caller; value already holds its own copy.
    std::free(raw);
    return value;
}

} // namespace engine
