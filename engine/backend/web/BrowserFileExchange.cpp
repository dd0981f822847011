/*
 * Saves text as a browser download and opens a text file the player chooses. Save answers before
 * it returns. Open only starts the choice: the page fills Module.webTextFile, and Poll, run at the
 * end of each frame, watches its state and calls the stored callback once it leaves waiting. A set
 * m_done is what marks a choice as under way.
 */
#include "engine/backend/web/BrowserFileExchange.h"

#include <emscripten.h>

#include <cstdlib>
#include <utility>

#include "engine/core/Log.h"
#include "engine/core/World.h"

namespace engine {
namespace {

// States of Module.webTextFile.state.
enum State : int { kWaiting = 0, kRead = 1, kCanceled = 2, kFailed = 3 };

// clang-format off
EM_JS(int, petpen_web_download, (const char* name, const char* text), {
    try {
        const blob = new Blob([UTF8ToString(text)], { type: "text/plain" });
        const link = document.createElement("a");
        link.href = URL.createObjectURL(blob);
        link.download = UTF8ToString(name);
        link.style.display = "none";
        document.body.appendChild(link);
        link.click();
        // The download goes on after click returns, so the blob's address is kept for a second
        // before it is revoked.
        setTimeout(() => { URL.revokeObjectURL(link.href); link.remove(); }, 1000);
        Module.lastDownload = { name: link.download, text: UTF8ToString(text) };
        return 1;
    } catch (e) {
        console.error("FileExchange >>> the browser would not download: " + e);
        return 0;
    }
});
// The last argument is the reading step: it puts the file's text into the pick object, where
// petpen_web_text_take finds it.
EM_JS(void, petpen_web_text_open, (double maxBytes), {
    Module.webTextFile = { state: 0, text: "", name: "", detail: "" };
    Module.chooseFile(Module.webTextFile, ".txt,text/plain", maxBytes,
                      (file, pick) => file.text().then((text) => { pick.text = text; }));
});
// A missing pick object counts as canceled (2), so Poll answers and does not wait forever.
EM_JS(int, petpen_web_text_state, (), {
    return Module.webTextFile ? Module.webTextFile.state : 2;
});
// 0 gives the text and keeps the pick; 1 gives the detail and drops the pick, so it must come
// last. The result is malloc'ed with one byte more for the closing zero: "é" takes 2 + 1 = 3
// bytes. The caller frees it.
EM_JS(char*, petpen_web_text_take, (int which), {
    const pick = Module.webTextFile || {};
    const text = (which === 0 ? pick.text : pick.detail) || "";
    Module.webTextFile = which === 0 ? pick : null;
    const size = lengthBytesUTF8(text) + 1;
    const out = _malloc(size);
    stringToUTF8(text, out, size);
    return out;
});
// clang-format on

std::string Take(int which) {
    char* raw = petpen_web_text_take(which);
    std::string text = raw;
    std::free(raw);
    return text;
}

} // namespace

BrowserFileExchange::BrowserFileExchange() {
    m_frameToken = World::Get().FrameEnded.Subscribe([this] { Poll(); });
}

BrowserFileExchange::~BrowserFileExchange() {
    // The subscribed lambda holds this, so it must be gone before the object is.
    World::Get().FrameEnded.Unsubscribe(m_frameToken);
}

void BrowserFileExchange::Save(const std::string& name, const std::string& text,
                               std::function<void(bool saved, std::string where)> done) {
    if (petpen_web_download(name.c_str(), text.c_str()) == 0) {
        done(false, "the browser refused the download");
        return;
    }
    // The page does not learn which folder the browser uses, so the file's name is all that can be
    // reported.
    done(true, name);
}

void BrowserFileExchange::Open(const std::string& /*name*/, std::size_t maxBytes,
                               std::function<void(std::optional<std::string>)> done) {
    if (m_done) {
        return; // one file at a time
    }
    m_done = std::move(done);
    petpen_web_text_open(static_cast<double>(maxBytes));
}

void BrowserFileExchange::Poll() {
    if (!m_done) {
        return;
    }
    const int state = petpen_web_text_state();
    if (state == kWaiting) {
        return;
    }
    // Emptied before the callback runs, so the callback may call Open again for another file.
    std::function<void(std::optional<std::string>)> done = std::exchange(m_done, nullptr);
    if (state == kRead) {
        std::string text = Take(0);
        // Called only to drop the pick, which releases the page's copy of the text.
        Take(1);
        done(std::move(text));
        return;
    }
    const std::string detail = Take(1);
    if (state == kFailed) {
        Log::Warning("FileExchange >>> " + detail);
    }
    done(std::nullopt);
}

} // namespace engine
