/*
 * Keeps a plain list of collider pointers that it does not own.
 */
#include "engine/physics/ColliderRegistry.h"

#include <algorithm>

namespace engine {

ColliderRegistry& ColliderRegistry::Get() {
    static ColliderRegistry registry;
    return registry;
}

ColliderRegistry::~ColliderRegistry() {
    s_alive = false;
}

void ColliderRegistry::Add(Collider* collider) {
    // Adding twice keeps one entry, so a walk over the list meets each collider once.
    if (std::find(m_colliders.begin(), m_colliders.end(), collider) == m_colliders.end()) {
        m_colliders.push_back(collider);
    }
}

void ColliderRegistry::Remove(Collider* collider) {
    std::erase(m_colliders, collider);
}

} // namespace engine
