#pragma once
// PointerEventData — what a pointer handler is told about the primary pointer.
#include "engine/core/Vector2.h"

namespace engine {

class GameObject;

struct PointerEventData {
    Vector2 position;                   // pixels, origin bottom-left
    Vector2 delta;                      // since the previous event of this press
    Vector2 pressPosition;              // where the press began
    GameObject* pressRaycast = nullptr; // front-most graphic's object at the press
    bool dragging = false;
};

} // namespace engine
