#include "engine/physics/Intersect.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace engine {
namespace {

float Get(Vector3 v, int i) {
    return i == 0 ? v.x : (i == 1 ? v.y : v.z);
}

} // namespace

Vector3 Intersect::ClosestPointOnSegment(Vector3 p, Vector3 a, Vector3 b) {
    const Vector3 ab = b - a;
    const float len2 = Vector3::Dot(ab, ab);
    if (len2 <= 0.0f) {
        return a;
    }
    const float s = std::clamp(Vector3::Dot(p - a, ab) / len2, 0.0f, 1.0f);
    return a + ab * s;
}

Vector3 Intersect::ClosestPointOnBox(Vector3 p, Vector3 h) {
    return {std::clamp(p.x, -h.x, h.x), std::clamp(p.y, -h.y, h.y), std::clamp(p.z, -h.z, h.z)};
}

bool Intersect::RaySphere(Vector3 o, Vector3 d, Vector3 c, float r, float maxT, float& t) {
    const Vector3 m = o - c;
    const float b = Vector3::Dot(m, d);
    const float k = Vector3::Dot(m, m) - r * r;
    if (k < 0.0f || (k > 0.0f && b > 0.0f)) {
        return false; // starts inside, or outside and moving away
    }
    const float disc = b * b - k;
    if (disc < 0.0f) {
        return false;
    }
    const float hit = std::max(-b - std::sqrt(disc), 0.0f);
    if (hit > maxT) {
        return false;
    }
    t = hit;
    return true;
}

bool Intersect::RayCapsule(Vector3 o, Vector3 d, Vector3 a, Vector3 b, float r, float maxT, float& t) {
    if ((o - ClosestPointOnSegment(o, a, b)).SqrMagnitude() < r * r) {
        return false;
    }
    // Outside the capsule, its first entry is the first entry into one of its three pieces.
    float best = std::numeric_limits<float>::infinity();
    float s = 0.0f;
    if (RaySphere(o, d, a, r, maxT, s)) {
        best = s;
    }
    if (RaySphere(o, d, b, r, maxT, s) && s < best) {
        best = s;
    }
    const Vector3 ab = b - a;
    const float len2 = Vector3::Dot(ab, ab);
    if (len2 > 0.0f) {
        const Vector3 m = o - a;
        const Vector3 dPerp = d - ab * (Vector3::Dot(d, ab) / len2);
        const Vector3 mPerp = m - ab * (Vector3::Dot(m, ab) / len2);
        const float A = Vector3::Dot(dPerp, dPerp);
        const float B = Vector3::Dot(mPerp, dPerp);
        const float C = Vector3::Dot(mPerp, mPerp) - r * r;
        if (A > 1e-12f && C >= 0.0f) {
            const float disc = B * B - A * C;
            if (disc >= 0.0f) {
                const float hit = (-B - std::sqrt(disc)) / A;
                if (hit >= 0.0f && hit <= maxT && hit < best) {
                    const float along = Vector3::Dot(m + d * hit, ab) / len2;
                    if (along >= 0.0f && along <= 1.0f) {
                        best = hit;
                    }
                }
            }
        }
    }
    if (best == std::numeric_limits<float>::infinity() || best > maxT) {
        return false; // nothing found, or too far
    }
    t = best;
    return true;
}

bool Intersect::SlabTest(Vector3 o, Vector3 d, Vector3 h, float maxT, float& t, int& axis) {
    float enter = -std::numeric_limits<float>::infinity();
    float exit = maxT;
    axis = 0;
    for (int i = 0; i < 3; ++i) {
        const float oi = Get(o, i);
        const float di = Get(d, i);
        const float hi = Get(h, i);
        if (std::fabs(di) < 1e-12f) {
            if (oi < -hi || oi > hi) {
                return false;
            }
            continue;
        }
        float t1 = (-hi - oi) / di;
        float t2 = (hi - oi) / di;
        if (t1 > t2) {
            std::swap(t1, t2);
        }
        if (t1 > enter) {
            enter = t1;
            axis = i;
        }
        exit = std::min(exit, t2);
        if (enter > exit) {
            return false;
        }
    }
    if (exit < 0.0f) {
        return false;
    }
    t = std::max(enter, 0.0f);
    return true;
}

bool Intersect::RayBox(Vector3 o, Vector3 d, Vector3 h, float maxT, float& t, int& axis) {
    if (std::fabs(o.x) < h.x && std::fabs(o.y) < h.y && std::fabs(o.z) < h.z) {
        return false;
    }
    return SlabTest(o, d, h, maxT, t, axis);
}

bool Intersect::SweepSphereBox(Vector3 o, Vector3 d, float R, Vector3 h, float maxT, float& t) {
    if ((o - ClosestPointOnBox(o, h)).SqrMagnitude() < R * R) {
        return false;
    }
    const Vector3 fat = h + Vector3(R, R, R);
    int axis = 0;
    float s = 0.0f;
    // Everything the sweep can touch lies in the box grown by R; most misses end here.
    if (!SlabTest(o, d, fat, maxT, s, axis)) {
        return false;
    }
    if (std::fabs(o.x) < fat.x && std::fabs(o.y) < fat.y && std::fabs(o.z) < fat.z) {
        return SweepSphereBoxPieces(o, d, R, h, maxT, t); // starts beside an edge or corner
    }
    // Where the ray enters the grown box tells which part of the rounded shape it can meet
    // first: beside a face it is that face; beside an edge that edge's capsule; beside a
    // corner one of the three edges meeting there.
    const Vector3 p = o + d * s;
    const bool out[3] = {std::fabs(p.x) > h.x, std::fabs(p.y) > h.y, std::fabs(p.z) > h.z};
    const int outside = static_cast<int>(out[0]) + static_cast<int>(out[1]) + static_cast<int>(out[2]);
    if (outside <= 1) {
        t = s;
        return true;
    }
    const Vector3 corner{p.x < 0.0f ? -h.x : h.x, p.y < 0.0f ? -h.y : h.y, p.z < 0.0f ? -h.z : h.z};
    float best = std::numeric_limits<float>::infinity();
    for (int k = 0; k < 3; ++k) {
        if (outside == 2 && out[k]) {
            continue; // beside an edge: only the edge along the axis that is inside
        }
        Vector3 other = corner;
        (k == 0 ? other.x : (k == 1 ? other.y : other.z)) = -Get(corner, k);
        float e = 0.0f;
        if (RayCapsule(o, d, corner, other, R, maxT, e) && e < best) {
            best = e;
        }
    }
    if (best == std::numeric_limits<float>::infinity()) {
        return false;
    }
    t = best;
    return true;
}

bool Intersect::SweepSphereBoxPieces(Vector3 o, Vector3 d, float R, Vector3 h, float maxT, float& t) {
    // The grown shape is the union of three boxes (each face pushed out by R) and twelve
    // capsules along the edges; from outside, its first entry is the first entry into a piece.
    int axis = 0;
    float s = 0.0f;
    float best = std::numeric_limits<float>::infinity();
    const Vector3 grow[3] = {{R, 0, 0}, {0, R, 0}, {0, 0, R}};
    for (const Vector3& g : grow) {
        if (SlabTest(o, d, h + g, maxT, s, axis) && s < best) {
            best = s;
        }
    }
    for (int k = 0; k < 3; ++k) {
        const int i = (k + 1) % 3;
        const int j = (k + 2) % 3;
        for (int corner = 0; corner < 4; ++corner) {
            float p[3];
            float q[3];
            p[i] = q[i] = (corner & 1) != 0 ? Get(h, i) : -Get(h, i);
            p[j] = q[j] = (corner & 2) != 0 ? Get(h, j) : -Get(h, j);
            p[k] = -Get(h, k);
            q[k] = Get(h, k);
            if (RayCapsule(o, d, {p[0], p[1], p[2]}, {q[0], q[1], q[2]}, R, maxT, s) && s < best) {
                best = s;
            }
        }
    }
    if (best == std::numeric_limits<float>::infinity() || best > maxT) {
        return false; // nothing found, or too far
    }
    t = best;
    return true;
}

} // namespace engine
