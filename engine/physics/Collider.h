#pragma once
// Collider — base of the shapes that physics queries find. A collider takes part while it is
// enabled and its object is active; its shape follows the object's transform (position,
// rotation, lossy scale). Pure geometry: nothing moves or collides by itself.
#include <cmath>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Quaternion.h"
#include "engine/core/Vector3.h"
#include "engine/physics/Ray.h"
#include "engine/physics/RaycastHit.h"

namespace engine {

class Collider : public Component {
public:
    ~Collider() override;

    // A query: a ray (radius 0) or a sphere of `radius` whose centre moves from origin along
    // the unit direction, for at most maxDistance.
    struct Cast {
        Vector3 origin;
        Vector3 direction;
        float maxDistance = 0.0f;
        float radius = 0.0f;
    };

    // Nearest entry of the ray within maxDistance; false on a miss or when the ray starts inside.
    bool Raycast(const Ray& ray, float maxDistance, RaycastHit& hit) const {
        return RaycastShape({ray.origin, ray.direction, maxDistance, 0.0f}, hit);
    }
    // First touch of a sphere (radius, centre moving from origin along the unit direction)
    // within maxDistance; false on a miss or when the two already overlap at the start.
    bool SphereCast(Vector3 origin, float radius, Vector3 direction, float maxDistance,
                    RaycastHit& hit) const {
        return SphereCastShape({origin, direction, maxDistance, radius}, hit);
    }
    // The same two, as the shapes implement them (queries are passed by reference: it keeps
    // the per-collider call cheap).
    virtual bool RaycastShape(const Cast& ray, RaycastHit& hit) const = 0;
    virtual bool SphereCastShape(const Cast& sweep, RaycastHit& hit) const = 0;

    enum class Shape { Sphere, Box, Capsule };
    Shape shape() const { return m_shape; }

    void OnEnable() final;
    void OnDisable() final;

    // Position, rotation and lossy scale of the object.
    struct Pose {
        Vector3 position;
        Quaternion rotation;
        Vector3 scale;
        // A local point of the collider (before scale) in world space.
        Vector3 Point(Vector3 local) const { return position + rotation * Vector3::Scale(local, scale); }
    };
    // Inline, and without the hierarchy walk for root objects: queries call it for every collider.
    Pose WorldPose() const {
        const Transform& t = gameObject().transform();
        if (t.parent() == nullptr) {
            return {t.localPosition(), t.localRotation(), t.localScale()};
        }
        return {t.position(), t.rotation(), t.lossyScale()};
    }
    // Sum of absolute components: never less than the length, and no square root.
    static float LengthBound(Vector3 v) { return std::fabs(v.x) + std::fabs(v.y) + std::fabs(v.z); }
    static float MaxAbs(Vector3 v) {
        const float x = std::fabs(v.x);
        const float y = std::fabs(v.y);
        const float z = std::fabs(v.z);
        const float m = x > y ? x : y;
        return m > z ? m : z;
    }
    // Cheap rejection before exact tests: can a sphere of `radius` moving from origin along dir
    // for maxDistance come within `bound` of p? (radius 0 for rays; errs on the side of yes)
    static bool SweepNear(Vector3 p, float bound, Vector3 origin, Vector3 dir, float maxDistance,
                          float radius) {
        const Vector3 m = p - origin;
        float t = Vector3::Dot(m, dir);
        t = t < 0.0f ? 0.0f : (t > maxDistance ? maxDistance : t);
        const float reach = (bound + radius) * 1.0001f + 1e-4f;
        return (m - dir * t).SqrMagnitude() <= reach * reach;
    }

protected:
    explicit Collider(Shape shape) : m_shape(shape) {}
    // Fills the collider fields of a hit.
    void Stamp(RaycastHit& hit) const;

private:
    Shape m_shape;
    bool m_registered = false;
};

} // namespace engine
