#pragma once
// BrowserTextPrompt — the browser's own prompt box, where a phone's keyboard, paste and
// autocorrect-free typing all work; the canvas has no text field of its own.
#include "engine/platform/TextPromptBackend.h"

namespace engine {

class BrowserTextPrompt : public TextPromptBackend {
public:
    std::optional<std::string> Ask(const std::string& message) override;
};

} // namespace engine
