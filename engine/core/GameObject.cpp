/*
 * Keeps an object's components and its active state, and leaves creation, callbacks and deletion
 * to the world. A change of the own flag or of the parent ends in RefreshActive, which walks down
 * the tree.
 */
#include "engine/core/GameObject.h"

#include "engine/core/World.h"

namespace engine {

GameObject::GameObject(std::string name) : m_name(std::move(name)) {}

GameObject::~GameObject() = default;

GameObject* GameObject::Create(std::string name, Transform* parent) {
    return World::Get().CreateObject(std::move(name), parent);
}

void GameObject::Attach(std::unique_ptr<Component> component) {
    Component* raw = component.get();
    // The owner is set and the component stored before the world hears of it, since callbacks may
    // use gameObject() or look the component up.
    raw->m_gameObject = this;
    m_components.push_back(std::move(component));
    World::Get().OnComponentAttached(raw);
}

void GameObject::SetActive(bool active) {
    if (m_activeSelf == active) {
        return;
    }
    m_activeSelf = active;
    Transform* p = m_transform.parent();
    RefreshActive(p == nullptr || p->gameObject().activeInHierarchy());
}

void GameObject::OnParentChanged() {
    Transform* p = m_transform.parent();
    RefreshActive(p == nullptr || p->gameObject().activeInHierarchy());
}

void GameObject::RefreshActive(bool parentActive) {
    // A child switched off itself stays off when its parent comes back: true && false equals its
    // old state, so the walk skips its whole subtree.
    bool now = parentActive && m_activeSelf;
    if (now == m_activeInHierarchy) {
        return;
    }
    // Set before the callbacks, which may ask isActiveAndEnabled().
    m_activeInHierarchy = now;
    // Index loops: a callback may add components or children.
    for (std::size_t i = 0; i < m_components.size(); ++i) {
        World::Get().RefreshComponent(m_components[i].get());
    }
    auto children = m_transform.children();
    for (Transform* child : children) {
        child->gameObject().RefreshActive(m_activeInHierarchy);
    }
}

void Destroy(GameObject* object, float delay) {
    if (object != nullptr) {
        World::Get().MarkDestroy(object, delay);
    }
}

void Destroy(Component* component, float delay) {
    if (component != nullptr) {
        World::Get().MarkDestroy(component, delay);
    }
}

void DestroyImmediate(GameObject* object) {
    if (object != nullptr) {
        World::Get().DeleteNow(object);
    }
}

} // namespace engine
