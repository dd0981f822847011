/*
 * Runs ray and sphere-sweep queries by walking the registered colliders once per query. Each
 * candidate passes a cheap bounding test, then the layer mask, and only then the exact test of its
 * shape, which fills in the hit. The nearest-hit query shortens its own range as it goes, while
 * the queries that gather every hit keep the range fixed and append in registry order.
 */
#include "engine/physics/Physics.h"

#include "engine/core/GameObject.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/Collider.h"
#include "engine/physics/ColliderRegistry.h"
#include "engine/physics/SphereCollider.h"

namespace engine {
namespace {

bool Usable(float maxDistance, Vector3 direction) {
    // A NaN distance fails the comparison and is refused, while infinity passes.
    return maxDistance >= 0.0f && direction.SqrMagnitude() > 0.0f;
}

// Broad phase, inline and without a virtual call: most colliders end here (before the layer
// test, which reads another cache line of the object).
[[gnu::always_inline]] inline bool Near(const Collider& c, const Collider::Cast& cast) {
    const Transform& t = c.gameObject().transform();
    // Without a parent, local and world values are the same, so the cheaper local ones are enough.
    const bool root = t.parent() == nullptr;
    const Vector3 position = root ? t.localPosition() : t.position();
    float reach = 0.0f;
    // Picks the reach by shape tag in place of a virtual call. A new shape needs a case here, or
    // its reach stays 0 and it is culled as if it were a point.
    switch (c.shape()) {
    case Collider::Shape::Sphere:
        reach = static_cast<const SphereCollider&>(c).LocalReach();
        break;
    case Collider::Shape::Box:
        reach = static_cast<const BoxCollider&>(c).LocalReach();
        break;
    case Collider::Shape::Capsule:
        reach = static_cast<const CapsuleCollider&>(c).LocalReach();
        break;
    }
    // The largest absolute axis keeps the bound valid under uneven or mirrored scale: reach 1.5
    // with scale (2, -3, 1) becomes 4.5.
    reach *= Collider::MaxAbs(root ? t.localScale() : t.lossyScale());
    return Collider::SweepNear(position, reach, cast.origin, cast.direction, cast.maxDistance, cast.radius);
}

// Colliders and their objects are scattered on the heap: ask for them a few steps ahead.
[[gnu::always_inline]] inline void Prefetch(const std::vector<Collider*>& colliders, std::size_t i) {
    // The collider is requested eight steps ahead because the block below reads through it four
    // steps later, when it should already be in cache.
    if (i + 8 < colliders.size()) {
        __builtin_prefetch(colliders[i + 8]);
    }
    if (i + 4 < colliders.size()) {
        const Transform* t = &colliders[i + 4]->gameObject().transform();
        __builtin_prefetch(t);
        // Asks for the bytes 64 further on as well, since the transform data may extend past one
        // cache line.
        __builtin_prefetch(reinterpret_cast<const char*>(t) + 64);
    }
}

} // namespace

std::optional<RaycastHit> Physics::Raycast(const Ray& ray, float maxDistance, LayerMask layerMask) {
    std::optional<RaycastHit> best;
    if (!Usable(maxDistance, ray.direction)) {
        return best;
    }
    RaycastHit hit;
    // Not const, because the range shrinks with each nearer hit; radius 0 makes the bounding test
    // that of a plain ray.
    Collider::Cast cast{ray.origin, ray.direction, maxDistance, 0.0f};
    for (const Collider* c : ColliderRegistry::Get().Colliders()) {
        if (!Near(*c, cast) || !layerMask.Contains(c->gameObject().layer())) {
            continue;
        }
        // The strict comparison keeps the earlier collider on a tie, since a hit at exactly the
        // shortened range can still be reported.
        if (c->RaycastShape(cast, hit) && (!best || hit.distance < best->distance)) {
            best = hit;
            cast.maxDistance = hit.distance; // only nearer hits matter now
        }
    }
    return best;
}

std::vector<RaycastHit> Physics::RaycastAll(const Ray& ray, float maxDistance, LayerMask layerMask) {
    std::vector<RaycastHit> hits;
    if (!Usable(maxDistance, ray.direction)) {
        return hits;
    }
    RaycastHit hit;
    const Collider::Cast cast{ray.origin, ray.direction, maxDistance, 0.0f};
    for (const Collider* c : ColliderRegistry::Get().Colliders()) {
        // One hit object is reused for all colliders and copied out only when the shape test
        // succeeds.
        if (Near(*c, cast) && layerMask.Contains(c->gameObject().layer()) && c->RaycastShape(cast, hit)) {
            hits.push_back(hit);
        }
    }
    return hits;
}

std::vector<RaycastHit> Physics::SphereCastAll(Vector3 origin, float radius, Vector3 direction,
                                               float maxDistance, LayerMask layerMask) {
    std::vector<RaycastHit> hits;
    SphereCastAll(origin, radius, direction, maxDistance, layerMask, hits);
    return hits;
}

int Physics::SphereCastAll(Vector3 origin, float radius, Vector3 direction, float maxDistance,
                           LayerMask layerMask, std::vector<RaycastHit>& hits) {
    // Cleared before the argument checks, so a refused query leaves no hits from an earlier call.
    hits.clear();
    // Callers may pass a direction of any length; with a unit vector, maxDistance and the hit
    // distances are world lengths. A zero direction is refused by the check below.
    const Vector3 dir = direction.Normalized();
    if (!Usable(maxDistance, dir) || radius < 0.0f) {
        return 0;
    }
    RaycastHit hit;
    const Collider::Cast cast{origin, dir, maxDistance, radius};
    const std::vector<Collider*>& colliders = ColliderRegistry::Get().Colliders();
    const std::size_t n = colliders.size();
    for (std::size_t i = 0; i < n; ++i) {
        Prefetch(colliders, i);
        const Collider* c = colliders[i];
        if (Near(*c, cast) && layerMask.Contains(c->gameObject().layer()) && c->SphereCastShape(cast, hit)) {
            hits.push_back(hit);
        }
    }
    return static_cast<int>(hits.size());
}

} // namespace engine
