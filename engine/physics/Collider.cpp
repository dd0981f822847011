/*
 * Lists a collider in the registry while it is enabled and fills the hit fields common to the
 * shapes.
 */
#include "engine/physics/Collider.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/physics/ColliderRegistry.h"

namespace engine {

Collider::~Collider() {
    // At exit the registry may be destroyed first, so Alive() is asked before Get().
    if (m_registered && ColliderRegistry::Alive()) {
        ColliderRegistry::Get().Remove(this);
    }
}

void Collider::OnEnable() {
    ColliderRegistry::Get().Add(this);
    m_registered = true;
}

void Collider::OnDisable() {
    ColliderRegistry::Get().Remove(this);
    m_registered = false;
}

void Collider::Stamp(RaycastHit& hit) const {
    hit.collider = const_cast<Collider*>(this);
    hit.gameObject = &gameObject();
}

} // namespace engine
