#pragma once
// TextPromptBackend — what a backend gives TextPrompt: a way for the player to type or paste a
// line of text (the browser's own prompt box, where a phone's keyboard and paste work). Main thread.
#include <optional>
#include <string>

namespace engine {

class TextPromptBackend {
public:
    virtual ~TextPromptBackend() = default;
    // The text the player entered, or nothing when they cancelled.
    virtual std::optional<std::string> Ask(const std::string& message) = 0;
};

} // namespace engine
