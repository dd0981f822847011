/*
 * Answers ray and sphere-sweep tests for a sphere by reducing both to one ray against one
 * world-space sphere. Each test reads the pose once, rejects distant casts with a bound around the
 * object's origin, and only then places the centre and solves for the entry distance. Directions
 * must be unit vectors, since that distance is used directly as a length.
 */
#include "engine/physics/SphereCollider.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Transform.h"
#include "engine/physics/Intersect.h"

namespace engine {
Vector3 SphereCollider::WorldCenter() const {
    return WorldPose().Point(center);
}

float SphereCollider::WorldRadius() const {
    // Radius 0.5 under scale (1, -2, 1) gives 1.
    return radius * MaxAbs(transform().lossyScale());
}

bool SphereCollider::RaycastShape(const Cast& ray, RaycastHit& hit) const {
    const float maxDistance = ray.maxDistance;
    const Pose pose = WorldPose();
    const float r = radius * MaxAbs(pose.scale);
    if (!SweepNear(pose.position, Reach(pose.scale), ray.origin, ray.direction, maxDistance, 0.0f)) {
        return false;
    }
    const Vector3 c = pose.Point(center);
    float t = 0.0f;
    if (!Intersect::RaySphere(ray.origin, ray.direction, c, r, maxDistance, t)) {
        return false;
    }
    // The first write to hit, so a miss leaves the caller's value untouched.
    Stamp(hit);
    hit.distance = t;
    hit.point = (ray.origin + ray.direction * t);
    hit.normal = (hit.point - c).Normalized();
    return true;
}

bool SphereCollider::SphereCastShape(const Cast& sweep, RaycastHit& hit) const {
    const Vector3 origin = sweep.origin;
    const float castRadius = sweep.radius;
    const Vector3 direction = sweep.direction;
    const float maxDistance = sweep.maxDistance;
    const Pose pose = WorldPose();
    const float r = radius * MaxAbs(pose.scale);
    if (!SweepNear(pose.position, Reach(pose.scale), origin, direction, maxDistance, castRadius)) {
        return false;
    }
    const Vector3 c = pose.Point(center);
    float t = 0.0f;
    // Growing the target by the cast radius lets the moving sphere be treated as a point: with r
    // 1, castRadius 0.5 and a centre 5 straight ahead, t is 3.5.
    if (!Intersect::RaySphere(origin, direction, c, r + castRadius, maxDistance, t)) {
        return false;
    }
    const Vector3 at = origin + direction * t;
    Stamp(hit);
    hit.distance = t;
    hit.normal = (at - c).Normalized();
    // The moving centre stops r + castRadius from c, so the contact is measured from c instead: 1
    // away in that example, not 1.5.
    hit.point = c + hit.normal * r;
    return true;
}

} // namespace engine
