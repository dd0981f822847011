#pragma once
// BrowserTextPrompt — the browser's own prompt box, where a phone's keyboard, paste and
// autocorrect-free typing all work; the canvas has no text field of its own. The box holds the
// page until it is answered, so the answer comes at once.
#include "engine/platform/TextPromptBackend.h"

namespace engine {

class BrowserTextPrompt : public TextPromptBackend {
public:
    void Ask(const std::string& message, std::function<void(std::optional<std::string>)> done) override;
};

} // namespace engine
