/*
 * Keeps one static map from name to shared mesh and fills it on demand. A lookup that misses goes
 * on to a table of makers, and the mesh made there is stored for later callers. Entries remember
 * which way they came in, so a bare mesh pointer can be traced back to a primitive.
 */
#include "engine/render/MeshCache.h"

#include <functional>
#include <map>

namespace engine {
namespace {

struct Entry {
    std::shared_ptr<const Mesh> mesh;
    bool primitive = false; // made by the built-in maker, not added under that name
};

std::map<std::string, Entry>& Cache() {
    static std::map<std::string, Entry> cache;
    return cache;
}

const std::map<std::string, std::function<Mesh()>>& Primitives() {
    static const std::map<std::string, std::function<Mesh()>> makers = {
        {"Sphere", [] { return Mesh::Sphere(); }},   {"Box", [] { return Mesh::Box(); }},
        {"Capsule", [] { return Mesh::Capsule(); }}, {"Cylinder", [] { return Mesh::Cylinder(); }},
        {"Cone", [] { return Mesh::Cone(); }},       {"Plane", [] { return Mesh::Plane(); }},
        {"Quad", [] { return Mesh::Quad(); }},       {"Torus", [] { return Mesh::Torus(); }},
        {"Star", [] { return Mesh::Star(); }},
    };
    return makers;
}

} // namespace

std::shared_ptr<const Mesh> MeshCache::Get(const std::string& name) {
    auto& cache = Cache();
    if (auto it = cache.find(name); it != cache.end()) {
        return it->second.mesh;
    }
    auto maker = Primitives().find(name);
    if (maker == Primitives().end()) {
        return nullptr;
    }
    auto mesh = std::make_shared<const Mesh>(maker->second());
    cache.emplace(name, Entry{mesh, true});
    return mesh;
}

std::string MeshCache::PrimitiveOf(const Mesh* mesh) {
    if (mesh == nullptr) {
        return {};
    }
    const auto& cache = Cache();
    auto it = cache.find(mesh->name);
    // The pointer must match too: after Add or Clear, an older mesh may still carry the name but
    // is no longer the cached one.
    return it != cache.end() && it->second.primitive && it->second.mesh.get() == mesh ? mesh->name
                                                                                      : std::string();
}

bool MeshCache::IsPrimitive(const std::string& name) {
    return Primitives().count(name) != 0;
}

void MeshCache::Add(const std::string& name, Mesh mesh) {
    mesh.name = name;
    // Holders of a replaced mesh keep it alive through their own pointers; later Get calls see the
    // new one.
    Cache()[name] = Entry{std::make_shared<const Mesh>(std::move(mesh)), false};
}

void MeshCache::Clear() {
    Cache().clear();
}

} // namespace engine
