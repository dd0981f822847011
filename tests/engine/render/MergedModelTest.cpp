#include "engine/render/MergedModel.h"

#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/render/MeshCache.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ModelBuilder.h"
#include "engine/render/ModelDescription.h"

namespace engine {
namespace {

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
    const Expect expects[] = {
        {"Torso", "Sphere", false}, {"Ear", "Cone", true}, {"Tip", "Box", false}, {"Tail", "Capsule", false}};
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
            ASSERT_EQ(mesh.positions[firstVertex + v], source->positions[v]) << e.name;
        }
        // The first triangle, as stored: the source's, turned over when mirrored.
        const auto base = static_cast<std::uint32_t>(firstVertex);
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
    other.parts[2].primitive = "Sphere";
    const MergedModel* c = ModelBuilder::Build(other)->GetComponent<MergedModel>();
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
    EXPECT_TRUE(MergedModel::DrawsPart(*tail));
    root->GetComponent<MergedModel>()->SetEnabled(false);
    EXPECT_FALSE(MergedModel::DrawsPart(*tail)) << "a disabled merged model leaves its parts to draw alone";
}

} // namespace
} // namespace engine
