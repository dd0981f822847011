#include "engine/render/MeshDetail.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>

#include "engine/render/MeshCache.h"

namespace engine {
namespace {

// How far a point lies inside the true surface of a primitive (negative: outside).
using Depth = std::function<float(Vector3)>;

float Radial(Vector3 p) {
    return std::sqrt(p.x * p.x + p.z * p.z);
}

struct Primitive {
    const char* name;
    Depth depth;
};

const Primitive kRound[] = {
    {"Sphere", [](Vector3 p) { return 0.5f - p.Magnitude(); }},
    {"Capsule",
     [](Vector3 p) {
         const float y = std::clamp(p.y, -0.5f, 0.5f);
         return 0.5f - (p - Vector3(0, y, 0)).Magnitude();
     }},
    {"Cylinder", [](Vector3 p) { return std::min(0.5f - Radial(p), 1.0f - std::fabs(p.y)); }},
    {"Cone",
     [](Vector3 p) {
         // The slope from the rim (0.5, -0.5) to the apex (0, 0.5), its outward normal (1, 0.5).
         const float slope = -((Radial(p) - 0.5f) + 0.5f * (p.y + 0.5f)) / std::sqrt(1.25f);
         return std::min(slope, p.y + 0.5f);
     }},
    {"Torus",
     [](Vector3 p) {
         const float r = Radial(p) - 0.35f;
         return 0.15f - std::sqrt(r * r + p.y * p.y);
     }},
};

// The farthest any point of the triangles lies from the true surface, inside or out, over a grid
// of points on each.
float FarthestStray(const Mesh& mesh, const Depth& depth) {
    constexpr int kSteps = 8;
    float deepest = 0.0f;
    for (std::size_t t = 0; t + 2 < mesh.indices.size(); t += 3) {
        const Vector3 a = mesh.positions[mesh.indices[t]];
        const Vector3 b = mesh.positions[mesh.indices[t + 1]];
        const Vector3 c = mesh.positions[mesh.indices[t + 2]];
        for (int i = 0; i <= kSteps; ++i) {
            for (int j = 0; i + j <= kSteps; ++j) {
                const float u = static_cast<float>(i) / kSteps, v = static_cast<float>(j) / kSteps;
                deepest = std::max(deepest, std::fabs(depth(a + (b - a) * u + (c - a) * v)));
            }
        }
    }
    return deepest;
}

TEST(MeshDetailTest, EachBuildStraysFromTheSurfaceByItsErrorAndNoMore) {
    for (const Primitive& p : kRound) {
        const auto full = MeshCache::Get(p.name);
        EXPECT_EQ(MeshDetail::Get(p.name, MeshDetail::kSegments.front()), full) << p.name;
        EXPECT_EQ(MeshDetail::Error(p.name, MeshDetail::kSegments.front()), 0.0f) << p.name;
        std::size_t finerTriangles = full->TriangleCount();
        float finerError = 0.0f;
        for (std::size_t k = 1; k < MeshDetail::kSegments.size(); ++k) {
            const int segments = MeshDetail::kSegments[k];
            const auto mesh = MeshDetail::Get(p.name, segments);
            ASSERT_NE(mesh, nullptr) << p.name << " at " << segments;
            EXPECT_EQ(MeshDetail::Get(p.name, segments), mesh) << "made once";
            const float error = MeshDetail::Error(p.name, segments);
            const float stray = FarthestStray(*mesh, p.depth);
            // A bound that holds, and not so loose that it keeps parts finer than they need.
            EXPECT_LE(stray, error + 1e-5f) << p.name << " at " << segments;
            EXPECT_GE(stray, 0.5f * error) << p.name << " at " << segments;
            EXPECT_GT(error, finerError) << p.name << " at " << segments;
            EXPECT_LT(mesh->TriangleCount(), finerTriangles) << p.name << " at " << segments;
            // Corners sit outside the surface, faces cross it: neither way much more than the
            // other, so the build keeps its size instead of shrinking.
            float out = 0.0f, in = 0.0f;
            for (std::size_t v = 0; v < mesh->VertexCount(); ++v) {
                out = std::max(out, -p.depth(mesh->positions[v]));
                ASSERT_NEAR(mesh->normals[v].Magnitude(), 1.0f, 1e-4f) << p.name;
            }
            for (std::size_t t = 0; t + 2 < mesh->indices.size(); t += 3) {
                const Vector3 centre =
                    (mesh->positions[mesh->indices[t]] + mesh->positions[mesh->indices[t + 1]] +
                     mesh->positions[mesh->indices[t + 2]]) /
                    3.0f;
                in = std::max(in, p.depth(centre));
            }
            EXPECT_GT(out, 0.25f * error) << p.name << " at " << segments;
            EXPECT_GT(in, 0.25f * error) << p.name << " at " << segments;
            finerError = error;
            finerTriangles = mesh->TriangleCount();
        }
    }
}

TEST(MeshDetailTest, ExactPrimitivesAndOtherNamesHaveNoCoarserBuild) {
    for (const char* exact : {"Box", "Plane", "Quad", "Star"}) {
        EXPECT_FALSE(MeshDetail::HasLevels(exact)) << exact;
        EXPECT_EQ(MeshDetail::Get(exact, 4), MeshCache::Get(exact)) << exact;
        EXPECT_EQ(MeshDetail::Error(exact, 4), 0.0f) << exact;
    }
    EXPECT_EQ(MeshDetail::Get("NoSuchMesh", 8), nullptr);
}

TEST(MeshDetailTest, OnlyMeshesTheCacheMadeCountAsPrimitives) {
    EXPECT_EQ(MeshCache::PrimitiveOf(MeshCache::Get("Sphere").get()), "Sphere");
    const Mesh loose = Mesh::Sphere();
    EXPECT_EQ(MeshCache::PrimitiveOf(&loose), "") << "a sphere the cache did not make";
    // A mesh added under a primitive's name is somebody's own shape, never swapped for a sphere.
    Mesh blob = Mesh::Box();
    MeshCache::Add("Sphere", blob);
    EXPECT_EQ(MeshCache::PrimitiveOf(MeshCache::Get("Sphere").get()), "");
    MeshCache::Clear();
    EXPECT_EQ(MeshCache::PrimitiveOf(MeshCache::Get("Sphere").get()), "Sphere");
}

} // namespace
} // namespace engine
