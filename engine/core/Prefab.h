#pragma once
// Prefab — a template for objects: a name and a builder that adds components and children.
// Instantiate builds a copy named "<name>(Clone)"; Awake/OnEnable run once the builder is done,
// so the builder sets fields the way a stored template would have them.
#include <functional>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Quaternion.h"
#include "engine/core/Vector3.h"

namespace engine {

class Prefab {
public:
    using Builder = std::function<void(GameObject&)>;

    Prefab() = default;
    Prefab(std::string name, Builder builder) : m_name(std::move(name)), m_builder(std::move(builder)) {}

    const std::string& name() const { return m_name; }
    bool IsValid() const { return static_cast<bool>(m_builder); }

    GameObject* Instantiate(Transform* parent = nullptr) const;
    GameObject* Instantiate(Vector3 position, Quaternion rotation, Transform* parent = nullptr) const;

    // Named templates, found by resource-like paths ("Models/Cat").
    static void Register(const std::string& path, Prefab prefab);
    static const Prefab* Find(const std::string& path);
    // Forgets every named template (a fresh world registers its own).
    static void UnregisterAll();

private:
    std::string m_name;
    Builder m_builder;
};

} // namespace engine
