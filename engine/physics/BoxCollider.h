#pragma once
// BoxCollider — a box of `size` around `center` (local units), turned and scaled with the
// object: an oriented box in world space.
#include "engine/physics/Collider.h"

namespace engine {

class BoxCollider : public Collider {
public:
    Vector3 center;
    Vector3 size = Vector3::One();

    BoxCollider() : Collider(Shape::Box) {}

    // Radius around the object's origin, in unscaled local units, that holds the whole shape
    // (cheap, may exceed it); times the largest scale axis it holds the world shape.
    float LocalReach() const { return LengthBound(center) + 0.5f * LengthBound(size); }
    float Reach(Vector3 scale) const { return LocalReach() * MaxAbs(scale); }

    bool RaycastShape(const Cast& ray, RaycastHit& hit) const override;
    bool SphereCastShape(const Cast& sweep, RaycastHit& hit) const override;
};

} // namespace engine
