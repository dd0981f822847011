#pragma once
// BrowserImagePicker — the page's file input (<input type=file accept="image/*">) for
// ImagePicker. Browsers open it only shortly after a tap, which is where the game asks. The
// chosen file is read by the browser; Poll hands its bytes over once they are in and checks they
// decode as a PNG or JPEG. Closing the chooser without a choice answers Canceled (the input's
// cancel event, or the page getting its focus back with no file where that event is missing).
#include <optional>

#include "engine/platform/ImagePickerBackend.h"

namespace engine {

class BrowserImagePicker : public ImagePickerBackend {
public:
    ~BrowserImagePicker() override;
    void Open() override;
    std::optional<ImagePick> Poll() override;
    void Abandon() override;

private:
    bool m_open = false;
};

} // namespace engine
