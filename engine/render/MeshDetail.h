#pragma once
// MeshDetail — coarser builds of the round primitives, for parts that are small on screen, and
// how far each build strays from the true surface. A pet a few dozen pixels tall does not need a
// head of 700 triangles: a renderer picks, per part, the coarsest build whose error stays under a
// fraction of a pixel, so the picture stays the same while the vertex work shrinks.
#include <array>
#include <memory>
#include <string>

#include "engine/render/Mesh.h"

namespace engine {

class MeshDetail {
public:
    // Segments round the axis, finest first. The first is the primitive as MeshCache makes it.
    static constexpr std::array<int, 8> kSegments = {24, 20, 16, 12, 10, 8, 6, 4};

    // Whether `primitive` has coarser builds ("Sphere", "Capsule", "Cylinder", "Cone", "Torus";
    // boxes, planes, quads and stars are exact at any size).
    static bool HasLevels(const std::string& primitive);
    // The largest distance between the primitive (1 across, as MeshCache makes it) and its build
    // at `segments`, on any triangle, in or out: a coarse build's corners lie a little outside
    // the surface so that its faces cross it and it keeps its size. 0 for the full build and for
    // exact primitives.
    static float Error(const std::string& primitive, int segments);
    // The primitive built at `segments` (made once, then shared); at the full count, or for an
    // exact primitive, the mesh MeshCache gives. nullptr for a name that is not a primitive.
    static std::shared_ptr<const Mesh> Get(const std::string& primitive, int segments);

    // Ring spheres (Mesh::RingSphere) by segments: the lathe sphere's rings, each with only the
    // segments its girth needs, lined up with the lathe builds round the same axis.
    static std::shared_ptr<const Mesh> Ring(int segments);
    static float RingError(int segments);

    // Spheres of nearly even triangles, which reach a given error with about half as many as
    // rings and segments do; their corners are widened like the other builds'. Geodesic ones
    // (Mesh::Geosphere) by frequency; spread ones (Mesh::SpreadSphere) by corners, for the
    // steps below and between.
    static constexpr std::array<int, 4> kFrequencies = {2, 3, 4, 5};
    static constexpr std::array<int, 19> kSpreads = {4,  5,  6,  7,  9,  10, 12, 14, 16, 18,
                                                     20, 22, 24, 26, 28, 30, 32, 36, 40};
    static std::shared_ptr<const Mesh> Geodesic(int frequency);
    static float GeodesicError(int frequency);
    static std::shared_ptr<const Mesh> Spread(int corners);
    static float SpreadError(int corners);

    // The build of `primitive` with the fewest triangles that strays at most `tolerance` (in the
    // primitive's own size); nullptr when none does and the part stays as built. Even spheres
    // only for a flat `shadow`: where two lit parts cross or one lies on another, builds that
    // do not line up show a ragged seam, which builds round the same axis keep smooth; and
    // texture coordinates wrap round an even sphere's seam.
    static std::shared_ptr<const Mesh> Fitting(const std::string& primitive, float tolerance, bool shadow);
    static void ClearCache();
};

} // namespace engine
