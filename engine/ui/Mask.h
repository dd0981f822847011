#pragma once
// Mask — clips what lies below it to its rectangle, like RectMask2D (rectangular clipping only;
// the mask graphic's shape is not used). With showMaskGraphic off, the graphic on the mask's own
// object is not drawn but still catches the pointer.
#include "engine/core/Component.h"

namespace engine {

class Mask : public Component {
public:
    bool showMaskGraphic() const { return m_showMaskGraphic; }
    void SetShowMaskGraphic(bool on) { m_showMaskGraphic = on; }

private:
    bool m_showMaskGraphic = true;
};

} // namespace engine
