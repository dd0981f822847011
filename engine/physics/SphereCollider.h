#pragma once
// SphereCollider — a sphere around `center` (local units). Its radius scales with the largest
// absolute axis of the lossy scale.
#include "engine/physics/Collider.h"

namespace engine {

class SphereCollider : public Collider {
public:
    Vector3 center;
    float radius = 0.5f;

    // Centre and radius in world space.
    Vector3 WorldCenter() const;
    float WorldRadius() const;

    SphereCollider() : Collider(Shape::Sphere) {}

    // Radius around the object's origin, in unscaled local units, that holds the whole shape
    // (cheap, may exceed it); times the largest scale axis it holds the world shape.
    float LocalReach() const { return LengthBound(center) + radius; }
    float Reach(Vector3 scale) const { return LocalReach() * MaxAbs(scale); }

    bool RaycastShape(const Cast& ray, RaycastHit& hit) const override;
    bool SphereCastShape(const Cast& sweep, RaycastHit& hit) const override;
};

} // namespace engine
