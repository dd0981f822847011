#pragma once
// MergedModel — the parts of a built model in one mesh, so a renderer can draw the whole model
// at once. Each vertex keeps its part index; the parts stay their own objects and renderers (the
// animator moves them, looks recolour them) and a renderer reads their matrices and materials
// every frame. Merged meshes are shared by every model with the same parts in the same order.
//
// A model small on screen is drawn from a coarser merge: level k holds, for each round part,
// the coarsest MeshDetail build that strays less than kMaxErrorPixels from its surface when the
// model's root spans LevelScale(k) pixels a unit. Levels are merged on first use; a shadow's
// levels have even spheres among their builds.
//
// Parts that cast no shadow have their triangles after all the others, so a shadow pass draws
// one unbroken run of the casters.
#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/render/Mesh.h"

namespace engine {

class MeshRenderer;

class MergedModel : public Component {
public:
    struct Part {
        Ref<MeshRenderer> renderer;
        std::shared_ptr<const Mesh> source; // the part's own mesh, as merged
        std::uint32_t firstIndex = 0;       // its triangles in the merged mesh
        std::uint32_t indexCount = 0;
        // Mirrored within the model (an odd number of negative scales down to it): its
        // triangles are stored with the winding turned, so they face out again once placed.
        bool mirrored = false;
        // Whether it was merged as a shadow caster (its triangles among the casters').
        bool castsShadow = true;
        // Largest scale from the model's root down to the part as built (0: drawn in full always).
        float size = 0.0f;
    };
    struct Piece {
        std::shared_ptr<const Mesh> mesh;
        bool mirrored = false;
        bool castsShadow = true;
    };
    // A merge of pieces: the mesh, and where each part's triangles lie in its indices.
    struct Layout {
        struct Range {
            std::uint32_t firstIndex = 0, indexCount = 0;
        };
        std::shared_ptr<const Mesh> mesh;
        std::vector<Range> ranges;
        // Every shadow caster's mesh is closed (Mesh::closed), so its shadow may be drawn from
        // the faces turned one way.
        bool castersClosed = false;
    };

    static constexpr int kLevels = 26;
    static constexpr float kMaxErrorPixels = 0.5f;

    std::shared_ptr<const Mesh> mesh; // level 0: every part as built
    std::vector<Part> parts;
    // Whether the model's planar shadow is drawn (a game may draw a cheaper one of its own).
    bool castsShadow = true;

    // Pixels per unit of the model's root that level `level` is made for (1 and up).
    static float LevelScale(int level);
    // The coarsest level still true to the model at `pixelsPerUnit` (0 when it is large).
    static int LevelFor(float pixelsPerUnit);
    // The parts at a level (0: as built), merged on first use and shared by models of the same
    // parts. Levels outside 0..kLevels-1 give level 0.
    const Layout& AtLevel(int level) const;
    // A level for a flat shadow (0: AtLevel(0)), where the parts' builds need not line up: even
    // spheres wherever they take fewer triangles.
    const Layout& ShadowAtLevel(int level) const;

    // Merges the pieces: vertices in order (part i is pieces[i]), the triangles of shadow
    // casters first. The same pieces give the same layout.
    static std::shared_ptr<const Layout> Merge(const std::vector<Piece>& pieces);
    // Makes `renderers` the parts of a MergedModel on `root`, each renderer knowing its part.
    static MergedModel* Attach(GameObject& root, const std::vector<MeshRenderer*>& renderers,
                               const std::vector<bool>& mirrored);
    // Whether `renderer` is drawn by its merged model (still one of its parts, mesh unchanged).
    static bool DrawsPart(const MeshRenderer& renderer);
    static void ClearCache();

private:
    using Levels = std::array<std::shared_ptr<const Layout>, kLevels>;
    mutable Levels m_levels;
    mutable Levels m_shadowLevels;

    // A level from `levels`, merged on first use (0 and out of range: as built).
    const Layout& LevelOf(Levels& levels, int level, bool shadow) const;
    std::shared_ptr<const Layout> MergeAtLevel(int level, bool shadow) const;
};

} // namespace engine
