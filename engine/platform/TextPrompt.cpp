#include "engine/platform/TextPrompt.h"

#include "engine/platform/Clipboard.h"

namespace engine {
namespace {

std::unique_ptr<TextPromptBackend>& Backend() {
    static std::unique_ptr<TextPromptBackend> backend;
    return backend;
}

} // namespace

void TextPrompt::SetBackend(std::unique_ptr<TextPromptBackend> backend) {
    Backend() = std::move(backend);
}

bool TextPrompt::CanType() {
    return Backend() != nullptr;
}

std::optional<std::string> TextPrompt::Ask(const std::string& message) {
    if (Backend() != nullptr) {
        return Backend()->Ask(message);
    }
    return Clipboard::GetText();
}

} // namespace engine
