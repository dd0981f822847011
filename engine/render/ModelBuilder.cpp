/*
 * Turns model descriptions into trees of game objects. Loading fetches a description by path,
 * parsed once and then served from a map; a path that yields none gets a one-sphere description
 * that goes through the same build step. Building walks the parts in order, hangs each from a
 * parent built earlier, and gathers the renderers that have meshes for the merged model at the
 * end. Parents must therefore come before their children in the list, an order the parser
 * enforces.
 */
#include "engine/render/ModelBuilder.h"

#include <map>
#include <memory>
#include <optional>

#include "engine/core/Log.h"
#include "engine/core/Quaternion.h"
#include "engine/render/MergedModel.h"
#include "engine/render/MeshCache.h"
#include "engine/render/MeshRenderer.h"
#include "engine/resources/Resources.h"

namespace engine {
namespace {

// Path → parsed description; nothing for a path that failed (so the error is logged once per load).
std::map<std::string, std::optional<ModelDescription>>& Cache() {
    static std::map<std::string, std::optional<ModelDescription>> cache;
    return cache;
}

std::string LastPart(const std::string& path) {
    auto slash = path.find_last_of('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

} // namespace

GameObject* ModelBuilder::Build(const ModelDescription& model, Transform* parent) {
    GameObject* root = GameObject::Create(model.name, parent);
    std::map<std::string, GameObject*> built;
    // Whether each part is mirrored relative to the root (its scales' signs multiplied down).
    std::map<std::string, bool> flipped;
    std::vector<MeshRenderer*> renderers;
    std::vector<bool> mirrored;
    std::shared_ptr<Material> shadow;
    if (model.shadowHeight) {
        shadow = std::make_shared<Material>(ShaderKind::PlanarShadow);
        shadow->shadowColor = model.shadowColor;
        shadow->SetFloat("planeHeight", *model.shadowHeight);
    }
    for (const ModelPart& part : model.parts) {
        Transform* under = &root->transform();
        // An odd number of negative axes mirrors the part: (-1, 1, 1) gives a product of -1, while
        // (-1, -1, 1) is only a turn.
        bool flip = part.scale.x * part.scale.y * part.scale.z < 0.0f;
        if (auto it = built.find(part.parent); !part.parent.empty() && it != built.end()) {
            under = &it->second->transform();
            // Two mirrorings cancel: a mirrored part under a mirrored parent gives true != true,
            // so it is not flipped relative to the root.
            flip = flip != flipped[part.parent];
        }
        flipped[part.name] = flip;
        GameObject* go = GameObject::Create(part.name, under);
        go->SetLayer(root->layer());
        go->transform().SetLocalPosition(part.position);
        go->transform().SetLocalRotation(Quaternion::Euler(part.rotation));
        go->transform().SetLocalScale(part.scale);
        built[part.name] = go;
        // An "Empty" part is already in `built` by now, so it can serve as a parent without
        // drawing anything.
        if (part.primitive == "Empty") {
            continue;
        }
        auto* renderer = go->AddComponent<MeshRenderer>();
        renderer->mesh = MeshCache::Get(part.primitive);
        auto material = std::make_shared<Material>(part.shader, part.color);
        material->name = model.name + "/" + part.name;
        material->texture = part.texture;
        if (part.color.a < 1.0f) {
            material->renderQueue = Material::QueueTransparent;
        }
        std::vector<std::shared_ptr<Material>> materials{material};
        if (shadow && part.castsShadow) {
            materials.push_back(shadow);
        }
        renderer->castsShadow = part.castsShadow;
        renderer->SetSharedMaterials(std::move(materials));
        if (renderer->mesh) {
            // The two lists run in parallel: mirrored[i] belongs to renderers[i], so both must
            // grow together.
            renderers.push_back(renderer);
            mirrored.push_back(flip);
        }
    }
    MergedModel::Attach(*root, renderers, mirrored);
    return root;
}

const ModelDescription* ModelBuilder::Describe(const std::string& path) {
    auto& cache = Cache();
    if (auto it = cache.find(path); it != cache.end()) {
        return it->second ? &*it->second : nullptr;
    }
    std::optional<ModelDescription> model;
    if (auto text = Resources::LoadText(path)) {
        auto parsed = ModelDescription::Parse(*text, LastPart(path));
        for (const std::string& e : parsed.errors) {
            Log::Error("ModelBuilder: " + path + ": " + e);
        }
        model = std::move(parsed.model);
    } else {
        Log::Error("ModelBuilder: no model file for '" + path + "'");
    }
    // A failed path is stored as well, as an empty optional.
    auto& slot = cache[path] = std::move(model);
    // Map entries do not move when others are added, so this pointer stays good until ClearCache.
    return slot ? &*slot : nullptr;
}

GameObject* ModelBuilder::Load(const std::string& path, Transform* parent) {
    if (const ModelDescription* model = Describe(path)) {
        return Build(*model, parent);
    }
    Log::Error("ModelBuilder: '" + path + "' is drawn as a grey sphere");
    return Build(Fallback(LastPart(path)), parent);
}

ModelDescription ModelBuilder::Fallback(const std::string& name) {
    ModelDescription model;
    model.name = name;
    ModelPart body;
    body.name = "Body";
    body.primitive = "Sphere";
    // The sphere is 1 across, so a centre at 0.5 rests it on y = 0.
    body.position = {0.0f, 0.5f, 0.0f};
    body.shader = ShaderKind::Grey;
    body.color = Color::Gray();
    model.parts.push_back(body);
    return model;
}

void ModelBuilder::ClearCache() {
    Cache().clear();
}

} // namespace engine
