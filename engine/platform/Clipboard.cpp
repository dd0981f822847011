#include "engine/platform/Clipboard.h"

#include "engine/platform/MemoryClipboard.h"

namespace engine {
namespace {

// Set once the backend slot is gone at exit: a window kept to the end may still unplug itself.
constinit bool s_gone = false;

struct Slot {
    Slot() = default;
    ~Slot() { s_gone = true; }
    Slot(const Slot&) = delete;
    Slot& operator=(const Slot&) = delete;
    std::unique_ptr<ClipboardBackend> backend = std::make_unique<MemoryClipboard>();
};

std::unique_ptr<ClipboardBackend>& Backend() {
    static Slot slot;
    return slot.backend;
}

} // namespace

void Clipboard::SetBackend(std::unique_ptr<ClipboardBackend> backend) {
    if (s_gone) {
        return;
    }
    Backend() = backend != nullptr ? std::move(backend) : std::make_unique<MemoryClipboard>();
}

bool Clipboard::SetText(const std::string& text) {
    return !s_gone && Backend()->SetText(text);
}

std::string Clipboard::GetText() {
    return s_gone ? std::string() : Backend()->GetText();
}

} // namespace engine
