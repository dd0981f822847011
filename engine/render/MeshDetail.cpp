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

// A sphere build of nearly even triangles, its corners widened like the lathe builds'.
struct EvenBuild {
    std::shared_ptr<const Mesh> mesh;
    float error = 0.0f;
};

EvenBuild Widened(Mesh mesh, std::string name) {
    // The faces are not quite alike: the widest angle from a face's middle to its corners, over
    // all of them, sets how far the corners go out.
    float nearest = 1.0f;
    for (std::size_t t = 0; t + 2 < mesh.indices.size(); t += 3) {
        const Vector3 a = mesh.positions[mesh.indices[t]];
        const Vector3 n =
            Vector3::Cross(mesh.positions[mesh.indices[t + 1]] - a, mesh.positions[mesh.indices[t + 2]] - a)
                .Normalized();
        nearest = std::min(nearest, std::fabs(Vector3::Dot(n, a)) / a.Magnitude());
    }
    const float halfAngle = std::acos(std::clamp(nearest, -1.0f, 1.0f));
    for (Vector3& p : mesh.positions) {
        p = p * Widen(halfAngle);
    }
    mesh.name = std::move(name);
    return {std::make_shared<const Mesh>(std::move(mesh)), Stray(0.5f, halfAngle)};
}

std::map<std::pair<bool, int>, EvenBuild>& EvenCache() {
    static std::map<std::pair<bool, int>, EvenBuild> cache;
    return cache;
}

// Geodesic (true) by frequency, or spread (false) by corners.
const EvenBuild& Even(bool geodesic, int n) {
    auto& cache = EvenCache();
    const auto key = std::make_pair(geodesic, n);
    if (auto it = cache.find(key); it != cache.end()) {
        return it->second;
    }
    EvenBuild build = geodesic ? Widened(Mesh::Geosphere(n), "Geosphere/" + std::to_string(n))
                               : Widened(Mesh::SpreadSphere(n), "SpreadSphere/" + std::to_string(n));
    return cache.emplace(key, std::move(build)).first->second;
}

// Every sphere build, fewest triangles first (counts known before any is made).
struct SphereBuild {
    std::size_t triangles;
    enum class Kind { Lathe, Geodesic, Spread } kind;
    int n;
};

const std::vector<SphereBuild>& SphereBuilds() {
    static const std::vector<SphereBuild> builds = [] {
        std::vector<SphereBuild> b;
        for (std::size_t k = 1; k < MeshDetail::kSegments.size(); ++k) {
            const int s = MeshDetail::kSegments[k];
            b.push_back(
                {static_cast<std::size_t>(s * (2 * SphereRings(s) - 2)), SphereBuild::Kind::Lathe, s});
        }
        for (const int f : MeshDetail::kFrequencies) {
            b.push_back({static_cast<std::size_t>(20 * f * f), SphereBuild::Kind::Geodesic, f});
        }
        for (const int c : MeshDetail::kSpreads) {
            b.push_back({static_cast<std::size_t>(2 * c - 4), SphereBuild::Kind::Spread, c});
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

std::shared_ptr<const Mesh> MeshDetail::Geodesic(int frequency) {
    return Even(true, std::max(frequency, 1)).mesh;
}

float MeshDetail::GeodesicError(int frequency) {
    return Even(true, std::max(frequency, 1)).error;
}

std::shared_ptr<const Mesh> MeshDetail::Spread(int corners) {
    return Even(false, std::max(corners, 4)).mesh;
}

float MeshDetail::SpreadError(int corners) {
    return Even(false, std::max(corners, 4)).error;
}

std::shared_ptr<const Mesh> MeshDetail::Fitting(const std::string& primitive, float tolerance, bool even) {
    if (!HasLevels(primitive)) {
        return nullptr;
    }
    if (primitive == "Sphere" && even) {
        // The first that is close enough has the fewest triangles; the rest are never made.
        for (const SphereBuild& b : SphereBuilds()) {
            if (b.kind == SphereBuild::Kind::Lathe) {
                if (Error(primitive, b.n) <= tolerance) {
                    return Get(primitive, b.n);
                }
            } else if (const EvenBuild& even = Even(b.kind == SphereBuild::Kind::Geodesic, b.n);
                       even.error <= tolerance) {
                return even.mesh;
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
    EvenCache().clear();
}

} // namespace engine
