#pragma once
// Physics — ray and sphere-sweep queries against the registered colliders (enabled colliders
// on active objects). Linear in the number of colliders; nothing is allocated per collider.
// Results of the *All queries come in the order the colliders were enabled.
#include <limits>
#include <optional>
#include <vector>

#include "engine/core/Vector3.h"
#include "engine/physics/LayerMask.h"
#include "engine/physics/Layers.h"
#include "engine/physics/Ray.h"
#include "engine/physics/RaycastHit.h"

namespace engine {

class Physics {
public:
    static constexpr float Infinity = std::numeric_limits<float>::infinity();
    // Every layer but "Ignore Raycast".
    static constexpr LayerMask DefaultRaycastLayers = ~LayerMask::Of(Layers::IgnoreRaycast);
    static constexpr LayerMask AllLayers = LayerMask(~0u);

    // Nearest collider the ray enters within maxDistance (ties: the one enabled first).
    static std::optional<RaycastHit> Raycast(const Ray& ray, float maxDistance = Infinity,
                                             LayerMask layerMask = DefaultRaycastLayers);
    // Every collider the ray enters within maxDistance.
    static std::vector<RaycastHit> RaycastAll(const Ray& ray, float maxDistance = Infinity,
                                              LayerMask layerMask = DefaultRaycastLayers);
    // Every collider touched by a sphere of `radius` whose centre moves from `origin` along
    // `direction` for maxDistance. Colliders already overlapping the sphere at the start are
    // not reported.
    static std::vector<RaycastHit> SphereCastAll(Vector3 origin, float radius, Vector3 direction,
                                                 float maxDistance = Infinity,
                                                 LayerMask layerMask = DefaultRaycastLayers);
    // Same, into a vector the caller keeps (cleared first); returns the number of hits.
    static int SphereCastAll(Vector3 origin, float radius, Vector3 direction, float maxDistance,
                             LayerMask layerMask, std::vector<RaycastHit>& hits);
};

} // namespace engine
