#pragma once
// PenDecorMeshes — the procedural look of the pen, each piece one mesh with its colours in the
// vertices: the ground (mown lawn with a winding path inside the pen, longer grass outside), and
// the props (a picket fence around the pen with a gate, bushes, flowers, stones, grass tufts and
// a pond) laid out around the walkable rectangle. Everything comes from a fixed seed, so a pen of
// the same size always looks the same and the game's own random draws are never touched.
#include "engine/core/Vector2.h"
#include "engine/render/Mesh.h"

namespace game {

class PenDecorMeshes {
public:
    PenDecorMeshes() = delete;

    // The walkable rectangle in world x (min.x..max.x) and world z (min.y..max.y).
    struct Area {
        engine::Vector2 min;
        engine::Vector2 max;
        bool operator==(const Area&) const = default;
    };

    // Gap between the walkable rectangle and the fence, world units: a pet at the edge keeps its
    // body inside.
    static constexpr float kFenceMargin = 1.6f;
    static constexpr float kFenceHeight = 1.1f;
    // The ground reaches this far around the pen centre, so the widest zoom sees no edge.
    static constexpr float kGroundReach = 170.0f;

    // Ground of the pen: one grid, fine where the camera can look, coarse beyond.
    static engine::Mesh Ground(const Area& area);
    // The props around the walkable rectangle: what stands tall enough to cast a shadow (fence,
    // bushes, stones, pond), and the small things that need none (flowers, tufts; tufts also
    // inside the pen, low enough never to hide a pet).
    struct PropMeshes {
        engine::Mesh standing;
        engine::Mesh small;
    };
    static PropMeshes Props(const Area& area);

    // The fence's rounded rectangle: the area grown by the margin, corner radius in units.
    static Area FenceLine(const Area& area);
    static float CornerRadius(const Area& fence);
    // Signed distance of (x, z) to the fence line: negative inside the pen.
    static float FenceDistance(const Area& area, float x, float z);
    // World x of the path's middle line at depth z.
    static float PathCentre(const Area& area, float z);
    // How much the path is trodden at (x, z): 0 on grass, up to 1 in its middle. The ground's
    // colour there is that share of the way to earth (three quarters at most).
    static float PathShare(const Area& area, float x, float z);
};

} // namespace game
