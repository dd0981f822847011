#pragma once
// ColliderRegistry — the colliders that queries look at: every enabled collider on an active
// object, in the order they were enabled. Colliders add and remove themselves.
#include <vector>

namespace engine {

class Collider;

class ColliderRegistry {
public:
    static ColliderRegistry& Get();
    ~ColliderRegistry();

    void Add(Collider* collider);
    void Remove(Collider* collider);
    const std::vector<Collider*>& Colliders() const { return m_colliders; }

    // False once the registry itself was torn down at exit (colliders may outlive it then).
    static bool Alive() { return s_alive; }

private:
    ColliderRegistry() = default;
    std::vector<Collider*> m_colliders;
    static inline bool s_alive = true;
};

} // namespace engine
