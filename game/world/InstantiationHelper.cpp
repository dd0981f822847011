/*
 * Copies templates and puts the copies into the scene. The overloads narrow down to two workers:
 * the one-argument Instantiate, which makes and names the copy, and the four-argument SetParent,
 * which attaches it and may hand the parent's layer down the tree. A null from the first passes
 * through the second unharmed, so the chained calls need no test in between.
 */
#include "game/world/InstantiationHelper.h"

namespace game {

engine::GameObject* InstantiationHelper::Instantiate(const engine::Prefab* original) {
    if (original == nullptr) {
        return nullptr;
    }
    engine::GameObject* go = original->Instantiate();
    if (go != nullptr) {
        go->SetName(original->name());
    }
    return go;
}

engine::GameObject* InstantiationHelper::Instantiate(const engine::Prefab* original,
                                                     engine::Transform* parent, bool applyChildrenLayer) {
    return SetParent(Instantiate(original), parent, applyChildrenLayer);
}

engine::GameObject* InstantiationHelper::SetParent(engine::GameObject* go, engine::Transform* parent,
                                                   bool applyChildrenLayer) {
    return SetParent(go, parent, false, applyChildrenLayer);
}

engine::GameObject* InstantiationHelper::SetParent(engine::GameObject* go, engine::Transform* parent,
                                                   bool worldPositionStay, bool applyChildrenLayer) {
    if (go == nullptr) {
        return nullptr;
    }
    engine::Transform& transform = go->transform();
    transform.SetParent(parent, worldPositionStay);
    // Set after attaching, because local values are relative to the new parent. With
    // worldPositionStay they are left as the attachment made them.
    if (!worldPositionStay) {
        transform.SetLocalScale(engine::Vector3::One());
        transform.SetLocalPosition(engine::Vector3::Zero());
        transform.SetLocalEulerAngles(engine::Vector3::Zero());
    }
    // At the scene root there is no layer to inherit, so the flag has no effect and the object
    // keeps its own layers.
    if (parent != nullptr && applyChildrenLayer) {
        SetLayerRecursively(go, parent->gameObject().layer());
    }
    return go;
}

void InstantiationHelper::SetLayerRecursively(engine::GameObject* go, int newLayer) {
    if (go == nullptr) {
        return;
    }
    go->SetLayer(newLayer);
    for (engine::Transform* child : go->transform().children()) {
        SetLayerRecursively(&child->gameObject(), newLayer);
    }
}

} // namespace game
