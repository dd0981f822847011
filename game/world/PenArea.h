#pragma once
// PenArea — a rectangle of the pen's ground: x and z ranges in world units. Empty when a range
// is reversed.
#include <algorithm>

namespace game {

struct PenArea {
    float minX = 0.0f;
    float maxX = 0.0f;
    float minZ = 0.0f;
    float maxZ = 0.0f;

    bool IsEmpty() const { return maxX < minX || maxZ < minZ; }
    bool Contains(float x, float z) const { return x >= minX && x <= maxX && z >= minZ && z <= maxZ; }
    PenArea Intersect(const PenArea& o) const {
        return {std::max(minX, o.minX), std::min(maxX, o.maxX), std::max(minZ, o.minZ),
                std::min(maxZ, o.maxZ)};
    }
};

} // namespace game
