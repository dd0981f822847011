#pragma once
// ImagePickerBackend — the platform's way of letting the player choose a PNG or JPEG picture
// (the desktop's file chooser, the browser's file input). ImagePicker drives it on the main
// thread: Open once, then Poll every frame until it answers. It must never block the frame:
// a chooser runs in another process, on a worker thread or in the browser.
#include <optional>

#include "engine/platform/ImagePick.h"

namespace engine {

class ImagePickerBackend {
public:
    virtual ~ImagePickerBackend() = default;
    // Shows the chooser. Called only when no pick is open.
    virtual void Open() = 0;
    // The pick's end once it has come; nothing while the player is still choosing. A Picked
    // answer carries bytes the engine's image decoder takes (the backend checked them).
    virtual std::optional<ImagePick> Poll() = 0;
    // Nobody waits any more (world reset, shutdown): close the chooser; no answer follows.
    virtual void Abandon() = 0;
};

} // namespace engine
