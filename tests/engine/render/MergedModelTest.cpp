/*
 * Checks that MergedModel joins a model's parts into one mesh without losing track of them, and
 * that its coarser levels stay within the error allowed at their size on screen. Index i stands
 * for the same part in the parts list, in a layout's ranges and in the mesh's per-vertex tags, and
 * the tests lean on that throughout. ModelBuilder::Build attaches the merged model in nearly every
 * test, while the last calls MergedModel::Attach itself to bring in a mesh of its own. The world
 * is reset before and after each test.
 */
#include "engine/render/MergedModel.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <utility>

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/render/MeshCache.h"
#include "engine/render/MeshDetail.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ModelBuilder.h"
#include "engine/render/ModelDescription.h"

namespace engine {
namespace {

// How far a range of triangles of a sphere 1 across strays from it, over a grid on each.
float SphereStray(const Mesh& mesh, const MergedModel::Layout::Range& range) {
    constexpr int kSteps = 6;
    float farthest = 0.0f;
    // The range counts indices, not triangles, hence steps of three.
    for (std::uint32_t t = range.firstIndex; t + 2 < range.firstIndex + range.indexCount; t += 3) {
        const Vector3 a = mesh.positions[mesh.indices[t]], b = mesh.positions[mesh.indices[t + 1]],
                      c = mesh.positions[mesh.indices[t + 2]];
        for (int i = 0; i <= kSteps; ++i) {
            // Keeping i + j within kSteps keeps u + v at 1 or less, so the points stay inside the
            // triangle: 28 of them for 6 steps, corners and edges included.
            for (int j = 0; i + j <= kSteps; ++j) {
                const float u = static_cast<float>(i) / kSteps, v = static_cast<float>(j) / kSteps;
                // The radius is 0.5, and the absolute value counts corners outside the sphere as
                // well as faces that cut inside. Positions are in the part's own unscaled space,
                // so callers multiply the result by the part's size.
                farthest = std::max(farthest, std::fabs(0.5f - (a + (b - a) * u + (c - a) * v).Magnitude()));
            }
        }
    }
    return farthest;
}

class MergedModelTest : public ::testing::Test {
protected:
    void SetUp() override { World::Reset(); }
    void TearDown() override { World::Reset(); }

    static ModelDescription Model() {
        auto r = ModelDescription::Parse(R"(model Pet
part Body empty
part Torso sphere parent Body scale 1 0.8 1
part Ear cone parent Torso pos 0.3 0.5 0 scale -0.2 0.3 0.2
part Tip box parent Ear pos 0 1 0 scale 1 1 -1
part Tail capsule parent Body scale 0.2
)");
        EXPECT_TRUE(r.errors.empty());
        return *r.model;
    }
};

TEST_F(MergedModelTest, PartsLieInOneMeshTaggedWithTheirIndexAndMirroredOnesTurned) {
    GameObject* root = ModelBuilder::Build(Model());
    const MergedModel* merged = root->GetComponent<MergedModel>();
    ASSERT_NE(merged, nullptr);
    ASSERT_EQ(merged->parts.size(), 4u); // the empty pivot has no mesh to merge
    const Mesh& mesh = *merged->mesh;
    EXPECT_EQ(mesh.parts.size(), mesh.positions.size());
    EXPECT_TRUE(mesh.colors.empty()) << "built-in primitives are white: no colours to carry";

    struct Expect {
        const char* name;
        const char* primitive;
        bool mirrored; // an odd number of negative scales from the root down to the part
    };
    // Ear has one negative scale. Tip adds a second below it, and two cancel out, so Tip is not
    // mirrored. The names follow the order of the description, without the empty Body.
    const Expect expects[] = {
        {"Torso", "Sphere", false}, {"Ear", "Cone", true}, {"Tip", "Box", false}, {"Tail", "Capsule", false}};
    // Start of the current part's block of vertices: the parts follow one another without gaps, so
    // each source's vertex count moves it on to the next.
    std::size_t firstVertex = 0;
    for (std::size_t i = 0; i < merged->parts.size(); ++i) {
        const MergedModel::Part& part = merged->parts[i];
        const Expect& e = expects[i];
        const auto source = MeshCache::Get(e.primitive);
        ASSERT_EQ(part.renderer->gameObject().name(), e.name);
        EXPECT_EQ(part.renderer->mergedPart, static_cast<int>(i));
        EXPECT_TRUE(MergedModel::DrawsPart(*part.renderer)) << e.name;
        EXPECT_EQ(part.mirrored, e.mirrored) << e.name;
        EXPECT_EQ(part.indexCount, source->indices.size()) << e.name;
        for (std::size_t v = 0; v < source->VertexCount(); ++v) {
            ASSERT_EQ(mesh.parts[firstVertex + v], i) << e.name;
            // The positions are the source's own, without the part's place or scale, so they match
            // exactly.
            ASSERT_EQ(mesh.positions[firstVertex + v], source->positions[v]) << e.name;
        }
        // The first triangle, as stored: the source's, turned over when mirrored.
        const auto base = static_cast<std::uint32_t>(firstVertex);
        // Indices are shifted by the part's first vertex. A mirroring scale reverses the winding,
        // so a source triangle 0, 1, 2 is stored as 0, 2, 1; unswapped, the part's faces would
        // point inwards once scaled.
        const std::uint32_t* t = &mesh.indices[part.firstIndex];
        const std::uint32_t* s = source->indices.data();
        EXPECT_EQ(t[0], base + s[0]) << e.name;
        EXPECT_EQ(t[1], base + (e.mirrored ? s[2] : s[1])) << e.name;
        EXPECT_EQ(t[2], base + (e.mirrored ? s[1] : s[2])) << e.name;
        firstVertex += source->VertexCount();
    }
    EXPECT_EQ(firstVertex, mesh.VertexCount());
}

TEST_F(MergedModelTest, ModelsOfTheSamePartsShareOneMesh) {
    const MergedModel* a = ModelBuilder::Build(Model())->GetComponent<MergedModel>();
    const MergedModel* b = ModelBuilder::Build(Model())->GetComponent<MergedModel>();
    ModelDescription other = Model();
    // In the description Ear has index 2, since the empty Body counts there; in the merged parts
    // it would be 1.
    other.parts[2].primitive = "Sphere";
    const MergedModel* c = ModelBuilder::Build(other)->GetComponent<MergedModel>();
    // This compares which mesh it is, not what it contains: equal descriptions must get the very
    // same object.
    EXPECT_EQ(a->mesh, b->mesh);
    EXPECT_NE(a->mesh, c->mesh);
}

TEST_F(MergedModelTest, APartLeavesTheMergedDrawWhenItsMeshOrModelChanges) {
    GameObject* root = ModelBuilder::Build(Model());
    auto* torso = root->transform().Find("Body/Torso")->gameObject().GetComponent<MeshRenderer>();
    auto* tail = root->transform().Find("Body/Tail")->gameObject().GetComponent<MeshRenderer>();
    ASSERT_TRUE(MergedModel::DrawsPart(*torso));
    torso->mesh = MeshCache::Get("Box"); // swapped by game code: drawn on its own from now on
    EXPECT_FALSE(MergedModel::DrawsPart(*torso));
    // Swapping one part's mesh must not push its neighbours out of the merged draw.
    EXPECT_TRUE(MergedModel::DrawsPart(*tail));
    root->GetComponent<MergedModel>()->SetEnabled(false);
    EXPECT_FALSE(MergedModel::DrawsPart(*tail)) << "a disabled merged model leaves its parts to draw alone";
}

TEST_F(MergedModelTest, LevelsAreChosenByTheSizeOnScreen) {
    struct Case {
        float pixelsPerUnit;
        int level;
    };
    // Four levels to each halving, from 256 pixels a unit; larger (or not a number) is level 0.
    const Case cases[] = {{1000.0f, 0}, {257.0f, 0}, {256.0f, 1},       {216.0f, 1}, {200.0f, 2},
                          {181.0f, 3},  {128.0f, 5}, {64.0f, 9},        {20.0f, 15}, {1.0f, 25},
                          {0.0f, 25},   {-5.0f, 25}, {std::nanf(""), 0}};
    // The expected values fit 1 + floor(4 * log2(256 / pixels)): 200 gives 1 + 1 = 2, 181 is just
    // past half a halving and gives 3, and 20 gives 1 + 14 = 15. One pixel would give 33 but stops
    // at the last level, 25, as zero and negative sizes do.
    for (const Case& c : cases) {
        EXPECT_EQ(MergedModel::LevelFor(c.pixelsPerUnit), c.level) << c.pixelsPerUnit;
    }
    // A level's own scale must lead back to that level, so rounding may not tip it into a
    // neighbour. Level 0 is left out, as it takes in every larger size.
    for (int level = 1; level < MergedModel::kLevels; ++level) {
        EXPECT_EQ(MergedModel::LevelFor(MergedModel::LevelScale(level)), level);
    }
}

TEST_F(MergedModelTest, SmallerLevelsHaveFewerTrianglesAndStayTrueToEveryPart) {
    const MergedModel* merged = ModelBuilder::Build(Model())->GetComponent<MergedModel>();
    // A level below 0 is treated as 0, and both calls return the same layout object.
    EXPECT_EQ(&merged->AtLevel(0), &merged->AtLevel(-1));
    EXPECT_EQ(merged->AtLevel(0).mesh, merged->mesh);
    std::size_t finer = merged->mesh->TriangleCount();
    for (int level = 1; level < MergedModel::kLevels; ++level) {
        const MergedModel::Layout& layout = merged->AtLevel(level);
        const Mesh& mesh = *layout.mesh;
        // Equal counts are allowed, since two neighbouring levels may settle on the same builds.
        EXPECT_LE(mesh.TriangleCount(), finer) << "level " << level;
        finer = mesh.TriangleCount();
        ASSERT_EQ(layout.ranges.size(), merged->parts.size());
        // The allowed error turned from pixels into model units: at 128 pixels a unit, one pixel
        // would be 1/128 of a unit. It grows with the level, which is what lets coarser builds in.
        const float tolerance = MergedModel::kMaxErrorPixels / MergedModel::LevelScale(level);
        for (std::size_t i = 0; i < merged->parts.size(); ++i) {
            const MergedModel::Part& part = merged->parts[i];
            const MergedModel::Layout::Range& range = layout.ranges[i];
            ASSERT_GT(range.indexCount, 0u) << "every part is drawn at level " << level;
            // Each triangle of the part's range belongs to that part.
            for (std::uint32_t k = range.firstIndex; k < range.firstIndex + range.indexCount; ++k) {
                ASSERT_EQ(mesh.parts[mesh.indices[k]], i) << "level " << level;
            }
            // Whatever build the part has, it strays less than the level allows (boxes never do).
            const std::string primitive = MeshCache::PrimitiveOf(part.source.get());
            // A coarse sphere may be a ring build, which the search by triangle count below does
            // not know, so its error is measured. A sphere with its full count goes on to the
            // search and finds the finest build, whose error is 0.
            if (primitive == "Sphere" && range.indexCount != part.source->TriangleCount() * 3) {
                // A coarse build, lathe or even: measured on the part's own triangles.
                EXPECT_LE(SphereStray(mesh, range) * part.size, tolerance + 1e-6f) << "level " << level;
                continue;
            }
            // Works out which build was used from its triangle count. A box matches at every n,
            // because it has a single build, and so ends on the last one; its error is 0 at each.
            int segments = MeshDetail::kSegments.front();
            for (const int n : MeshDetail::kSegments) {
                if (MeshDetail::Get(primitive, n)->TriangleCount() * 3 == range.indexCount) {
                    segments = n;
                }
            }
            EXPECT_LE(MeshDetail::Error(primitive, segments) * part.size, tolerance)
                << primitive << " at level " << level;
        }
    }
    EXPECT_LT(merged->AtLevel(MergedModel::kLevels - 1).mesh->TriangleCount(),
              merged->mesh->TriangleCount() / 4);
    // Models of the same parts share their levels' meshes.
    const MergedModel* twin = ModelBuilder::Build(Model())->GetComponent<MergedModel>();
    EXPECT_EQ(twin->AtLevel(6).mesh, merged->AtLevel(6).mesh);
}

TEST_F(MergedModelTest, ShadowCastersComeFirstSoAShadowIsOneRun) {
    auto r = ModelDescription::Parse(R"(model Pet
shadow 0
part Body sphere
part Eye sphere parent Body pos 0.3 0 0.4 scale 0.1 noshadow
part Tail capsule parent Body pos 0 0 -0.5 scale 0.2
part Nose sphere parent Body pos 0 0 0.5 scale 0.1 noshadow
part Leg capsule parent Body pos 0 -0.5 0 scale 0.2
)");
    ASSERT_TRUE(r.errors.empty());
    const MergedModel* merged = ModelBuilder::Build(*r.model)->GetComponent<MergedModel>();
    for (const auto& [level, shadow] : {std::pair{0, false}, {8, false}, {8, true}, {20, true}}) {
        const MergedModel::Layout& layout = shadow ? merged->ShadowAtLevel(level) : merged->AtLevel(level);
        // The starting values are the neutral ones for max and min, so the first range of each
        // kind replaces them.
        std::uint32_t castersEnd = 0, othersStart = UINT32_MAX;
        for (std::size_t i = 0; i < merged->parts.size(); ++i) {
            const auto& range = layout.ranges[i];
            if (merged->parts[i].castsShadow) {
                castersEnd = std::max(castersEnd, range.firstIndex + range.indexCount);
            } else {
                othersStart = std::min(othersStart, range.firstIndex);
            }
        }
        // The two meet only if the index runs of Body, Tail and Leg all come before those of Eye
        // and Nose, with no gap at the border. The casters can then be drawn as one run from index
        // 0.
        EXPECT_EQ(castersEnd, othersStart) << "level " << level << (shadow ? " for shadows" : "");
        EXPECT_EQ(layout.ranges[0].firstIndex, 0u);
    }
    // The parts keep the order of the description, Eye at 1 and Tail at 2; it is the index ranges
    // that are regrouped.
    EXPECT_FALSE(merged->parts[1].castsShadow);
    EXPECT_TRUE(merged->parts[2].castsShadow);
}

// A shadow's levels may take even spheres: fewer triangles, as true, and the lit levels keep
// the lathe builds whose seams line up where parts cross.
TEST_F(MergedModelTest, ShadowLevelsAreLeanerAndAsTrue) {
    const MergedModel* merged = ModelBuilder::Build(Model())->GetComponent<MergedModel>();
    // Level 0 is the model as built, so lit and shadow drawing share one layout there.
    EXPECT_EQ(&merged->ShadowAtLevel(0), &merged->AtLevel(0));
    const std::size_t torso = 0; // the sphere
    ASSERT_EQ(MeshCache::PrimitiveOf(merged->parts[torso].source.get()), "Sphere");
    int leaner = 0;
    for (int level = 1; level < MergedModel::kLevels; ++level) {
        const MergedModel::Layout& lit = merged->AtLevel(level);
        const MergedModel::Layout& flat = merged->ShadowAtLevel(level);
        EXPECT_EQ(&merged->ShadowAtLevel(level), &flat) << "merged once";
        EXPECT_LE(flat.mesh->TriangleCount(), lit.mesh->TriangleCount()) << "level " << level;
        leaner += flat.mesh->TriangleCount() < lit.mesh->TriangleCount() ? 1 : 0;
        const auto& range = flat.ranges[torso];
        const MergedModel::Part& part = merged->parts[torso];
        // The sphere as built counts as having no error, so the measurement applies to coarser
        // builds alone.
        if (range.indexCount != part.source->TriangleCount() * 3) {
            const float tolerance = MergedModel::kMaxErrorPixels / MergedModel::LevelScale(level);
            EXPECT_LE(SphereStray(*flat.mesh, range) * part.size, tolerance + 1e-6f) << "level " << level;
        }
        // The lit sphere is built in rings round its axis: as many triangles as a lathe or a
        // ring build.
        const std::uint32_t litCount = lit.ranges[torso].indexCount;
        // The layout does not say which build it took, so the triangle count is matched against
        // the full sphere and each lathe and ring build.
        bool rings = litCount == part.source->TriangleCount() * 3;
        for (const int n : MeshDetail::kSegments) {
            rings = rings || litCount == MeshDetail::Get("Sphere", n)->TriangleCount() * 3 ||
                    litCount == MeshDetail::Ring(n)->TriangleCount() * 3;
        }
        EXPECT_TRUE(rings) << "level " << level;
    }
    // A tie is allowed at any one level, so this count is what shows that shadows really gain:
    // they must be strictly leaner at more than half of the levels.
    EXPECT_GT(leaner, MergedModel::kLevels / 2);
}

TEST_F(MergedModelTest, MeshesOfTheirOwnAreNeverSwappedForCoarserOnes) {
    Mesh blob = Mesh::Sphere(40, 30); // a game's own mesh, round but not the cache's sphere
    // Added under its own name, the mesh is not reported as a primitive by the cache, however
    // round it is.
    MeshCache::Add("Blob", blob);
    GameObject* root = GameObject::Create("Odd");
    std::vector<MeshRenderer*> renderers;
    for (const char* mesh : {"Sphere", "Blob"}) {
        auto* r = GameObject::Create(mesh, &root->transform())->AddComponent<MeshRenderer>();
        r->mesh = MeshCache::Get(mesh);
        renderers.push_back(r);
    }
    const MergedModel* merged = MergedModel::Attach(*root, renderers, {false, false});
    ASSERT_NE(merged, nullptr);
    const MergedModel::Layout& coarse = merged->AtLevel(MergedModel::kLevels - 1);
    // The sphere beside it does shrink at the coarsest level, so the blob's full count below is a
    // choice and not a level that swapped nothing.
    EXPECT_LT(coarse.ranges[0].indexCount, MeshCache::Get("Sphere")->indices.size());
    EXPECT_EQ(coarse.ranges[1].indexCount, blob.indices.size()) << "the blob keeps every triangle";
}

} // namespace
} // namespace engine
