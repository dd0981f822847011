#pragma once
// TextPrompt — asks the player for a line of text through the backend that runs the game. Without
// a backend of its own (headless, tests) the answer is what the clipboard holds: the player
// pastes. Engine singleton, main thread.
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "engine/platform/TextPromptBackend.h"

namespace engine {

class TextPrompt {
public:
    // nullptr: back to the clipboard.
    static void SetBackend(std::unique_ptr<TextPromptBackend> backend);
    // done runs on the main thread, now or on a later frame.
    static void Ask(const std::string& message, std::function<void(std::optional<std::string>)> done);
};

} // namespace engine
