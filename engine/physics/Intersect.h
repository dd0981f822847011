#pragma once
// Intersect — exact ray and swept-sphere geometry used by the colliders. Directions are unit
// vectors, distances are along them. A ray that starts inside a shape does not hit it.
#include "engine/core/Vector3.h"

namespace engine {

class Intersect {
public:
    // Closest point of segment ab to p.
    static Vector3 ClosestPointOnSegment(Vector3 p, Vector3 a, Vector3 b);
    // Closest point to p of the axis-aligned box [-h, h].
    static Vector3 ClosestPointOnBox(Vector3 p, Vector3 h);

    // First distance t in [0, maxT] at which o + d·t enters the sphere (c, r).
    static bool RaySphere(Vector3 o, Vector3 d, Vector3 c, float r, float maxT, float& t);
    // Same for the capsule around segment ab with radius r.
    static bool RayCapsule(Vector3 o, Vector3 d, Vector3 a, Vector3 b, float r, float maxT, float& t);
    // Same for the axis-aligned box [-h, h]; `axis` is the axis of the face entered (0..2).
    static bool RayBox(Vector3 o, Vector3 d, Vector3 h, float maxT, float& t, int& axis);
    // A sphere of radius R swept from o along d against the box [-h, h]: first touch in [0, maxT].
    // False when they already overlap at o. Exact: the box grown by R with rounded edges.
    static bool SweepSphereBox(Vector3 o, Vector3 d, float R, Vector3 h, float maxT, float& t);
    // The same by testing every piece of the grown box (3 boxes, 12 edge capsules): slower, used
    // when the sweep starts beside an edge or corner, and the reference the fast path must match.
    static bool SweepSphereBoxPieces(Vector3 o, Vector3 d, float R, Vector3 h, float maxT, float& t);

private:
    // Slab test without the start-inside rule: t is 0 when o is inside.
    static bool SlabTest(Vector3 o, Vector3 d, Vector3 h, float maxT, float& t, int& axis);
};

} // namespace engine
