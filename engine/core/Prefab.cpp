/*
 * Builds objects from templates and keeps named templates in one process-wide map, where Find
 * looks up what Register stored. A template without a builder yields nullptr instead of an object.
 */
#include "engine/core/Prefab.h"

#include <map>

#include "engine/core/World.h"

namespace engine {
namespace {

std::map<std::string, Prefab>& Registry() {
    static std::map<std::string, Prefab> registry;
    return registry;
}

} // namespace

GameObject* Prefab::Instantiate(Transform* parent) const {
    if (!m_builder) {
        return nullptr;
    }
    World::BuildScope scope;
    GameObject* go = GameObject::Create(m_name + "(Clone)", parent);
    m_builder(*go);
    return go;
}

GameObject* Prefab::Instantiate(Vector3 position, Quaternion rotation, Transform* parent) const {
    if (!m_builder) {
        return nullptr;
    }
    // Stays open until the return, so Awake and OnEnable see the final pose; going through the
    // other overload would run them before it is set.
    World::BuildScope scope;
    GameObject* go = GameObject::Create(m_name + "(Clone)", parent);
    m_builder(*go);
    go->transform().SetPosition(position);
    go->transform().SetRotation(rotation);
    return go;
}

void Prefab::Register(const std::string& path, Prefab prefab) {
    Registry()[path] = std::move(prefab);
}

// The pointer survives other registrations, since map nodes don't move, but not UnregisterAll.
const Prefab* Prefab::Find(const std::string& path) {
    auto it = Registry().find(path);
    return it == Registry().end() ? nullptr : &it->second;
}

void Prefab::UnregisterAll() {
    Registry().clear();
}

} // namespace engine
