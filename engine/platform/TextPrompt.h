#pragma once
// TextPrompt — asks the player for a line of text through the backend that runs the game. Without
// a backend of its own (the desktop window, headless) the answer is what the clipboard holds: the
// player pastes. Engine singleton, main thread.
#include <memory>
#include <optional>
#include <string>

#include "engine/platform/TextPromptBackend.h"

namespace engine {

class TextPrompt {
public:
    // nullptr: back to the clipboard.
    static void SetBackend(std::unique_ptr<TextPromptBackend> backend);
    // True when a backend lets the player type (not only paste).
    static bool CanType();
    static std::optional<std::string> Ask(const std::string& message);
};

} // namespace engine
