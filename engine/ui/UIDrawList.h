#pragma once
// UIDrawList — what the interface looks like this frame, for a renderer: every visible graphic in
// draw order (back to front). Graphics whose combined alpha is 0 or that lie wholly outside their
// mask are left out. MeshRenderers below a rectangle of a canvas come as Model items in the same
// order (after the graphics of their own object, before those of their children); the world
// cameras leave them to the interface.
#include <vector>

#include "engine/ui/UIDrawItem.h"
#include "engine/ui/UITree.h"

namespace engine {

class GameObject;

class UIDrawList {
public:
    // This frame's items, with the afterimages of closed windows (UIAfterimage) drawn over.
    static std::vector<UIDrawItem> Collect();
    // What `root` (just deactivated, its parent active) would draw if it were still shown.
    static std::vector<UIDrawItem> CollectAsShown(const GameObject& root);
    // Whether a MeshRenderer on `object` is drawn by the interface rather than the world cameras:
    // some ancestor carries a RectTransform at or below a Canvas.
    static bool IsInterfaceModel(const GameObject& object);
    // The same, given the objects that hold canvases (World::ObjectsHolding<Canvas>), for a
    // caller that asks of many objects.
    static bool IsInterfaceModel(const GameObject& object, const std::vector<GameObject*>& canvases);

private:
    static std::vector<UIDrawItem> Items(const std::vector<UITree::Entry>& entries);
};

} // namespace engine
