#pragma once
// Clipboard — the system clipboard, through the backend that runs the game (memory until a
// backend plugs its own in). Engine singleton, main thread.
#include <memory>
#include <string>

#include "engine/platform/ClipboardBackend.h"

namespace engine {

class Clipboard {
public:
    // The backend's clipboard; nullptr goes back to a fresh in-memory one.
    static void SetBackend(std::unique_ptr<ClipboardBackend> backend);

    // False when the platform refused the text.
    static bool SetText(const std::string& text);
    static std::string GetText();
};

} // namespace engine
