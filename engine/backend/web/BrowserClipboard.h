#pragma once
// BrowserClipboard — the page's clipboard for Clipboard. Writing goes through
// navigator.clipboard.writeText, which browsers allow shortly after a tap (the game copies from a
// button, so the tap is seconds old at most); where that API is missing (a page on plain http) a
// hidden text area and the copy command stand in. The write finishes later; a refusal is logged.
// Reading another program's text needs the player's permission and an asynchronous call, which
// this synchronous interface cannot wait for, so GetText gives what this page copied last.
#include <string>

#include "engine/platform/ClipboardBackend.h"

namespace engine {

class BrowserClipboard : public ClipboardBackend {
public:
    bool SetText(const std::string& text) override;
    std::string GetText() override;

private:
    std::string m_last;
};

} // namespace engine
