#include "engine/render/MeshDetail.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <utility>

#include "engine/core/Mathf.h"
#include "engine/render/MeshCache.h"

namespace engine {
namespace {

// Rings of each build, in the same proportion to the segments as the full primitives.
int SphereRings(int segments) {
    return std::max(2, (2 * segments + 2) / 3);
}
int CapsuleRings(int segments) {
    return std::max(2, (segments + 2) / 3);
}
int TorusSides(int segments) {
    return std::max(3, segments / 2);
}

std::map<std::pair<std::string, int>, std::shared_ptr<const Mesh>>& Cache() {
    static std::map<std::pair<std::string, int>, std::shared_ptr<const Mesh>> cache;
    return cache;
}

// A coarse build puts its corners a little outside the true surface, so that its faces cross
// it: the build then strays as far out (at the corners) as in (mid-face), half as far as corners
// on the surface would, and keeps the true size instead of shrinking. A circle of radius r cut
// into chords spanning twice `halfAngle` does this with its corners at r * Widen(halfAngle).
float Widen(float halfAngle) {
    return 2.0f / (1.0f + std::cos(halfAngle));
}
float Stray(float r, float halfAngle) {
    return r * (Widen(halfAngle) - 1.0f);
}

// Half the widest angle a face spans round the axis and along the profile (the half-diagonal of
// a curved cell, which the middle of its long edge sits under).
float RoundAngle(int segments) {
    return Mathf::PI / static_cast<float>(segments);
}
float CellAngle(float round, float along) {
    return std::sqrt(round * round + along * along);
}
float SphereAngle(int segments) {
    const float along = Mathf::PI / (2.0f * static_cast<float>(SphereRings(segments)));
    return CellAngle(RoundAngle(segments), along);
}
float CapsuleAngle(int segments) {
    const float along = Mathf::PI / (4.0f * static_cast<float>(CapsuleRings(segments)));
    return CellAngle(RoundAngle(segments), along);
}
float TubeAngle(int segments) {
    return Mathf::PI / static_cast<float>(TorusSides(segments));
}

// A sphere build measured on its own faces, its corners widened like the lathe builds'.
struct MeasuredBuild {
    std::shared_ptr<const Mesh> mesh;
    float error = 0.0f;
};

// The point of triangle abc nearest the origin (by its regions: corners, edges, inside).
Vector3 NearestToOrigin(Vector3 a, Vector3 b, Vector3 c) {
    const Vector3 ab = b - a, ac = c - a, ap = a * -1.0f;
    const float d1 = Vector3::Dot(ab, ap), d2 = Vector3::Dot(ac, ap);
    if (d1 <= 0.0f && d2 <= 0.0f) {
        return a;
    }
    const Vector3 bp = b * -1.0f;
    const float d3 = Vector3::Dot(ab, bp), d4 = Vector3::Dot(ac, bp);
    if (d3 >= 0.0f && d4 <= d3) {
        return b;
    }
    const float vc = d1 * d4 - d3 * d2;
    if (vc <= 0.0f && d1 >= 0.0f && d3 <= 0.0f) {
        return a + ab * (d1 / (d1 - d3));
    }
    const Vector3 cp = c * -1.0f;
    const float d5 = Vector3::Dot(ab, cp), d6 = Vector3::Dot(ac, cp);
    if (d6 >= 0.0f && d5 <= d6) {
        return c;
    }
    const float vb = d5 * d2 - d1 * d6;
    if (vb <= 0.0f && d2 >= 0.0f && d6 <= 0.0f) {
        return a + ac * (d2 / (d2 - d6));
    }
    const float va = d3 * d6 - d5 * d4;
    if (va <= 0.0f && d4 - d3 >= 0.0f && d5 - d6 >= 0.0f) {
        return b + (c - b) * ((d4 - d3) / ((d4 - d3) + (d5 - d6)));
    }
    const float denom = 1.0f / (va + vb + vc);
    return a + ab * (vb * denom) + ac * (vc * denom);
}

MeasuredBuild Widened(Mesh mesh, std::string name) {
    // The faces are not all alike: the deepest any face dips below the sphere its corners lie on
    // (mid-face, or mid-edge for a long thin one), over all of them, sets how far the corners go
    // out.
    float nearest = 1.0f;
    for (std::size_t t = 0; t + 2 < mesh.indices.size(); t += 3) {
        const Vector3 a = mesh.positions[mesh.indices[t]];
        const Vector3 q =
            NearestToOrigin(a, mesh.positions[mesh.indices[t + 1]], mesh.positions[mesh.indices[t + 2]]);
        nearest = std::min(nearest, q.Magnitude() / a.Magnitude());
    }
    const float halfAngle = std::acos(std::clamp(nearest, -1.0f, 1.0f));
    for (Vector3& p : mesh.positions) {
        p = p * Widen(halfAngle);
    }
    mesh.name = std::move(name);
    return {std::make_shared<const Mesh>(std::move(mesh)), Stray(0.5f, halfAngle)};
}

enum class SphereKind { Lathe, Ring, Geodesic, Spread };

std::map<std::pair<SphereKind, int>, MeasuredBuild>& MeasuredCache() {
    static std::map<std::pair<SphereKind, int>, MeasuredBuild> cache;
    return cache;
}

// A ring sphere by segments, a geodesic one by frequency, a spread one by corners.
const MeasuredBuild& Measured(SphereKind kind, int n) {
    auto& cache = MeasuredCache();
    const auto key = std::make_pair(kind, n);
    if (auto it = cache.find(key); it != cache.end()) {
        return it->second;
    }
    MeasuredBuild build;
    if (kind == SphereKind::Ring) {
        build = Widened(Mesh::RingSphere(n, SphereRings(n)), "RingSphere/" + std::to_string(n));
    } else if (kind == SphereKind::Geodesic) {
        build = Widened(Mesh::Geosphere(n), "Geosphere/" + std::to_string(n));
    } else {
        build = Widened(Mesh::SpreadSphere(n), "SpreadSphere/" + std::to_string(n));
    }
    return cache.emplace(key, std::move(build)).first->second;
}

// Every coarse sphere build, fewest triangles first (the lathe and ring builds are made for
// their counts; the even ones are known by formula and made only when reached).
struct SphereBuild {
    std::size_t triangles;
    SphereKind kind;
    int n;
};

const std::vector<SphereBuild>& SphereBuilds() {
    static const std::vector<SphereBuild> builds = [] {
        std::vector<SphereBuild> b;
        for (std::size_t k = 1; k < MeshDetail::kSegments.size(); ++k) {
            const int s = MeshDetail::kSegments[k];
            b.push_back({MeshDetail::Get("Sphere", s)->TriangleCount(), SphereKind::Lathe, s});
            b.push_back({Measured(SphereKind::Ring, s).mesh->TriangleCount(), SphereKind::Ring, s});
        }
        for (const int f : MeshDetail::kFrequencies) {
            b.push_back({static_cast<std::size_t>(20 * f * f), SphereKind::Geodesic, f});
        }
        for (const int c : MeshDetail::kSpreads) {
            b.push_back({static_cast<std::size_t>(2 * c - 4), SphereKind::Spread, c});
        }
        std::stable_sort(b.begin(), b.end(), [](const SphereBuild& x, const SphereBuild& y) {
            return x.triangles < y.triangles;
        });
        return b;
    }();
    return builds;
}

} // namespace

bool MeshDetail::HasLevels(const std::string& primitive) {
    return primitive == "Sphere" || primitive == "Capsule" || primitive == "Cylinder" ||
           primitive == "Cone" || primitive == "Torus";
}

float MeshDetail::Error(const std::string& primitive, int segments) {
    if (!HasLevels(primitive) || segments >= kSegments.front()) {
        return 0.0f;
    }
    segments = std::max(segments, 3);
    if (primitive == "Sphere") {
        return Stray(0.5f, SphereAngle(segments));
    }
    if (primitive == "Capsule") {
        return Stray(0.5f, CapsuleAngle(segments));
    }
    if (primitive == "Torus") {
        // Round the ring at its outer edge, plus round the tube (widened with the ring).
        return Stray(0.5f, RoundAngle(segments)) +
               Stray(0.15f, TubeAngle(segments)) * Widen(RoundAngle(segments));
    }
    return Stray(0.5f, RoundAngle(segments)); // cylinder and cone: straight along the axis
}

std::shared_ptr<const Mesh> MeshDetail::Get(const std::string& primitive, int segments) {
    if (!HasLevels(primitive) || segments >= kSegments.front()) {
        return MeshCache::Get(primitive);
    }
    segments = std::max(segments, 3);
    auto& cache = Cache();
    const auto key = std::make_pair(primitive, segments);
    if (auto it = cache.find(key); it != cache.end()) {
        return it->second;
    }
    Mesh mesh;
    if (primitive == "Sphere") {
        mesh = Mesh::Sphere(segments, SphereRings(segments));
    } else if (primitive == "Capsule") {
        mesh = Mesh::Capsule(segments, CapsuleRings(segments));
    } else if (primitive == "Cylinder") {
        mesh = Mesh::Cylinder(segments);
    } else if (primitive == "Cone") {
        mesh = Mesh::Cone(segments);
    } else {
        mesh = Mesh::Torus(segments, TorusSides(segments));
    }
    // Corners out from the centre (a sphere), the cap's centre (a capsule), the axis (a cylinder,
    // a cone) or the tube's core and then the axis (a torus).
    for (Vector3& p : mesh.positions) {
        if (primitive == "Sphere") {
            p = p * Widen(SphereAngle(segments));
        } else if (primitive == "Capsule") {
            const Vector3 centre(0.0f, p.y >= 0.0f ? 0.5f : -0.5f, 0.0f);
            p = centre + (p - centre) * Widen(CapsuleAngle(segments));
        } else if (primitive == "Torus") {
            const float r = std::sqrt(p.x * p.x + p.z * p.z);
            const float tube = Widen(TubeAngle(segments));
            const float wider = (0.35f + (r - 0.35f) * tube) * Widen(RoundAngle(segments));
            const float scale = r > 0.0f ? wider / r : 1.0f;
            p = {p.x * scale, p.y * tube, p.z * scale};
        } else {
            const float round = Widen(RoundAngle(segments));
            p = {p.x * round, p.y, p.z * round};
        }
    }
    mesh.name = primitive + "/" + std::to_string(segments);
    auto shared = std::make_shared<const Mesh>(std::move(mesh));
    cache.emplace(key, shared);
    return shared;
}

std::shared_ptr<const Mesh> MeshDetail::Ring(int segments) {
    return Measured(SphereKind::Ring, std::max(segments, 3)).mesh;
}

float MeshDetail::RingError(int segments) {
    return Measured(SphereKind::Ring, std::max(segments, 3)).error;
}

std::shared_ptr<const Mesh> MeshDetail::Geodesic(int frequency) {
    return Measured(SphereKind::Geodesic, std::max(frequency, 1)).mesh;
}

float MeshDetail::GeodesicError(int frequency) {
    return Measured(SphereKind::Geodesic, std::max(frequency, 1)).error;
}

std::shared_ptr<const Mesh> MeshDetail::Spread(int corners) {
    return Measured(SphereKind::Spread, std::max(corners, 4)).mesh;
}

float MeshDetail::SpreadError(int corners) {
    return Measured(SphereKind::Spread, std::max(corners, 4)).error;
}

std::shared_ptr<const Mesh> MeshDetail::Fitting(const std::string& primitive, float tolerance, bool shadow) {
    if (!HasLevels(primitive)) {
        return nullptr;
    }
    if (primitive == "Sphere") {
        // The first that is close enough has the fewest triangles; the rest are never made.
        for (const SphereBuild& b : SphereBuilds()) {
            if (b.kind == SphereKind::Lathe) {
                if (Error(primitive, b.n) <= tolerance) {
                    return Get(primitive, b.n);
                }
            } else if (b.kind == SphereKind::Ring || shadow) {
                if (const MeasuredBuild& m = Measured(b.kind, b.n); m.error <= tolerance) {
                    return m.mesh;
                }
            }
        }
        return nullptr;
    }
    for (auto n = kSegments.rbegin(); n != kSegments.rend() - 1; ++n) {
        if (Error(primitive, *n) <= tolerance) {
            return Get(primitive, *n);
        }
    }
    return nullptr;
}

void MeshDetail::ClearCache() {
    Cache().clear();
    MeasuredCache().clear();
}

} // namespace engine
