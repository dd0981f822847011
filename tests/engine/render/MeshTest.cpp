/*
 * Checks generated meshes against geometry that can be worked out by hand, then the cache that
 * hands meshes out by name and the renderer that holds their materials. A table of shapes feeds
 * one parameterised test, which checks the arrays and indices of a mesh first and then relies on
 * them to test winding, bounds and volume. Separate tests cover merging with colours, exact grid
 * counts, sharing through the cache and copying of materials. Cache and world are global state, so
 * the tests that use them reset them first.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <functional>

#include "engine/core/GameObject.h"
#include "engine/core/Mathf.h"
#include "engine/core/World.h"
#include "engine/render/Material.h"
#include "engine/render/MeshCache.h"
#include "engine/render/MeshRenderer.h"

namespace engine {
namespace {

// Signed volume by the divergence theorem: positive only if every face winds outwards.
float SignedVolume(const Mesh& m) {
    // Each triangle adds six times the signed volume of the tetrahedron it spans with the origin.
    // On a closed mesh the parts outside the surface cancel, so the origin may lie anywhere; on an
    // open one the sum depends on where it lies.
    double v = 0;
    for (std::size_t t = 0; t < m.indices.size(); t += 3) {
        const Vector3 a = m.positions[m.indices[t]], b = m.positions[m.indices[t + 1]],
                      c = m.positions[m.indices[t + 2]];
        v += Vector3::Dot(a, Vector3::Cross(b, c));
    }
    return static_cast<float>(v / 6.0);
}

// One row of the table: how to build a mesh and what its ideal shape measures. Round shapes are
// made of flat faces, so the volume gets a wide tolerance, while the bounds must match closely.
struct Shape {
    const char* name;
    // Called inside the test body, so registering the table builds no mesh.
    std::function<Mesh()> make;
    // False for flat sheets, which enclose nothing; their volume entry is then not read.
    bool closed;
    float volume; // of the ideal shape
    Vector3 min, max;
};

// GoogleTest finds this overload by argument-dependent lookup, so it has to stay in the namespace
// of Shape. Without it a failing case would be shown as a dump of bytes.
void PrintTo(const Shape& s, std::ostream* os) {
    *os << s.name;
}

class MeshShapeTest : public ::testing::TestWithParam<Shape> {};

TEST_P(MeshShapeTest, IsWellFormedAndWindsOutwards) {
    const Shape& s = GetParam();
    const Mesh m = s.make();
    ASSERT_GT(m.TriangleCount(), 0u);
    // The loops read t + 1 and t + 2, so a partial triangle at the end has to stop the test here.
    ASSERT_EQ(m.indices.size() % 3, 0u);
    ASSERT_EQ(m.normals.size(), m.VertexCount());
    ASSERT_EQ(m.uvs.size(), m.VertexCount());
    for (std::uint32_t i : m.indices) {
        ASSERT_LT(i, m.VertexCount());
    }
    for (Vector3 n : m.normals) {
        ASSERT_NEAR(n.Magnitude(), 1.0f, 1e-4f);
    }
    int inward = 0;
    for (std::size_t t = 0; t < m.indices.size(); t += 3) {
        const std::uint32_t a = m.indices[t], b = m.indices[t + 1], c = m.indices[t + 2];
        const Vector3 face = Vector3::Cross(m.positions[b] - m.positions[a], m.positions[c] - m.positions[a]);
        const Vector3 smooth = m.normals[a] + m.normals[b] + m.normals[c];
        // The normal given by the winding must point the same way as the summed vertex normals. A
        // triangle without area has a zero cross product, so it counts as a failure too.
        inward += Vector3::Dot(face, smooth) <= 0.0f ? 1 : 0;
    }
    EXPECT_EQ(inward, 0) << "triangles whose winding disagrees with their normals";
    Vector3 lo, hi;
    m.Bounds(lo, hi);
    EXPECT_NEAR(lo.x, s.min.x, 1e-4f);
    EXPECT_NEAR(lo.y, s.min.y, 1e-4f);
    EXPECT_NEAR(lo.z, s.min.z, 1e-4f);
    EXPECT_NEAR(hi.x, s.max.x, 1e-4f);
    EXPECT_NEAR(hi.y, s.max.y, 1e-4f);
    EXPECT_NEAR(hi.z, s.max.z, 1e-4f);
    if (s.closed) {
        // Three percent leaves room for the flat facets: the sphere may be off from pi / 6, about
        // 0.524, by about 0.016. A mesh turned inside out gives a negative volume and fails.
        EXPECT_NEAR(SignedVolume(m), s.volume, s.volume * 0.03f);
    }
}

constexpr float kPi = Mathf::PI;
INSTANTIATE_TEST_SUITE_P(
    Primitives, MeshShapeTest,
    ::testing::Values(
        Shape{"Sphere",
              [] { return Mesh::Sphere(32, 24); },
              true,
              kPi / 6,
              {-0.5f, -0.5f, -0.5f},
              {0.5f, 0.5f, 0.5f}},
        Shape{"Box", [] { return Mesh::Box(); }, true, 1.0f, {-0.5f, -0.5f, -0.5f}, {0.5f, 0.5f, 0.5f}},
        Shape{"Capsule",
              [] { return Mesh::Capsule(32, 12); },
              true,
              kPi * 0.25f + kPi / 6,
              {-0.5f, -1, -0.5f},
              {0.5f, 1, 0.5f}},
        Shape{"Cylinder",
              [] { return Mesh::Cylinder(48); },
              true,
              kPi * 0.5f,
              {-0.5f, -1, -0.5f},
              {0.5f, 1, 0.5f}},
        Shape{"Cone",
              [] { return Mesh::Cone(48); },
              true,
              kPi * 0.25f / 3,
              {-0.5f, -0.5f, -0.5f},
              {0.5f, 0.5f, 0.5f}},
        Shape{"Torus",
              [] { return Mesh::Torus(48, 24); },
              true,
              2 * kPi* kPi * 0.35f * 0.15f * 0.15f,
              {-0.5f, -0.15f, -0.5f},
              {0.5f, 0.15f, 0.5f}},
        Shape{"Plane", [] { return Mesh::Plane(4); }, false, 0, {-0.5f, 0, -0.5f}, {0.5f, 0, 0.5f}},
        Shape{"Quad", [] { return Mesh::Quad(); }, false, 0, {-0.5f, -0.5f, 0}, {0.5f, 0.5f, 0}},
        Shape{"Star",
              [] { return Mesh::Star(5, 0.45f, 0.3f); },
              true,
              5 * 0.5f * 0.225f * std::sin(kPi / 5) * 0.3f,
              {-0.5f * std::cos(kPi / 10), 0.5f * std::sin(kPi * 1.3f), -0.15f},
              {0.5f * std::cos(kPi / 10), 0.5f, 0.15f}},
        // Merged props: a box stretched, mirrored and moved, next to a plain one.
        Shape{"Appended",
              [] {
                  Mesh m;
                  // Scaling x by -2 mirrors the box, so Append has to flip its winding to keep the
                  // faces outwards. Otherwise the volumes would sum to -2 + 1 = -1, not 2 + 1 = 3.
                  // This box spans x from 2 to 4.
                  m.Append(Mesh::Box(), Matrix4x4::TRS({3, 0, 0}, Quaternion::Identity(), {-2, 1, 1}));
                  m.Append(Mesh::Box(), Matrix4x4::Translate({0, 2, 0}));
                  return m;
              },
              true,
              3.0f,
              {-0.5f, -0.5f, -0.5f},
              {4.0f, 2.5f, 0.5f}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(MeshTest, AppendedPartsKeepTheirColoursTintedAndCountARevision) {
    Mesh part = Mesh::Quad();
    part.colors.assign(part.VertexCount(), Color(0.5f, 1.0f, 1.0f, 1.0f));
    Mesh m;
    m.Append(Mesh::Quad(), Matrix4x4::Identity()); // no colours of its own: white
    const std::uint64_t revision = m.revision;
    // The tint multiplies each channel: (0.5, 1, 1, 1) by (1, 0.5, 1, 0.5) gives (0.5, 0.5, 1,
    // 0.5).
    m.Append(part, Matrix4x4::Translate({0, 0, 5}), Color(1.0f, 0.5f, 1.0f, 0.5f));
    EXPECT_GT(m.revision, revision);
    ASSERT_EQ(m.colors.size(), m.VertexCount());
    EXPECT_EQ(m.colors.front(), Color::White());
    EXPECT_EQ(m.colors.back(), Color(0.5f, 0.5f, 1.0f, 0.5f));
    EXPECT_FLOAT_EQ(m.positions.back().z, 5.0f);
    m.Clear();
    EXPECT_EQ(m.VertexCount(), 0u);
    // With one step counted for the Append, Clear has to count another and must not start again
    // from zero.
    EXPECT_GT(m.revision, revision + 1);
}

TEST(MeshTest, GridCountsFollowTheirResolution) {
    // Eight cells around need nine columns, as the seam is stored twice: 9 * 7 = 63 vertices.
    const Mesh sphere = Mesh::Sphere(8, 6);
    EXPECT_EQ(sphere.VertexCount(), 9u * 7u);
    // Each pole ring loses its collapsed triangles: 2 per cell, minus one per cell at each pole.
    EXPECT_EQ(sphere.TriangleCount(), 2u * 8u * 6u - 2u * 8u);
    const Mesh plane = Mesh::Plane(3);
    EXPECT_EQ(plane.VertexCount(), 16u);
    EXPECT_EQ(plane.TriangleCount(), 18u);
    // Four vertices on each of six faces, not eight shared corners, so that a face can have its
    // own flat normals.
    const Mesh box = Mesh::Box();
    EXPECT_EQ(box.VertexCount(), 24u);
    EXPECT_EQ(box.TriangleCount(), 12u);
    for (Vector3 n : plane.normals) {
        EXPECT_EQ(n, Vector3::Up());
    }
}

TEST(MeshTest, CacheSharesPrimitivesAndKnowsOnlyWhatItHas) {
    MeshCache::Clear();
    auto a = MeshCache::Get("Sphere");
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(a, MeshCache::Get("Sphere"));
    EXPECT_EQ(a->name, "Sphere");
    EXPECT_EQ(MeshCache::Get("Dodecahedron"), nullptr);
    // Add also writes the name into the mesh. Plane(2) has 3 * 3 = 9 vertices.
    MeshCache::Add("Ground", Mesh::Plane(2));
    ASSERT_NE(MeshCache::Get("Ground"), nullptr);
    EXPECT_EQ(MeshCache::Get("Ground")->name, "Ground");
    EXPECT_EQ(MeshCache::Get("Ground")->VertexCount(), 9u);
    MeshCache::Clear();
    EXPECT_NE(MeshCache::Get("Sphere"), a); // rebuilt after a clear
}

TEST(MeshRendererTest, OwnMaterialsAreCopiesSoSharedOnesStayUntouched) {
    World::Reset();
    auto shared = std::make_shared<Material>(ShaderKind::PlanarShadow);
    EXPECT_EQ(shared->renderQueue, Material::QueueShadow);
    EXPECT_TRUE(shared->HasFloat("planeHeight"));
    auto* a = GameObject::Create("A")->AddComponent<MeshRenderer>();
    auto* b = GameObject::Create("B")->AddComponent<MeshRenderer>();
    a->SetSharedMaterial(shared);
    b->SetSharedMaterial(shared);
    EXPECT_FALSE(a->HasInstancedMaterials());
    // Calling material() is what makes the copy. The later call has to return that same copy, as
    // it reads 0.25 back.
    a->material().SetFloat("planeHeight", 0.25f);
    EXPECT_TRUE(a->HasInstancedMaterials());
    EXPECT_FLOAT_EQ(a->material().planeHeight(), 0.25f);
    EXPECT_FLOAT_EQ(shared->planeHeight(), 0.0f);
    EXPECT_EQ(b->sharedMaterial(), shared.get());
    EXPECT_NE(a->sharedMaterial(), shared.get());
    // A renderer without materials gets a default one on demand.
    auto* c = GameObject::Create("C")->AddComponent<MeshRenderer>();
    EXPECT_EQ(c->material().shader, ShaderKind::Toon);
    EXPECT_EQ(c->sharedMaterials().size(), 1u);
    // There is no fixture to clean up, so the objects are removed here.
    World::Reset();
}

} // namespace
} // namespace engine
