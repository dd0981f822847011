/*
 * Routes a question to the backend that is set, or answers it at once from the clipboard, in which
 * case done runs before Ask returns and message goes unused.
 */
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

void TextPrompt::Ask(const std::string& message, std::function<void(std::optional<std::string>)> done) {
    if (Backend() != nullptr) {
        Backend()->Ask(message, std::move(done));
        return;
    }
    done(Clipboard::GetText());
}

} // namespace engine
