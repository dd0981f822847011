#pragma once
// CapsuleCollider — a capsule around `center` (local units) along one local axis: `height` is
// the full length from tip to tip, `radius` that of its round ends. The height scales with the
// axis' scale, the radius with the larger of the other two.
#include "engine/physics/Collider.h"

namespace engine {

class CapsuleCollider : public Collider {
public:
    enum class Direction { X = 0, Y = 1, Z = 2 };

    Vector3 center;
    float radius = 0.5f;
    float height = 2.0f;
    Direction direction = Direction::Y;

    // End points of the core segment and the radius, in world space.
    void WorldSegment(Vector3& a, Vector3& b, float& worldRadius) const;

    CapsuleCollider() : Collider(Shape::Capsule) {}

    // Radius around the object's origin, in unscaled local units, that holds the whole shape
    // (cheap, may exceed it); times the largest scale axis it holds the world shape.
    float LocalReach() const {
        return LengthBound(center) + (height * 0.5f > radius ? height * 0.5f : radius);
    }
    float Reach(Vector3 scale) const { return LocalReach() * MaxAbs(scale); }

    bool RaycastShape(const Cast& ray, RaycastHit& hit) const override;
    bool SphereCastShape(const Cast& sweep, RaycastHit& hit) const override;

private:
    struct Extent {
        Vector3 axis;      // local axis of the core segment
        float half = 0.0f; // half length of the core segment, world units
        float radius = 0.0f;
    };
    Extent Measure(Vector3 scale) const;
    void Segment(const Pose& pose, const Extent& e, Vector3& a, Vector3& b) const;
    bool Near(const Pose& pose, const Cast& cast) const;
};

} // namespace engine
