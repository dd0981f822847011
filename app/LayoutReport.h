#pragma once
// LayoutReport — the boxes of the frame on screen, as JSON, for the layout test: every text with
// the rectangle it has and what its laid-out lines need, every control a tap can reach (not
// covered by a dim or another control), the pets' centres on screen and the pen area the
// interface leaves free, the main screen's popups open (by their registered names), and what the
// interface pass of that frame cost (draw calls, triangles, state changes). Screen pixels, origin
// bottom-left.
#include <string>

namespace engine {
class UiRenderer;
}

namespace app {

class LayoutReport {
public:
    // The report of the world as it stands (after a frame was drawn); ui measures the texts.
    static std::string Json(engine::UiRenderer& ui, int width, int height, const std::string& screen);
    static bool Write(const std::string& path, const std::string& json);
};

} // namespace app
