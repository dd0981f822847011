#pragma once
// MeshCache — meshes shared by name, so a hundred spheres use one mesh (and one GPU buffer).
// The built-in primitives are made on first request: "Sphere", "Box", "Capsule", "Cylinder",
// "Cone", "Plane", "Quad", "Torus", "Star".
#include <memory>
#include <string>

#include "engine/render/Mesh.h"

namespace engine {

class MeshCache {
public:
    // The mesh of that name, or nullptr when it is neither added nor a built-in primitive.
    static std::shared_ptr<const Mesh> Get(const std::string& name);
    static bool IsPrimitive(const std::string& name);
    // The primitive `mesh` is, when this cache made it; empty for any other mesh (one added
    // under a primitive's name included).
    static std::string PrimitiveOf(const Mesh* mesh);
    // Adds or replaces a named mesh.
    static void Add(const std::string& name, Mesh mesh);
    static void Clear();
};

} // namespace engine
