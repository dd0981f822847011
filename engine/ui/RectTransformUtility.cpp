/*
 * Maps a screen point onto a rectangle's plane, then into its local units, then tests it against
 * the local rectangle. Each step builds on the one before, so a rectangle without a usable plane
 * fails all three.
 */
#include "engine/ui/RectTransformUtility.h"

#include <cmath>

#include "engine/core/Transform.h"
#include "engine/ui/RectTransform.h"

namespace engine {

bool RectTransformUtility::ScreenPointToWorldPointInRectangle(const RectTransform& rect, Vector2 screenPoint,
                                                              Vector3& world) {
    const auto c = rect.GetWorldCorners();
    // Plane through the corners; the view ray runs along z.
    const Vector3 n = Vector3::Cross(c[1] - c[0], c[3] - c[0]);
    // n.z is the signed area the rectangle covers on screen: 100 by 50 unrotated gives -5000. Near
    // zero, the division below would blow up.
    if (std::fabs(n.z) < 1e-9f) {
        return false;
    }
    const float z = c[0].z - (n.x * (screenPoint.x - c[0].x) + n.y * (screenPoint.y - c[0].y)) / n.z;
    world = {screenPoint.x, screenPoint.y, z};
    return true;
}

bool RectTransformUtility::ScreenPointToLocalPointInRectangle(const RectTransform& rect, Vector2 screenPoint,
                                                              Vector2& local) {
    Vector3 world;
    if (!ScreenPointToWorldPointInRectangle(rect, screenPoint, world)) {
        return false;
    }
    const Vector3 p = rect.transform().InverseTransformPoint(world);
    local = {p.x, p.y};
    return true;
}

bool RectTransformUtility::RectangleContainsScreenPoint(const RectTransform& rect, Vector2 screenPoint) {
    Vector2 local;
    // The conversion has already undone rotation and scale, so a plain local test suffices.
    return ScreenPointToLocalPointInRectangle(rect, screenPoint, local) && rect.rect().Contains(local);
}

} // namespace engine
