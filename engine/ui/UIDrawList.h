#pragma once
// UIDrawList — what the interface looks like this frame, for a renderer: every visible graphic in
// draw order (back to front). Graphics whose combined alpha is 0 or that lie wholly outside their
// mask are left out. MeshRenderers below a rectangle of a canvas come as Model items in the same
// order (after the graphics of their own object, before those of their children); the world
// cameras leave them to the interface.
#include <vector>

#include "engine/ui/UIDrawItem.h"

namespace engine {

class GameObject;

class UIDrawList {
public:
    static std::vector<UIDrawItem> Collect();
    // Whether a MeshRenderer on `object` is drawn by the interface rather than the world cameras:
    // some ancestor carries a RectTransform at or below a Canvas.
    static bool IsInterfaceModel(const GameObject& object);
};

} // namespace engine
