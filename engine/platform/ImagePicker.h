#pragma once
// ImagePicker — lets the player pick one image with the platform's chooser (the backend that
// runs the game plugs its own in; without one every pick ends Unavailable). The answer is
// delivered on the main thread at the start of a later frame, never during Pick. The first
// Unavailable answer of a backend is logged with its reason. Engine singleton, main thread.
#include <functional>
#include <memory>

#include "engine/platform/ImagePickerBackend.h"

namespace engine {

class ImagePicker {
public:
    using Done = std::function<void(ImagePick)>;

    // The platform's chooser; nullptr: none. An open pick of the old one is abandoned.
    static void SetBackend(std::unique_ptr<ImagePickerBackend> backend);

    // Opens the chooser; done gets the answer. False, and done is never called, while another
    // pick is still open (one chooser at a time).
    static bool Pick(Done done);
    static bool IsOpen();
};

} // namespace engine
