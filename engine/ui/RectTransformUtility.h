#pragma once
// RectTransformUtility — conversions between screen points and interface rectangles. Canvas world
// space is screen pixels for every render mode, so no camera is needed: a screen point (x, y)
// is the world point (x, y, z) on the rectangle's plane.
#include "engine/core/Vector2.h"
#include "engine/core/Vector3.h"

namespace engine {

class RectTransform;

class RectTransformUtility {
public:
    // World point under a screen point on the rectangle's plane; false when the rectangle is
    // turned edge-on (or collapsed) so that no such point exists.
    static bool ScreenPointToWorldPointInRectangle(const RectTransform& rect, Vector2 screenPoint,
                                                   Vector3& world);
    // The same point in the rectangle's local units (relative to its pivot).
    static bool ScreenPointToLocalPointInRectangle(const RectTransform& rect, Vector2 screenPoint,
                                                   Vector2& local);
    // Whether the screen point lies on the rectangle (rotation and scale included).
    static bool RectangleContainsScreenPoint(const RectTransform& rect, Vector2 screenPoint);
    // Screen pixels of a world point in canvas space.
    static Vector2 WorldToScreenPoint(Vector3 world) { return {world.x, world.y}; }
};

} // namespace engine
