#pragma once
// OffscreenWindow — the real GL context renderer tests draw in: a small window on SDL's offscreen
// driver, opened once a suite and kept until the process ends (closing the context unloads
// Mesa's driver, whose own allocations the leak checker would then report as ours).
#include <cstdlib>
#include <memory>
#include <vector>

#include "engine/backend/sdl/DesktopBackend.h"

namespace engine {

class OffscreenWindow {
public:
    // A window of width x height, or nullptr where no GL context can be made (the tests skip).
    static std::unique_ptr<DesktopBackend> Open(int width, int height) {
        setenv("SDL_VIDEODRIVER", "offscreen", 0);
        DesktopBackend::Settings settings;
        settings.width = width;
        settings.height = height;
        settings.vsync = false;
        auto backend = std::make_unique<DesktopBackend>(settings);
        if (!backend->Open()) {
            backend.reset();
        }
        return backend;
    }
    // Leaves `backend` open until the process ends.
    static void KeepUntilExit(std::unique_ptr<DesktopBackend>& backend) {
        // Still reachable from here, so not a leak; never deleted.
        static std::vector<DesktopBackend*> kept;
        kept.push_back(backend.release());
    }
};

} // namespace engine
