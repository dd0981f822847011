/*
 * Casts rays and spheres against a box that is turned and scaled with its object. Both casts
 * reject distant queries with SweepNear, then move the query into the box's own frame, where the
 * box is axis-aligned and centred on the origin, and turn the result back. Only translation and
 * rotation are undone, so a distance found there is valid in world space too.
 */
#include "engine/physics/BoxCollider.h"

#include <cmath>

#include "engine/physics/Intersect.h"

namespace engine {
namespace {

Vector3 Abs(Vector3 v) {
    return {std::fabs(v.x), std::fabs(v.y), std::fabs(v.z)};
}

} // namespace

bool BoxCollider::RaycastShape(const Cast& ray, RaycastHit& hit) const {
    const float maxDistance = ray.maxDistance;
    const Pose pose = WorldPose();
    // Half extents with scale applied; Abs keeps them positive under a mirrored scale: size 2 at
    // scale -3 gives 3.
    const Vector3 h = Abs(Vector3::Scale(size, pose.scale)) * 0.5f;
    if (!SweepNear(pose.position, Reach(pose.scale), ray.origin, ray.direction, maxDistance, 0.0f)) {
        return false;
    }
    const Vector3 c = pose.Point(center);
    const Quaternion inv = pose.rotation.Inverse();
    const Vector3 o = inv * (ray.origin - c);
    const Vector3 d = inv * ray.direction;
    float t = 0.0f;
    int axis = 0;
    if (!Intersect::RayBox(o, d, h, maxDistance, t, axis)) {
        return false;
    }
    Vector3 n;
    // The ray enters through the face that looks against it: moving towards +x it meets the -x
    // face, normal -1.
    const float da = axis == 0 ? d.x : (axis == 1 ? d.y : d.z);
    (axis == 0 ? n.x : (axis == 1 ? n.y : n.z)) = da > 0.0f ? -1.0f : 1.0f;
    Stamp(hit);
    hit.distance = t;
    hit.point = (ray.origin + ray.direction * t);
    hit.normal = pose.rotation * n;
    return true;
}

bool BoxCollider::SphereCastShape(const Cast& sweep, RaycastHit& hit) const {
    const Vector3 origin = sweep.origin;
    const float radius = sweep.radius;
    const Vector3 direction = sweep.direction;
    const float maxDistance = sweep.maxDistance;
    const Pose pose = WorldPose();
    const Vector3 h = Abs(Vector3::Scale(size, pose.scale)) * 0.5f;
    if (!SweepNear(pose.position, Reach(pose.scale), origin, direction, maxDistance, radius)) {
        return false;
    }
    const Vector3 c = pose.Point(center);
    const Quaternion inv = pose.rotation.Inverse();
    const Vector3 o = inv * (origin - c);
    const Vector3 d = inv * direction;
    float t = 0.0f;
    if (!Intersect::SweepSphereBox(o, d, radius, h, maxDistance, t)) {
        return false;
    }
    // The sphere's centre at first touch; the nearest box point q is the contact, and the normal
    // runs from q to the centre.
    const Vector3 at = o + d * t;
    const Vector3 q = Intersect::ClosestPointOnBox(at, h);
    Stamp(hit);
    hit.distance = t;
    hit.point = c + pose.rotation * q;
    hit.normal = pose.rotation * (at - q).Normalized();
    return true;
}

} // namespace engine
