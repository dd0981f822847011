#pragma once
// ModelBuilder — turns a ModelDescription into a tree of game objects: a root named after the
// model, one child per part (named as the part, so "Head" or "Tail" can be animated), each with
// a MeshRenderer; the root gets a MergedModel so a renderer draws them all at once. Load reads
// packaged descriptions ("Models/Cat"); a missing or broken one logs an error naming the path
// and gives a grey sphere instead, so the game goes on.
#include <string>

#include "engine/core/GameObject.h"
#include "engine/render/ModelDescription.h"

namespace engine {

class ModelBuilder {
public:
    static GameObject* Build(const ModelDescription& model, Transform* parent = nullptr);
    // Parsed descriptions are kept by path, so each file is read once.
    static GameObject* Load(const std::string& path, Transform* parent = nullptr);
    // The description of a path (parsed, cached), or nothing after logging why.
    static const ModelDescription* Describe(const std::string& path);
    // What Load builds for a model that cannot be read: one grey "Body" sphere.
    static ModelDescription Fallback(const std::string& name);
    static void ClearCache();
};

} // namespace engine
