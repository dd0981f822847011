#pragma once
// SdlClipboard — the desktop's clipboard through SDL (X11, Wayland). Needs SDL's video
// subsystem; DesktopBackend plugs it in once its window is open.
#include <string>

#include "engine/platform/ClipboardBackend.h"

namespace engine {

class SdlClipboard : public ClipboardBackend {
public:
    bool SetText(const std::string& text) override;
    std::string GetText() override;
};

} // namespace engine
