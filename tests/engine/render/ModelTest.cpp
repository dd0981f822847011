/*
 * Checks the path from a model's text description to a tree of game objects. Parse turns text into
 * parts or into errors, and ModelBuilder::Load reads such a text from below the resource root and
 * builds transforms, meshes and materials from it. The parser tests work on strings alone. The
 * builder tests write files to a temporary folder and use the world, the resource root and the
 * description cache, which are shared between tests and so are reset before and after each one.
 * The same small cat serves both halves.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/prefs/TempDir.h"
#include "engine/render/MeshCache.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ModelBuilder.h"
#include "engine/resources/Resources.h"

namespace engine {
namespace {

// The lines cover lower-case primitive names, scales of one and of three numbers, a part without a
// shadow, an empty part used as a parent and a material name in capitals. A '#' followed by a
// space begins a comment here, also at the end of a line, while one followed by hex digits is a
// colour, so the parser has to tell them apart.
const char* kCat = R"(# a small cat
model Cat
shadow 0.02 #10204080
part Body sphere pos 0 0.5 0 scale 1 0.8 1.2 color #F2C48D
part Head sphere parent Body pos 0 0.6 0.4 scale 0.7   # the head
part EarL cone parent Head pos -0.2 0.35 0 rot 0 0 20 scale 0.25 0.3 0.25 color #E0A070 material unlit
part Tail capsule parent Body pos 0 0.1 -0.6 rot -40 0 0 scale 0.15 0.4 0.15 noshadow
part Pivot empty parent Body pos 0 1 0
part Glass sphere parent Pivot color #FFFFFF80 material GREY texture Textures/Spots
)";

TEST(ModelDescriptionTest, ParsesPartsWithTheirPlacementLooksAndParents) {
    auto r = ModelDescription::Parse(kCat);
    // The streamed message is evaluated only when the check fails, so front() is not called on an
    // empty list.
    ASSERT_TRUE(r.errors.empty()) << r.errors.front();
    ASSERT_TRUE(r.model.has_value());
    // Refers into r, which therefore has to outlive m.
    const ModelDescription& m = *r.model;
    EXPECT_EQ(m.name, "Cat");
    ASSERT_EQ(m.parts.size(), 6u);
    ASSERT_TRUE(m.shadowHeight.has_value());
    EXPECT_FLOAT_EQ(*m.shadowHeight, 0.02f);
    // The last two hex digits are alpha: 0x80 is 128, and 128 / 255 is about 0.502.
    EXPECT_EQ(m.shadowColor, Color::Hex(0x102040, 128.0f / 255.0f));

    const ModelPart* body = m.Find("Body");
    ASSERT_NE(body, nullptr);
    // The text says 'sphere'; the parser stores the spelling that MeshCache takes as its key.
    EXPECT_EQ(body->primitive, "Sphere");
    EXPECT_EQ(body->parent, "");
    EXPECT_EQ(body->scale, Vector3(1, 0.8f, 1.2f));
    EXPECT_EQ(body->color, Color::Hex(0xF2C48D));
    EXPECT_EQ(body->shader, ShaderKind::Toon);

    const ModelPart* head = m.Find("Head");
    EXPECT_EQ(head->parent, "Body");
    EXPECT_EQ(head->scale, Vector3(0.7f, 0.7f, 0.7f)); // one number scales evenly
    // Head names no colour, so this is the default.
    EXPECT_EQ(head->color, Color::White());
    const ModelPart* ear = m.Find("EarL");
    EXPECT_EQ(ear->rotation, Vector3(0, 0, 20));
    EXPECT_EQ(ear->shader, ShaderKind::Unlit);
    EXPECT_FALSE(m.Find("Tail")->castsShadow);
    EXPECT_EQ(m.Find("Pivot")->primitive, "Empty");
    const ModelPart* glass = m.Find("Glass");
    // Written GREY in the text, so capitals are accepted in material names.
    EXPECT_EQ(glass->shader, ShaderKind::Grey);
    EXPECT_EQ(glass->texture, "Textures/Spots");
    EXPECT_NEAR(glass->color.a, 128.0f / 255.0f, 1e-6f);
    EXPECT_EQ(m.Find("Nose"), nullptr);
}

TEST(ModelDescriptionTest, BrokenInputNamesTheLineAndWhatIsWrong) {
    struct Case {
        const char* text;
        const char* error;
    };
    const Case cases[] = {
        {"part Body blob", "line 1: unknown primitive 'blob'"},
        {"part Body", "line 1: a part needs a name and a primitive"},
        {"\npart Body sphere pos 1 2", "line 2: 'pos' needs 3 numbers"},
        {"part Body sphere pos 1 x 2", "line 1: 'pos' takes numbers, not 'x'"},
        {"part Body sphere scale 1 2", "line 1: 'scale' takes one number or three"},
        {"part Body sphere scale", "line 1: 'scale' takes one number or three"},
        {"part Body sphere color red", "line 1: 'color' takes #RRGGBB or #RRGGBBAA, not 'red'"},
        {"part Body sphere color #12345", "not '#12345'"},
        {"part Body sphere material shiny", "line 1: unknown material 'shiny'"},
        {"part Body sphere wobble 3", "line 1: unknown key 'wobble'"},
        {"part Body sphere\npart Body box", "line 2: part 'Body' is named twice"},
        {"part Head sphere parent Body\npart Body sphere", "line 1: part 'Head' has parent 'Body'"},
        {"part Body sphere parent Body", "line 1: part 'Body' has parent 'Body'"},
        {"shadow low\npart Body sphere", "line 1: 'shadow' takes the ground height"},
        {"model\npart Body sphere", "line 1: 'model' takes one name"},
        {"colour #fff\npart Body sphere", "line 1: unknown line 'colour'"},
        {"part Body sphere pos nan 0 0", "'pos' takes numbers, not 'nan'"},
        {"# nothing but a comment\n\n", "no parts"},
        {"part Body sphere scale 0", "line 1: scale 0 is past sense"},
        {"part Body sphere scale 1 0 1", "scale 0 is past sense"},
        {"part Body sphere scale 1e6", "scale 1e+06 is past sense"},
        {"part Body sphere scale 1 1", "'scale' takes one number or three"},
        {"part Body sphere scale -101 1 1", "past sense"},
    };
    for (const Case& c : cases) {
        // Adds the input to a failure message, since the line of the check alone does not tell
        // which row failed.
        SCOPED_TRACE(c.text);
        auto r = ModelDescription::Parse(c.text);
        EXPECT_FALSE(r.model.has_value());
        ASSERT_FALSE(r.errors.empty());
        EXPECT_NE(r.errors.front().find(c.error), std::string::npos) << r.errors.front();
    }
    // A chain of parents as deep as a file can make would run the transform updates down the stack.
    std::string chain = "part P0 empty\n";
    for (int i = 1; i < 20000; ++i) {
        chain += "part P" + std::to_string(i) + " empty parent P" + std::to_string(i - 1) + "\n";
    }
    auto deep = ModelDescription::Parse(chain);
    EXPECT_FALSE(deep.model.has_value());
    ASSERT_FALSE(deep.errors.empty());
    EXPECT_NE(deep.errors.front().find("line 33: part 'P32' is nested deeper than 32 parts"),
              std::string::npos)
        << deep.errors.front();
    std::string many;
    // None of these parts has a parent, so the depth limit stays out of the way. The count limit
    // is reported as the last error.
    for (int i = 0; i < 1200; ++i) {
        many += "part Q" + std::to_string(i) + " sphere\n";
    }
    auto wide = ModelDescription::Parse(many);
    EXPECT_FALSE(wide.model.has_value());
    EXPECT_NE(wide.errors.back().find("more than 1000 parts"), std::string::npos);
    // Mirrored and small parts are fine.
    EXPECT_TRUE(ModelDescription::Parse("part Body sphere scale -1 0.01 100").model.has_value());
    // Every error of a file is reported, not just the first.
    EXPECT_EQ(ModelDescription::Parse("part A blob\npart B sphere pos 1\npart C sphere").errors.size(), 2u);
}

// Gives each test its own resource folder with one good model and one broken one.
class ModelBuilderTest : public ::testing::Test {
protected:
    // Descriptions are cached between loads, so the cache is emptied before files are written
    // under the same model paths.
    void SetUp() override {
        World::Reset();
        ModelBuilder::ClearCache();
        std::filesystem::create_directories(m_dir.File("Models"));
        testutil::WriteAll(m_dir.File("Models/Cat.txt"), kCat);
        testutil::WriteAll(m_dir.File("Models/Broken.txt"), "part Body sphere\npart Ear cone parent Nose\n");
        Resources::SetRoot(m_dir.Path());
    }
    // m_dir is a member, so it is destroyed after this has run and the folder is still there
    // during the reset.
    void TearDown() override {
        Resources::SetRoot("");
        ModelBuilder::ClearCache();
        World::Reset();
    }
    testutil::TempDir m_dir;
};

TEST_F(ModelBuilderTest, BuildsANamedTreeWithRenderersAndShadows) {
    GameObject* cat = ModelBuilder::Load("Models/Cat");
    ASSERT_NE(cat, nullptr);
    EXPECT_EQ(cat->name(), "Cat");
    Transform* body = cat->transform().Find("Body");
    ASSERT_NE(body, nullptr);
    Transform* head = body->Find("Head");
    ASSERT_NE(head, nullptr);
    Transform* ear = head->Find("EarL");
    ASSERT_NE(ear, nullptr);
    EXPECT_EQ(ear->parent(), head);
    // Local values stay as written in the text. In world space the offset of 0.6 shrinks to 0.48,
    // which puts Head at a height of 0.98.
    EXPECT_EQ(head->localPosition(), Vector3(0, 0.6f, 0.4f));
    EXPECT_NEAR(ear->localEulerAngles().z, 20.0f, 1e-3f);
    // World position goes through the parents' scale: Body scales Head's offset.
    EXPECT_NEAR(head->position().y, 0.5f + 0.6f * 0.8f, 1e-5f);

    auto* bodyRenderer = body->gameObject().GetComponent<MeshRenderer>();
    ASSERT_NE(bodyRenderer, nullptr);
    // Compares the mesh pointer, so the part has to use the cached sphere and not a copy.
    EXPECT_EQ(bodyRenderer->mesh, MeshCache::Get("Sphere"));
    // Slot 0 holds the part's own look. Slot 1 is the shadow material, whose plane height comes
    // from the 'shadow' line.
    ASSERT_EQ(bodyRenderer->sharedMaterials().size(), 2u);
    EXPECT_EQ(bodyRenderer->sharedMaterials()[0]->color, Color::Hex(0xF2C48D));
    const Material& shadow = *bodyRenderer->sharedMaterials()[1];
    EXPECT_EQ(shadow.shader, ShaderKind::PlanarShadow);
    EXPECT_FLOAT_EQ(shadow.planeHeight(), 0.02f);

    auto* tail = body->Find("Tail")->gameObject().GetComponent<MeshRenderer>();
    // With 'noshadow' the second material is left out altogether.
    EXPECT_EQ(tail->sharedMaterials().size(), 1u);
    EXPECT_FALSE(tail->castsShadow);
    // An empty part gets a transform but no renderer, and Glass can still hang from it.
    EXPECT_EQ(body->Find("Pivot")->gameObject().GetComponent<MeshRenderer>(), nullptr);
    auto* glass = body->Find("Pivot")->Find("Glass")->gameObject().GetComponent<MeshRenderer>();
    EXPECT_TRUE(glass->sharedMaterials()[0]->IsTransparent());

    // A second load builds a second, independent tree from the cached description.
    GameObject* again = ModelBuilder::Load("Models/Cat");
    EXPECT_NE(again, cat);
    EXPECT_NE(again->transform().Find("Body"), nullptr);
}

TEST_F(ModelBuilderTest, MissingOrBrokenModelsLogAndFallBackToAGreySphere) {
    struct Case {
        const char* path;
        const char* logged;
    };
    // A missing file, a file with an error and a path that climbs above the root all end in the
    // same fallback. For the broken file the log gives the model path followed by the parser's own
    // message.
    const Case cases[] = {
        {"Models/Unicorn", "ModelBuilder: no model file for 'Models/Unicorn'"},
        {"Models/Broken", "ModelBuilder: Models/Broken: line 2: part 'Ear' has parent 'Nose'"},
        {"../Models/Cat", "ModelBuilder: no model file for '../Models/Cat'"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        // Made anew for each case, so a message from an earlier one cannot satisfy the checks.
        LogCapture log;
        GameObject* model = ModelBuilder::Load(c.path);
        ASSERT_NE(model, nullptr);
        EXPECT_TRUE(log.Contains(c.logged));
        EXPECT_TRUE(log.Contains("is drawn as a grey sphere"));
        Transform* body = model->transform().Find("Body");
        ASSERT_NE(body, nullptr);
        auto* r = body->gameObject().GetComponent<MeshRenderer>();
        ASSERT_NE(r, nullptr);
        EXPECT_EQ(r->mesh, MeshCache::Get("Sphere"));
        // The broken file has a valid sphere called Body too, so the grey shader is what tells the
        // fallback from a partly built model.
        EXPECT_EQ(r->sharedMaterial()->shader, ShaderKind::Grey);
        EXPECT_EQ(model->transform().childCount(), 1);
    }
}

} // namespace
} // namespace engine
