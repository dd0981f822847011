/*
 * Casts rays and spheres against a capsule, treated as a core segment with a radius around it.
 * Each cast rejects distant queries through Near, gets world sizes from Measure and end points
 * from Segment, then leaves the exact test to Intersect::RayCapsule. All of this works in world
 * space, so hits need no turning back.
 */
#include "engine/physics/CapsuleCollider.h"

#include <algorithm>
#include <cmath>

#include "engine/physics/Intersect.h"

namespace engine {

CapsuleCollider::Extent CapsuleCollider::Measure(Vector3 scale) const {
    const Vector3 s{std::fabs(scale.x), std::fabs(scale.y), std::fabs(scale.z)};
    Extent e;
    float axisScale = 1.0f;
    float radiusScale = 1.0f;
    switch (direction) {
    case Direction::X:
        e.axis = Vector3::Right();
        axisScale = s.x;
        radiusScale = std::max(s.y, s.z);
        break;
    case Direction::Y:
        e.axis = Vector3::Up();
        axisScale = s.y;
        radiusScale = std::max(s.x, s.z);
        break;
    case Direction::Z:
        e.axis = Vector3::Forward();
        axisScale = s.z;
        radiusScale = std::max(s.x, s.y);
        break;
    }
    // Height 2 and radius 0.5 along Y at scale (1, 3, 2) give radius 0.5 * 2 = 1 and half 2 * 3 *
    // 0.5 - 1 = 2.
    e.radius = radius * radiusScale;
    // A capsule shorter than its two caps is a sphere.
    e.half = std::max(height * axisScale * 0.5f - e.radius, 0.0f);
    return e;
}

void CapsuleCollider::Segment(const Pose& pose, const Extent& e, Vector3& a, Vector3& b) const {
    const Vector3 c = pose.Point(center);
    // For a capsule that shrank to a sphere, half is 0 and both ends fall on the centre.
    const Vector3 w = pose.rotation * e.axis * e.half;
    a = c - w;
    b = c + w;
}

void CapsuleCollider::WorldSegment(Vector3& a, Vector3& b, float& worldRadius) const {
    const Pose pose = WorldPose();
    const Extent e = Measure(pose.scale);
    Segment(pose, e, a, b);
    worldRadius = e.radius;
}

// Reach bounds the shape around the object's origin, not around `center`, so pose.position is the
// point to test.
bool CapsuleCollider::Near(const Pose& pose, const Cast& cast) const {
    return SweepNear(pose.position, Reach(pose.scale), cast.origin, cast.direction, cast.maxDistance,
                     cast.radius);
}

bool CapsuleCollider::RaycastShape(const Cast& ray, RaycastHit& hit) const {
    const float maxDistance = ray.maxDistance;
    const Pose pose = WorldPose();
    if (!Near(pose, ray)) {
        return false;
    }
    const Extent e = Measure(pose.scale);
    Vector3 a;
    Vector3 b;
    Segment(pose, e, a, b);
    const float r = e.radius;
    float t = 0.0f;
    if (!Intersect::RayCapsule(ray.origin, ray.direction, a, b, r, maxDistance, t)) {
        return false;
    }
    Stamp(hit);
    hit.distance = t;
    hit.point = (ray.origin + ray.direction * t);
    // The nearest core point gives the right normal on both the round ends and the straight side.
    hit.normal = (hit.point - Intersect::ClosestPointOnSegment(hit.point, a, b)).Normalized();
    return true;
}

bool CapsuleCollider::SphereCastShape(const Cast& sweep, RaycastHit& hit) const {
    const Vector3 origin = sweep.origin;
    const float castRadius = sweep.radius;
    const Vector3 dir = sweep.direction;
    const float maxDistance = sweep.maxDistance;
    const Pose pose = WorldPose();
    if (!Near(pose, sweep)) {
        return false;
    }
    const Extent e = Measure(pose.scale);
    Vector3 a;
    Vector3 b;
    Segment(pose, e, a, b);
    const float r = e.radius;
    float t = 0.0f;
    // A sphere touches the capsule when its centre comes within both radii of the core, so the
    // sweep becomes a ray against a fatter capsule: 0.5 and 0.2 give 0.7.
    if (!Intersect::RayCapsule(origin, dir, a, b, r + castRadius, maxDistance, t)) {
        return false;
    }
    const Vector3 at = origin + dir * t;
    const Vector3 core = Intersect::ClosestPointOnSegment(at, a, b);
    Stamp(hit);
    hit.distance = t;
    hit.normal = (at - core).Normalized();
    // The contact lies on the capsule's own surface, r from the core, not at the sphere's centre.
    hit.point = core + hit.normal * r;
    return true;
}

} // namespace engine
