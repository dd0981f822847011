#pragma once
// MergedModel — the parts of a built model in one mesh, so a renderer can draw the whole model
// at once. Each vertex keeps its part index; the parts stay their own objects and renderers (the
// animator moves them, looks recolour them) and a renderer reads their matrices and materials
// every frame. Merged meshes are shared by every model with the same parts in the same order.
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
    };
    struct Piece {
        std::shared_ptr<const Mesh> mesh;
        bool mirrored = false;
    };

    std::shared_ptr<const Mesh> mesh;
    std::vector<Part> parts;

    // Merges the pieces in order (part i is pieces[i]); the same pieces give the same mesh.
    static std::shared_ptr<const Mesh> Merge(const std::vector<Piece>& pieces);
    // Makes `renderers` the parts of a MergedModel on `root`, each renderer knowing its part.
    static MergedModel* Attach(GameObject& root, const std::vector<MeshRenderer*>& renderers,
                               const std::vector<bool>& mirrored);
    // Whether `renderer` is drawn by its merged model (still one of its parts, mesh unchanged).
    static bool DrawsPart(const MeshRenderer& renderer);
    static void ClearCache();
};

} // namespace engine
