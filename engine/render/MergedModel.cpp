#include "engine/render/MergedModel.h"

#include <limits>
#include <map>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/render/MeshRenderer.h"

namespace engine {
namespace {

// Merged meshes by their pieces; weak, so a mesh goes once no model uses it.
std::map<std::vector<std::pair<const Mesh*, bool>>, std::weak_ptr<const Mesh>>& Cache() {
    static std::map<std::vector<std::pair<const Mesh*, bool>>, std::weak_ptr<const Mesh>> cache;
    return cache;
}

} // namespace

std::shared_ptr<const Mesh> MergedModel::Merge(const std::vector<Piece>& pieces) {
    std::vector<std::pair<const Mesh*, bool>> key;
    key.reserve(pieces.size());
    for (const Piece& p : pieces) {
        key.emplace_back(p.mesh.get(), p.mirrored);
    }
    auto& cache = Cache();
    if (auto it = cache.find(key); it != cache.end()) {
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
    if (colours) {
        merged->colors.reserve(vertices);
    }
    merged->parts.reserve(vertices);
    merged->indices.reserve(indices);
    for (std::size_t part = 0; part < pieces.size(); ++part) {
        const Mesh* m = pieces[part].mesh.get();
        if (m == nullptr) {
            continue;
        }
        const auto base = static_cast<std::uint32_t>(merged->positions.size());
        for (std::size_t i = 0; i < m->positions.size(); ++i) {
            merged->positions.push_back(m->positions[i]);
            merged->normals.push_back(i < m->normals.size() ? m->normals[i] : Vector3::Up());
            merged->uvs.push_back(i < m->uvs.size() ? m->uvs[i] : Vector2());
            if (colours) {
                merged->colors.push_back(m->colors.size() == m->positions.size() ? m->colors[i]
                                                                                 : Color::White());
            }
            merged->parts.push_back(static_cast<std::uint16_t>(part));
        }
        for (std::size_t i = 0; i + 2 < m->indices.size(); i += 3) {
            const std::uint32_t a = m->indices[i], b = m->indices[i + 1], c = m->indices[i + 2];
            if (pieces[part].mirrored) {
                merged->indices.insert(merged->indices.end(), {base + a, base + c, base + b});
            } else {
                merged->indices.insert(merged->indices.end(), {base + a, base + b, base + c});
            }
        }
    }
    merged->name = "merged";
    cache[key] = merged;
    return merged;
}

MergedModel* MergedModel::Attach(GameObject& root, const std::vector<MeshRenderer*>& renderers,
                                 const std::vector<bool>& mirrored) {
    if (renderers.empty() || renderers.size() > std::numeric_limits<std::uint16_t>::max()) {
        return nullptr;
    }
    std::vector<Piece> pieces;
    pieces.reserve(renderers.size());
    for (std::size_t i = 0; i < renderers.size(); ++i) {
        pieces.push_back({renderers[i]->mesh, i < mirrored.size() && mirrored[i]});
    }
    auto* model = root.AddComponent<MergedModel>();
    model->mesh = Merge(pieces);
    std::uint32_t first = 0;
    for (std::size_t i = 0; i < renderers.size(); ++i) {
        Part part;
        part.renderer = renderers[i];
        part.source = pieces[i].mesh;
        part.firstIndex = first;
        part.indexCount =
            pieces[i].mesh ? static_cast<std::uint32_t>(pieces[i].mesh->indices.size() / 3 * 3) : 0;
        part.mirrored = pieces[i].mirrored;
        first += part.indexCount;
        model->parts.push_back(part);
        renderers[i]->mergedModel = model;
        renderers[i]->mergedPart = static_cast<int>(i);
    }
    return model;
}

bool MergedModel::DrawsPart(const MeshRenderer& renderer) {
    const MergedModel* model = renderer.mergedModel.Get();
    if (model == nullptr || renderer.mergedPart < 0 ||
        static_cast<std::size_t>(renderer.mergedPart) >= model->parts.size() ||
        !model->isActiveAndEnabled()) {
        return false;
    }
    const Part& part = model->parts[static_cast<std::size_t>(renderer.mergedPart)];
    return part.renderer == &renderer && part.source == renderer.mesh;
}

void MergedModel::ClearCache() {
    Cache().clear();
}

} // namespace engine
