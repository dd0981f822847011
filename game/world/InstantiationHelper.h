#pragma once
// InstantiationHelper — the one way the game makes objects from templates. A copy keeps the
// template's exact name (interface code compares model names with template names); a copy put
// under a parent starts at the parent's origin with unit scale and no rotation; and it can take
// the parent's layer for itself and every child, since the layer decides which camera draws it
// and which physics queries see it.
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Prefab.h"
#include "engine/core/Transform.h"

#include <string>

namespace game {

class InstantiationHelper {
public:
    InstantiationHelper() = delete;

    // A copy of the template named exactly like it; nullptr (and nothing made) without a template.
    static engine::GameObject* Instantiate(const engine::Prefab* original);
    // The copy, placed under parent by SetParent(go, parent, applyChildrenLayer).
    static engine::GameObject* Instantiate(const engine::Prefab* original, engine::Transform* parent,
                                           bool applyChildrenLayer);
    // The copy's component of type T; the template must carry one (logged, nullptr otherwise).
    template <typename T>
    static T* Instantiate(const engine::Prefab* original, engine::Transform* parent,
                          bool applyChildrenLayer) {
        engine::GameObject* go = Instantiate(original, parent, applyChildrenLayer);
        if (go == nullptr) {
            return nullptr;
        }
        T* component = go->GetComponent<T>();
        if (component == nullptr) {
            engine::Log::Error("InstantiationHelper >>> template \"" + original->name() +
                               "\" has no component of the requested type");
        }
        return component;
    }

    // SetParent(go, parent, false, applyChildrenLayer).
    static engine::GameObject* SetParent(engine::GameObject* go, engine::Transform* parent,
                                         bool applyChildrenLayer);
    // Attaches go to parent (nullptr: the scene root). Without worldPositionStay the local
    // position and rotation become zero and the local scale one. With applyChildrenLayer and a
    // parent, go and all its children take the parent's layer. Returns go (nullptr for nullptr).
    static engine::GameObject* SetParent(engine::GameObject* go, engine::Transform* parent,
                                         bool worldPositionStay, bool applyChildrenLayer);
    // Sets the layer of go and of every descendant, depth first; nothing for nullptr.
    static void SetLayerRecursively(engine::GameObject* go, int newLayer);
};

} // namespace game
