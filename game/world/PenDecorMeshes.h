#pragma once
// PenDecorMeshes — the procedural look of the pen, each piece one mesh with its colours in the
// vertices: the ground (mown lawn with a winding path inside the pen, longer grass outside), and
// the props (a picket fence around the pen with a gate, bushes, flowers, stones, grass tufts and
// a pond) laid out around the walkable rectangle. Everything comes from a fixed seed, so a pen of
// the same size always looks the same and the game's own random draws are never touched.
#include <vector>

#include "engine/core/Color.h"
#include "engine/core/Matrix4x4.h"
#include "engine/core/Vector2.h"
#include "engine/core/Vector3.h"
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

    // How finely the pen is built: props and the ground's picture for the pixels a world unit
    // spans on screen. Below kFinePixels a unit, round props take even low builds (a bush lump is
    // some twenty pixels across) and a texel spans kTexel units; from there on, lathe builds and
    // kFineTexel (about eight pixels a texel either way). Larger pens take larger texels.
    static constexpr float kFinePixels = 32.0f;
    static constexpr float kTexel = 0.25f;
    static constexpr float kFineTexel = 0.15f;
    static constexpr int kMostTexels = 1024;

    // A prop that casts a shadow, as the shape it was built from: a sphere 1 across or a unit
    // box under `toLocal`'s inverse. `centre` and `reach` bound it.
    struct Caster {
        engine::Matrix4x4 toLocal;
        engine::Vector3 centre;
        float reach = 0.0f;
        bool box = false;
    };
    // The props around the walkable rectangle: what stands tall enough to cast a shadow (fence,
    // bushes, stones, pond) with the shapes of the casters, and the small things that need none
    // (flowers, tufts; tufts also inside the pen, low enough never to hide a pet).
    // A small prop painted into the ground's picture instead of built (grass tufts below
    // kFinePixels, a few pixels across): a soft disc where the prop shows on screen.
    struct Mark {
        engine::Vector2 at;
        float radius = 0.0f;
        engine::Color colour;
    };
    // The camera's pitch the marks are placed for: a point h up shows where the ground h / tan
    // of it farther back does.
    static constexpr float kViewPitch = 42.0f;
    // A pond's middle (world x, z) and half sizes: where its water may move.
    struct Pond {
        engine::Vector2 at;
        engine::Vector2 radii;
    };
    struct PropMeshes {
        engine::Mesh standing;
        engine::Mesh small;
        std::vector<Caster> casters;
        std::vector<Mark> marks;
        std::vector<Pond> ponds;
    };
    // `viewHalfWidth`: how far the view reaches to either side of the pen's middle (world x). A
    // view wider than the pen's surroundings (a landscape window) gets its side lawns dressed
    // too, with trees, bushes, flower beds and stones out to its edges; a phone's view, none.
    static PropMeshes Props(const Area& area, bool fine = false, float viewHalfWidth = 0.0f);
    // Where the side lawns begin, beyond the fence: the surroundings every view has end here.
    static constexpr float kSideLawnFrom = 7.5f;
    // The side lawns reach this far beyond the view's edge (a tree's crown may lean in).
    static constexpr float kSideLawnOverreach = 2.0f;

    // The ground's picture: the lawn and the path, and the casters' shadows along the light
    // (`lightDirection`, where it travels) in `shadow` (its alpha is the shadow's strength), one
    // texel every `texel` units over `min`..`max` (world x, z). Rows run from min.y up.
    struct GroundLook {
        engine::Vector2 min;
        engine::Vector2 max;
        int width = 0;
        int height = 0;
        float texel = kTexel;
        std::vector<engine::Color> colours; // width × height, row by row
        std::vector<float> pathShare;       // PathShare at each texel's centre
        engine::Color At(engine::Vector2 world) const;
        float ShareAt(engine::Vector2 world) const;
    };
    static GroundLook BakeGround(const Area& area, const std::vector<Caster>& casters,
                                 engine::Vector3 lightDirection, engine::Color shadow, bool fine = false,
                                 const std::vector<Mark>& marks = {});
    // The ground's texels hold colours over this (its vertices carry it back): the path's texels
    // undo the lawn's tint and may pass 1.
    static constexpr float kTexelRange = 2.0f;
    // Ground of the pen: the picture's rectangle as one quad, kTexelRange bright, with texture coordinates
    // across it, and a few coarse quads beyond it out to the reach (the picture's edge stretched).
    static engine::Mesh Ground(const GroundLook& look);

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
