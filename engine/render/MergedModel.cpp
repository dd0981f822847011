/*
 * Joins the meshes of a model's parts into one mesh, and builds coarser merges of it for small
 * sizes on screen. Attach must come first: it merges the parts as built into level 0 and ties each
 * renderer to its part index. AtLevel and ShadowAtLevel then swap round parts for simpler builds
 * and merge again the first time a level is asked for. Every merge goes through Merge, which
 * shares equal results through one static cache of weak pointers, while the level arrays of the
 * models hold the owning ones. No lock is taken around either.
 */
#include "engine/render/MergedModel.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <map>
#include <tuple>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/render/MeshCache.h"
#include "engine/render/MeshDetail.h"
#include "engine/render/MeshRenderer.h"

namespace engine {
namespace {

using Key = std::vector<std::tuple<const Mesh*, bool, bool>>;

// Layouts by their pieces; weak, so a merge goes once no model uses it.
std::map<Key, std::weak_ptr<const MergedModel::Layout>>& Cache() {
    static std::map<Key, std::weak_ptr<const MergedModel::Layout>> cache;
    return cache;
}

// The flag alone is not enough: at least one material must be a PlanarShadow. Attach stores the
// answer, so a later change of materials does not regroup the triangles.
bool CastsShadow(const MeshRenderer& r) {
    if (!r.castsShadow) {
        return false;
    }
    const auto& materials = r.sharedMaterials();
    return std::any_of(materials.begin(), materials.end(), [](const std::shared_ptr<Material>& m) {
        return m && m->shader == ShaderKind::PlanarShadow;
    });
}

} // namespace

std::shared_ptr<const MergedModel::Layout> MergedModel::Merge(const std::vector<Piece>& pieces) {
    Key key;
    key.reserve(pieces.size());
    for (const Piece& p : pieces) {
        key.emplace_back(p.mesh.get(), p.mirrored, p.castsShadow);
    }
    auto& cache = Cache();
    if (auto it = cache.find(key); it != cache.end()) {
        // An entry whose layout has expired falls through to a new merge, which replaces it under
        // the same key at the end.
        if (auto live = it->second.lock()) {
            return live;
        }
    }
    auto merged = std::make_shared<Mesh>();
    std::size_t vertices = 0, indices = 0;
    bool colours = false; // white throughout (every built-in primitive) needs no colours
    for (const Piece& p : pieces) {
        vertices += p.mesh ? p.mesh->VertexCount() : 0;
        indices += p.mesh ? p.mesh->indices.size() : 0;
        colours = colours || (p.mesh && !p.mesh->colors.empty());
    }
    merged->positions.reserve(vertices);
    merged->normals.reserve(vertices);
    merged->uvs.reserve(vertices);
    // One coloured piece is enough to need the array; pieces without matching colours are then
    // filled with white, so the array stays as long as positions.
    if (colours) {
        merged->colors.reserve(vertices);
    }
    merged->parts.reserve(vertices);
    merged->indices.reserve(indices);
    std::vector<std::uint32_t> bases(pieces.size(), 0);
    for (std::size_t part = 0; part < pieces.size(); ++part) {
        const Mesh* m = pieces[part].mesh.get();
        // Recorded for a null mesh too, so bases, ranges and part numbers all keep the index of
        // the piece.
        bases[part] = static_cast<std::uint32_t>(merged->positions.size());
        if (m == nullptr) {
            continue;
        }
        for (std::size_t i = 0; i < m->positions.size(); ++i) {
            merged->positions.push_back(m->positions[i]);
            merged->normals.push_back(i < m->normals.size() ? m->normals[i] : Vector3::Up());
            merged->uvs.push_back(i < m->uvs.size() ? m->uvs[i] : Vector2());
            if (colours) {
                merged->colors.push_back(m->colors.size() == m->positions.size() ? m->colors[i]
                                                                                 : Color::White());
            }
            // The part index has 16 bits, which is why Attach turns away more than 65535
            // renderers.
            merged->parts.push_back(static_cast<std::uint16_t>(part));
        }
    }
    auto layout = std::make_shared<Layout>();
    layout->ranges.resize(pieces.size());
    layout->castersClosed = std::all_of(pieces.begin(), pieces.end(), [](const Piece& p) {
        return !p.castsShadow || p.mesh == nullptr || p.mesh->closed;
    });
    // Casters go in on the first pass, the rest on the second, while ranges stay indexed by piece.
    // With caster A of 12 indices, non-caster B of 6 and caster C of 3, A starts at 0, C at 12 and
    // B at 15, so the casters fill 0 to 14 unbroken.
    for (const bool casters : {true, false}) {
        for (std::size_t part = 0; part < pieces.size(); ++part) {
            const Mesh* m = pieces[part].mesh.get();
            if (m == nullptr || pieces[part].castsShadow != casters) {
                continue;
            }
            const std::uint32_t base = bases[part];
            layout->ranges[part].firstIndex = static_cast<std::uint32_t>(merged->indices.size());
            // The bound drops one or two leftover indices that make no whole triangle.
            for (std::size_t i = 0; i + 2 < m->indices.size(); i += 3) {
                const std::uint32_t a = m->indices[i], b = m->indices[i + 1], c = m->indices[i + 2];
                if (pieces[part].mirrored) {
                    // Swapping the last two corners turns the winding: triangle 0, 1, 2 with base
                    // 10 is stored as 10, 12, 11.
                    merged->indices.insert(merged->indices.end(), {base + a, base + c, base + b});
                } else {
                    merged->indices.insert(merged->indices.end(), {base + a, base + b, base + c});
                }
            }
            layout->ranges[part].indexCount =
                static_cast<std::uint32_t>(merged->indices.size()) - layout->ranges[part].firstIndex;
        }
    }
    merged->name = "merged";
    merged->releaseAfterUpload = true; // only renderers read it: the parts keep their own meshes
    layout->mesh = std::move(merged);
    cache[key] = layout;
    return layout;
}

MergedModel* MergedModel::Attach(GameObject& root, const std::vector<MeshRenderer*>& renderers,
                                 const std::vector<bool>& mirrored) {
    if (renderers.empty() || renderers.size() > std::numeric_limits<std::uint16_t>::max()) {
        return nullptr;
    }
    std::vector<Piece> pieces;
    pieces.reserve(renderers.size());
    for (std::size_t i = 0; i < renderers.size(); ++i) {
        // A mirrored list shorter than the renderers counts as false for the rest.
        pieces.push_back(
            {renderers[i]->mesh, i < mirrored.size() && mirrored[i], CastsShadow(*renderers[i])});
    }
    auto* model = root.AddComponent<MergedModel>();
    model->m_levels[0] = Merge(pieces);
    model->mesh = model->m_levels[0]->mesh;
    const Matrix4x4 toRoot = root.transform().worldToLocalMatrix();
    for (std::size_t i = 0; i < renderers.size(); ++i) {
        Part part;
        part.renderer = renderers[i];
        part.source = pieces[i].mesh;
        part.firstIndex = model->m_levels[0]->ranges[i].firstIndex;
        part.indexCount = model->m_levels[0]->ranges[i].indexCount;
        part.mirrored = pieces[i].mirrored;
        part.castsShadow = pieces[i].castsShadow;
        // Going through world space and back to the root leaves out the root's own scale, which
        // belongs to the pixels per unit given to LevelFor.
        part.size = (toRoot * renderers[i]->transform().localToWorldMatrix()).LargestScale();
        model->parts.push_back(part);
        renderers[i]->mergedModel = model;
        renderers[i]->mergedPart = static_cast<int>(i);
    }
    return model;
}

float MergedModel::LevelScale(int level) {
    // Four levels to each halving of the size on screen, from 256 pixels a unit down to 4: a
    // model is drawn at most a fifth finer than its size needs.
    return 256.0f * std::exp2(-0.25f * static_cast<float>(std::max(level, 1) - 1));
}

int MergedModel::LevelFor(float pixelsPerUnit) {
    if (!(pixelsPerUnit <= LevelScale(1))) {
        return 0; // large, or not a number: as built
    }
    int level = 1;
    // Stops at the last level whose scale still reaches the size asked for. At 100 pixels a unit,
    // level 6 is made for about 107.6 and level 7 for about 90.5, so the result is 6.
    while (level + 1 < kLevels && LevelScale(level + 1) >= pixelsPerUnit) {
        ++level;
    }
    return level;
}

const MergedModel::Layout& MergedModel::AtLevel(int level) const {
    return LevelOf(m_levels, level, false);
}

const MergedModel::Layout& MergedModel::ShadowAtLevel(int level) const {
    return LevelOf(m_shadowLevels, level, true);
}

const MergedModel::Layout& MergedModel::LevelOf(Levels& levels, int level, bool shadow) const {
    // Level 0 is taken from m_levels for shadows as well, and it is dereferenced unchecked, so
    // Attach must have filled it.
    if (level <= 0 || level >= kLevels) {
        return *m_levels[0];
    }
    // The slot owns the layout, so the returned reference holds for as long as the model does,
    // even after ClearCache.
    auto& slot = levels[static_cast<std::size_t>(level)];
    if (!slot) {
        slot = MergeAtLevel(level, shadow);
    }
    return *slot;
}

std::shared_ptr<const MergedModel::Layout> MergedModel::MergeAtLevel(int level, bool shadow) const {
    // Each round part at the build with the fewest triangles that strays less than the allowed
    // error here.
    const float tolerance = kMaxErrorPixels / LevelScale(level);
    std::vector<Piece> pieces;
    pieces.reserve(parts.size());
    for (const Part& p : parts) {
        Piece piece{p.source, p.mirrored, p.castsShadow};
        const std::string primitive = MeshCache::PrimitiveOf(p.source.get());
        if (!primitive.empty() && MeshDetail::HasLevels(primitive) && p.size > 0.0f) {
            // The tolerance is in root units, and dividing by the part's scale brings it into the
            // part's own. Level 5 is made for 128 pixels a unit, so half a pixel is about 0.0039,
            // and a part scaled by 2 may stray about 0.002. With no fitting build the part keeps
            // its source mesh.
            if (auto fitting = MeshDetail::Fitting(primitive, tolerance / p.size, shadow)) {
                piece.mesh = std::move(fitting);
            }
        }
        pieces.push_back(std::move(piece));
    }
    // If no part was swapped, the key equals that of level 0 and the cached layout is shared
    // instead of built twice.
    return Merge(pieces);
}

bool MergedModel::DrawsPart(const MeshRenderer& renderer) {
    const MergedModel* model = renderer.mergedModel.Get();
    if (model == nullptr || renderer.mergedPart < 0 ||
        static_cast<std::size_t>(renderer.mergedPart) >= model->parts.size() ||
        !model->isActiveAndEnabled()) {
        return false;
    }
    const Part& part = model->parts[static_cast<std::size_t>(renderer.mergedPart)];
    // The link must hold both ways, and the mesh must still be the one merged; after a mesh change
    // the merged triangles no longer match the renderer.
    return part.renderer == &renderer && part.source == renderer.mesh;
}

void MergedModel::ClearCache() {
    // Models keep the layouts they own, but later merges of the same pieces are built anew and not
    // shared with them.
    Cache().clear();
}

} // namespace engine
