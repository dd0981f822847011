#include "engine/platform/Clipboard.h"

#include "engine/platform/MemoryClipboard.h"

namespace engine {
namespace {

std::unique_ptr<ClipboardBackend>& Backend() {
    static std::unique_ptr<ClipboardBackend> backend = std::make_unique<MemoryClipboard>();
    return backend;
}

} // namespace

void Clipboard::SetBackend(std::unique_ptr<ClipboardBackend> backend) {
    Backend() = backend != nullptr ? std::move(backend) : std::make_unique<MemoryClipboard>();
}

bool Clipboard::SetText(const std::string& text) {
    return Backend()->SetText(text);
}

std::string Clipboard::GetText() {
    return Backend()->GetText();
}

} // namespace engine
