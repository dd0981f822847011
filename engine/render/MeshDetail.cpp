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

void MeshDetail::ClearCache() {
    Cache().clear();
}

} // namespace engine
