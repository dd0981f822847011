#pragma once
// TextPromptBackend — what a backend gives TextPrompt: a way for the player to type or paste a
// line of text (the browser's own prompt box, where a phone's keyboard and paste work; the
// desktop's entry dialog). Main thread; the answer may come on a later frame.
#include <functional>
#include <optional>
#include <string>

namespace engine {

class TextPromptBackend {
public:
    virtual ~TextPromptBackend() = default;
    // done gets the text the player entered, or nothing when they cancelled.
    virtual void Ask(const std::string& message, std::function<void(std::optional<std::string>)> done) = 0;
};

} // namespace engine
