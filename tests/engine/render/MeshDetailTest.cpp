#include "engine/render/MeshDetail.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <tuple>
#include <vector>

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

// Every triangle of a sphere build faces out, and each edge is met by exactly two of them the
// other way: a closed surface with no holes or folds. Corners that share a place are one vertex
// or, along a texture seam, one place (edges are matched by place).
void ExpectClosedAndFacingOut(const Mesh& mesh, const std::string& name) {
    const auto place = [&](std::uint32_t i) {
        const Vector3 p = mesh.positions[i];
        return std::make_tuple(std::lround(p.x * 1e4f), std::lround(p.y * 1e4f), std::lround(p.z * 1e4f));
    };
    std::map<std::pair<decltype(place(0)), decltype(place(0))>, int> edges;
    const auto& ix = mesh.indices;
    for (std::size_t t = 0; t + 2 < ix.size(); t += 3) {
        const Vector3 p0 = mesh.positions[ix[t]], p1 = mesh.positions[ix[t + 1]],
                      p2 = mesh.positions[ix[t + 2]];
        EXPECT_GT(Vector3::Dot(Vector3::Cross(p1 - p0, p2 - p0), p0 + p1 + p2), 0.0f) << name;
        for (int k = 0; k < 3; ++k) {
            ++edges[{place(ix[t + k]), place(ix[t + (k + 1) % 3])}];
        }
    }
    for (const auto& [edge, count] : edges) {
        EXPECT_EQ(count, 1) << name;
        EXPECT_EQ(edges.count({edge.second, edge.first}), 1u) << name << ": an open edge";
    }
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

// Ring spheres: the lathe sphere's rings with fewer segments towards the poles, a closed surface
// facing out, true to its error, with fewer triangles than the lathe build of its segments and
// texture coordinates that run round the axis and up the rings as the lathe build's do.
TEST(MeshDetailTest, RingSpheresAreClosedTrueAndLeanerThanTheirLathe) {
    for (std::size_t k = 1; k < MeshDetail::kSegments.size(); ++k) {
        const int s = MeshDetail::kSegments[k];
        const auto ring = MeshDetail::Ring(s);
        ASSERT_NE(ring, nullptr) << s;
        EXPECT_EQ(MeshDetail::Ring(s), ring) << "made once";
        EXPECT_TRUE(ring->closed);
        ExpectClosedAndFacingOut(*ring, "ring " + std::to_string(s));
        const float stray = FarthestStray(*ring, kRound[0].depth);
        EXPECT_LE(stray, MeshDetail::RingError(s) + 1e-5f) << s;
        EXPECT_GE(stray, 0.5f * MeshDetail::RingError(s)) << s;
        EXPECT_LE(ring->TriangleCount(), MeshDetail::Get("Sphere", s)->TriangleCount()) << s;
        for (std::size_t v = 0; v < ring->VertexCount(); ++v) {
            const Vector3 n = ring->normals[v];
            ASSERT_NEAR(n.Magnitude(), 1.0f, 1e-4f) << s;
            EXPECT_NEAR(ring->uvs[v].y, std::asin(n.y) / 3.14159265f + 0.5f, 1e-3f) << s;
            if (std::fabs(n.y) < 0.999f) {
                const float around = std::atan2(n.z, n.x) / (2.0f * 3.14159265f);
                const float u = ring->uvs[v].x;
                EXPECT_NEAR(std::fabs(u - around - std::round(u - around)), 0.0f, 1e-3f) << s;
            }
        }
    }
    EXPECT_LT(MeshDetail::Ring(16)->TriangleCount(), MeshDetail::Get("Sphere", 16)->TriangleCount() * 3 / 4);
}

// Geodesic and spread spheres: each a closed surface facing out, within its error of the sphere
// and not far inside it, and about half the triangles of a lathe sphere as true.
TEST(MeshDetailTest, EvenSpheresAreClosedTrueToTheirErrorAndLean) {
    struct Build {
        std::string name;
        std::shared_ptr<const Mesh> mesh;
        float error;
        std::size_t triangles;
    };
    std::vector<Build> builds;
    for (const int f : MeshDetail::kFrequencies) {
        builds.push_back({"geodesic " + std::to_string(f), MeshDetail::Geodesic(f),
                          MeshDetail::GeodesicError(f), static_cast<std::size_t>(20 * f * f)});
    }
    for (const int c : MeshDetail::kSpreads) {
        builds.push_back({"spread " + std::to_string(c), MeshDetail::Spread(c), MeshDetail::SpreadError(c),
                          static_cast<std::size_t>(2 * c - 4)});
    }
    const Depth sphere = kRound[0].depth;
    for (const Build& b : builds) {
        ASSERT_NE(b.mesh, nullptr) << b.name;
        EXPECT_TRUE(b.mesh->closed) << b.name;
        EXPECT_EQ(b.mesh->TriangleCount(), b.triangles) << b.name;
        EXPECT_EQ(b.mesh->VertexCount(), b.triangles / 2 + 2) << b.name << ": every corner shared";
        const float stray = FarthestStray(*b.mesh, sphere);
        EXPECT_LE(stray, b.error + 1e-5f) << b.name;
        EXPECT_GE(stray, 0.5f * b.error) << b.name;
        ExpectClosedAndFacingOut(*b.mesh, b.name);
        // As true as a lathe sphere with no more than 0.6 of its triangles, wherever one is.
        for (std::size_t k = 1; k < MeshDetail::kSegments.size(); ++k) {
            const int s = MeshDetail::kSegments[k];
            if (MeshDetail::Error("Sphere", s) <= b.error) {
                EXPECT_LE(static_cast<float>(b.triangles),
                          0.6f * static_cast<float>(MeshDetail::Get("Sphere", s)->TriangleCount()))
                    << b.name << " against " << s << " segments";
                break;
            }
        }
    }
    // The spreads that settle into the Platonic solids: the tetrahedron, the octahedron and the
    // icosahedron, whose faces are all alike.
    const auto platonic = [](float cosine) { return 0.5f * (2.0f / (1.0f + cosine) - 1.0f); };
    EXPECT_NEAR(MeshDetail::SpreadError(4), platonic(1.0f / 3.0f), 1e-3f);
    EXPECT_NEAR(MeshDetail::SpreadError(6), platonic(1.0f / std::sqrt(3.0f)), 1e-3f);
    EXPECT_NEAR(MeshDetail::SpreadError(12), platonic(0.7946545f), 1e-3f);
}

// A part takes the build with the fewest triangles among those close enough: of every kind for a
// flat shadow, lathe and ring builds for lit parts.
TEST(MeshDetailTest, TheFittingBuildHasTheFewestTrianglesWithinTheTolerance) {
    for (const float tolerance : {0.3f, 0.2f, 0.1f, 0.06f, 0.03f, 0.02f, 0.01f, 0.005f, 0.003f}) {
        std::size_t fewest = MeshCache::Get("Sphere")->TriangleCount() + 1, fewestLathe = fewest;
        for (std::size_t k = 1; k < MeshDetail::kSegments.size(); ++k) {
            const int s = MeshDetail::kSegments[k];
            if (MeshDetail::Error("Sphere", s) <= tolerance) {
                fewestLathe = std::min(fewestLathe, MeshDetail::Get("Sphere", s)->TriangleCount());
            }
        }
        for (std::size_t k = 1; k < MeshDetail::kSegments.size(); ++k) {
            const int s = MeshDetail::kSegments[k];
            if (MeshDetail::RingError(s) <= tolerance) {
                fewestLathe = std::min(fewestLathe, MeshDetail::Ring(s)->TriangleCount());
            }
        }
        fewest = fewestLathe;
        for (const int f : MeshDetail::kFrequencies) {
            if (MeshDetail::GeodesicError(f) <= tolerance) {
                fewest = std::min(fewest, MeshDetail::Geodesic(f)->TriangleCount());
            }
        }
        for (const int c : MeshDetail::kSpreads) {
            if (MeshDetail::SpreadError(c) <= tolerance) {
                fewest = std::min(fewest, MeshDetail::Spread(c)->TriangleCount());
            }
        }
        const auto flat = MeshDetail::Fitting("Sphere", tolerance, true);
        const auto lit = MeshDetail::Fitting("Sphere", tolerance, false);
        ASSERT_NE(flat, nullptr) << tolerance;
        EXPECT_EQ(flat->TriangleCount(), fewest) << tolerance;
        // Lit parts keep to builds in rings round the axis, which line up where parts cross.
        if (fewestLathe > MeshCache::Get("Sphere")->TriangleCount()) {
            EXPECT_EQ(lit, nullptr) << tolerance << ": none is close enough, so as built";
        } else {
            ASSERT_NE(lit, nullptr) << tolerance;
            EXPECT_EQ(lit->TriangleCount(), fewestLathe) << tolerance;
            EXPECT_TRUE(lit->name.rfind("Sphere/", 0) == 0 || lit->name.rfind("RingSphere/", 0) == 0)
                << tolerance << ": " << lit->name;
        }
        EXPECT_LT(fewest, fewestLathe) << tolerance;
    }
    // Closer than any coarse build: the part stays as built. Other primitives: the coarsest
    // lathe build that is close enough.
    EXPECT_EQ(MeshDetail::Fitting("Sphere", 1e-4f, true), nullptr);
    EXPECT_EQ(MeshDetail::Fitting("Capsule", 0.02f, true), MeshDetail::Get("Capsule", 10));
    EXPECT_EQ(MeshDetail::Fitting("Box", 1.0f, true), nullptr);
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
