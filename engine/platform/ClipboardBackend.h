#pragma once
// ClipboardBackend — what a backend gives Clipboard: the system clipboard of its platform
// (SDL's on the desktop, the browser's on the web, memory when headless). Main thread.
#include <string>

namespace engine {

class ClipboardBackend {
public:
    virtual ~ClipboardBackend() = default;
    // Hands the text to the clipboard. False when the platform refused it (say why in the log).
    // A platform that writes later (the browser) answers true once the write is under way.
    virtual bool SetText(const std::string& text) = 0;
    // The clipboard's text as far as this process can read it; "" when empty or unreadable.
    virtual std::string GetText() = 0;
};

} // namespace engine
