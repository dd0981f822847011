#pragma once
// GameObject — a named node of the world with a transform, a layer, a tag and components.
// Create with GameObject::Create; remove with Destroy (takes effect at the end of the frame).
#include <memory>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"

namespace engine {

class World;

class GameObject : public Object {
public:
    // New active object at the root of the current scene.
    static GameObject* Create(std::string name = "GameObject", Transform* parent = nullptr);
    ~GameObject() override;

    const std::string& name() const { return m_name; }
    void SetName(std::string name) { m_name = std::move(name); }
    Transform& transform() { return m_transform; }
    const Transform& transform() const { return m_transform; }

    bool activeSelf() const { return m_activeSelf; }
    bool activeInHierarchy() const { return m_activeInHierarchy; }
    void SetActive(bool active);

    // Layer 0..31 (see Layers for the names).
    int layer() const { return m_layer; }
    void SetLayer(int layer) { m_layer = layer < 0 ? 0 : (layer > 31 ? 31 : layer); }
    const std::string& tag() const { return m_tag; }
    void SetTag(std::string tag) { m_tag = std::move(tag); }
    bool CompareTag(const std::string& tag) const { return m_tag == tag; }

    // True once Destroy was called on it or an ancestor (it is deleted at the end of the frame).
    bool IsDestroying() const { return m_destroying; }
    int SceneId() const { return m_scene; }

    template <typename T, typename... Args> T* AddComponent(Args&&... args) {
        static_assert(std::is_base_of_v<Component, T>);
        auto component = std::make_unique<T>(std::forward<Args>(args)...);
        T* raw = component.get();
        raw->m_wantsUpdate = !std::is_same_v<decltype(&T::Update), void (Component::*)()>;
        raw->m_wantsLateUpdate = !std::is_same_v<decltype(&T::LateUpdate), void (Component::*)()>;
        Attach(std::move(component));
        return raw;
    }

    template <typename T> T* GetComponent() const {
        for (const auto& c : m_components) {
            if (auto* t = dynamic_cast<T*>(c.get()); t != nullptr && !c->m_destroyed) {
                return t;
            }
        }
        return nullptr;
    }
    template <typename T> std::vector<T*> GetComponents() const {
        std::vector<T*> out;
        for (const auto& c : m_components) {
            if (auto* t = dynamic_cast<T*>(c.get()); t != nullptr && !c->m_destroyed) {
                out.push_back(t);
            }
        }
        return out;
    }
    // Depth first, this object first.
    template <typename T> T* GetComponentInChildren(bool includeInactive = false) const {
        if (!includeInactive && !m_activeInHierarchy) {
            return nullptr;
        }
        if (T* t = GetComponent<T>()) {
            return t;
        }
        for (Transform* child : m_transform.children()) {
            if (T* t = child->gameObject().GetComponentInChildren<T>(includeInactive)) {
                return t;
            }
        }
        return nullptr;
    }
    template <typename T> std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const {
        std::vector<T*> out;
        CollectInChildren<T>(out, includeInactive);
        return out;
    }
    template <typename T> T* GetComponentInParent() const {
        for (const Transform* t = &m_transform; t != nullptr; t = t->parent()) {
            if (T* c = t->gameObject().GetComponent<T>()) {
                return c;
            }
        }
        return nullptr;
    }

    const std::vector<std::unique_ptr<Component>>& components() const { return m_components; }

private:
    friend class World;
    friend class Transform;
    friend class Component;

    explicit GameObject(std::string name);
    void Attach(std::unique_ptr<Component> component);
    void OnParentChanged();
    void RefreshActive(bool parentActive);

    template <typename T> void CollectInChildren(std::vector<T*>& out, bool includeInactive) const {
        if (!includeInactive && !m_activeInHierarchy) {
            return;
        }
        for (const auto& c : m_components) {
            if (auto* t = dynamic_cast<T*>(c.get()); t != nullptr && !c->m_destroyed) {
                out.push_back(t);
            }
        }
        for (Transform* child : m_transform.children()) {
            child->gameObject().CollectInChildren<T>(out, includeInactive);
        }
    }

    std::string m_name;
    Transform m_transform{*this};
    std::vector<std::unique_ptr<Component>> m_components;
    std::string m_tag = "Untagged";
    int m_layer = 0;
    int m_scene = 0;
    bool m_activeSelf = true;
    bool m_activeInHierarchy = true;
    bool m_destroying = false;
};

template <typename T> T* Component::GetComponent() const {
    return m_gameObject->GetComponent<T>();
}

// Destroys at the end of this frame (or after `delay` seconds of scaled time).
void Destroy(GameObject* object, float delay = 0.0f);
void Destroy(Component* component, float delay = 0.0f);
// Deletes at once; OnDisable/OnDestroy run now. For tools and tests.
void DestroyImmediate(GameObject* object);

} // namespace engine
