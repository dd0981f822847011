#pragma once
// RaycastResult — one graphic under a screen point. Pointers stay valid until the end of the frame.
#include "engine/core/Vector2.h"

namespace engine {

class Canvas;
class GameObject;
class Graphic;
class GraphicRaycaster;

struct RaycastResult {
    GameObject* gameObject = nullptr;
    const Graphic* graphic = nullptr;
    const Canvas* canvas = nullptr; // the canvas it sorts with
    const GraphicRaycaster* module = nullptr;
    Vector2 screenPosition;
    int sortingLayer = 0; // SortingLayer::Value
    int sortingOrder = 0;
    int depth = 0; // position in the draw order; higher is further in front
};

} // namespace engine
