/*
 * Copies text through the page and remembers it in m_last. SetText starts an asynchronous write
 * and drops to a hidden text area when that API is absent or refuses; GetText answers from m_last
 * without asking the browser.
 */
#include "engine/backend/web/BrowserClipboard.h"

#include <emscripten.h>

namespace engine {
namespace {

// clang-format off
EM_JS(int, petpen_web_copy, (const char* raw), {
    const text = UTF8ToString(raw);
    const fallback = () => {
        try {
            const area = document.createElement("textarea");
            area.value = text;
            area.setAttribute("readonly", "");
            area.style.cssText = "position:fixed;left:-9999px;top:0;opacity:0";
            document.body.appendChild(area);
            // The copy command takes the document's current selection, so the area has to be
            // attached before it is selected.
            area.select();
            const ok = document.execCommand("copy");
            area.remove();
            if (!ok) console.warn("Clipboard: the browser refused the copy");
            return ok;
        } catch (e) {
            console.warn("Clipboard: the browser refused the copy: " + e);
            return false;
        }
    };
    if (navigator.clipboard && navigator.clipboard.writeText) {
        navigator.clipboard.writeText(text).catch((e) => {
            if (!fallback()) console.warn("Clipboard: writeText refused: " + e);
        });
        // The promise is still open here, so 1 means started, not finished.
        return 1;
    }
    return fallback() ? 1 : 0;
});
// clang-format on

} // namespace

bool BrowserClipboard::SetText(const std::string& text) {
    if (petpen_web_copy(text.c_str()) == 0) {
        return false;
    }
    m_last = text;
    return true;
}

std::string BrowserClipboard::GetText() {
    return m_last;
}

} // namespace engine
