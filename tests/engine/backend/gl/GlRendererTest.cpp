#include "engine/backend/gl/GlRenderer.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <string>

#include "engine/backend/sdl/DesktopBackend.h"
#include "engine/backend/sdl/Screenshot.h"
#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/input/Screen.h"
#include "engine/render/Camera.h"
#include "engine/render/DrawnTexture.h"
#include "engine/render/Light.h"
#include "engine/render/Material.h"
#include "engine/render/MergedModel.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshCache.h"
#include "engine/render/MeshDetail.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ModelBuilder.h"
#include "engine/render/ModelDescription.h"
#include "tests/engine/backend/sdl/OffscreenWindow.h"

namespace engine {
namespace {

constexpr int kSize = 128;

struct Pixel {
    int r, g, b;
};

// A real GL context (OffscreenWindow); the tests skip where none can be made.
class GlRendererTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() { s_backend = OffscreenWindow::Open(kSize, kSize); }
    static void TearDownTestSuite() {
        OffscreenWindow::KeepUntilExit(s_backend);
        World::Reset();
    }
    void SetUp() override {
        if (!s_backend) {
            GTEST_SKIP() << "no GL context here";
        }
        World::Reset();
        Screen::Set(kSize, kSize, 96);
        renderer().SetInstancing(true);
        renderer().SetLevelsOfDetail(true);
        // Looking along +Z at the origin: 32 pixels a unit, +X to the right of the picture.
        GameObject* eye = GameObject::Create("Eye");
        eye->transform().SetLocalPosition({0, 0, -10});
        auto* camera = eye->AddComponent<Camera>();
        camera->orthographic = true;
        camera->orthographicSize = 2;
        camera->farClipPlane = 100;
        camera->backgroundColor = Color::Black();
        GameObject* sun = GameObject::Create("Sun");
        sun->transform().SetEulerAngles({50, 20, 0});
        sun->AddComponent<Light>();
    }
    void TearDown() override { World::Reset(); }

    static GlRenderer& renderer() { return s_backend->renderer(); }

    void Frame() {
        renderer().Render(kSize, kSize);
        glFinish();
        m_pixels = Screenshot::ReadPixels(kSize, kSize);
    }
    // Pixel at x, y with the origin bottom-left.
    Pixel At(int x, int y) const {
        const std::size_t i =
            (static_cast<std::size_t>(kSize - 1 - y) * kSize + static_cast<std::size_t>(x)) * 4;
        return {m_pixels[i], m_pixels[i + 1], m_pixels[i + 2]};
    }

    static ModelPart Part(const std::string& name, const char* primitive, Vector3 position, float size,
                          Color color, ShaderKind shader = ShaderKind::Unlit) {
        ModelPart p;
        p.name = name;
        p.primitive = primitive;
        p.position = position;
        p.scale = {size, size, size};
        p.color = color;
        p.shader = shader;
        return p;
    }

    static std::unique_ptr<DesktopBackend> s_backend;
    std::vector<std::uint8_t> m_pixels;
};

std::unique_ptr<DesktopBackend> GlRendererTest::s_backend;

TEST_F(GlRendererTest, DrawCallsOfAPenDoNotGrowWithThePartsOfItsPets) {
    constexpr int kPets = 6;
    // A pet of `parts` toon spheres in a row, each casting a shadow onto y = -1.
    const auto pet = [](int parts) {
        ModelDescription model;
        model.name = "Pet" + std::to_string(parts);
        model.shadowHeight = -1.0f;
        for (int i = 0; i < parts; ++i) {
            model.parts.push_back(Part("P" + std::to_string(i), "Sphere",
                                       {0.05f * static_cast<float>(i), 0, 0}, 0.3f, Color::White(),
                                       ShaderKind::Toon));
        }
        return model;
    };
    struct Case {
        bool instancing;
        bool levelsOfDetail;
        int expectedDraws; // lit and shadow passes of the whole pen
    };
    const Case cases[] = {{true, false, 2}, {false, false, 2 * kPets}, {true, true, 2}};
    for (const Case& c : cases) {
        // The coarsest sphere a part may be drawn with: every part drawn gives at least that.
        const std::size_t sphere =
            c.levelsOfDetail ? MeshDetail::Get("Sphere", MeshDetail::kSegments.back())->TriangleCount()
                             : MeshCache::Get("Sphere")->TriangleCount();
        for (const int parts : {1, 5, 20}) {
            World::Reset();
            SetUp();
            renderer().SetInstancing(c.instancing);
            renderer().SetLevelsOfDetail(c.levelsOfDetail);
            const ModelDescription model = pet(parts);
            for (int i = 0; i < kPets; ++i) {
                GameObject* root = ModelBuilder::Build(model);
                root->transform().SetLocalPosition({-1.5f + 0.6f * static_cast<float>(i), 0, 0});
            }
            Frame();
            EXPECT_EQ(renderer().stats().drawCalls, c.expectedDraws)
                << parts << " parts per pet, instancing " << c.instancing;
            // Every part is still drawn: more parts, more triangles.
            EXPECT_GE(renderer().stats().triangles, static_cast<std::int64_t>(2 * kPets * parts * sphere))
                << parts << " parts per pet";
        }
    }
}

TEST_F(GlRendererTest, PartsKeepTheirOwnColourPlaceAndVisibility) {
    ModelDescription model;
    model.name = "Row";
    model.parts.push_back(Part("Left", "Box", {-1, 0, 0}, 0.8f, Color::Red()));
    model.parts.push_back(Part("Middle", "Box", {0, 0, 0}, 0.8f, Color(0, 1, 0)));
    model.parts.push_back(Part("Right", "Box", {1, 0, 0}, 0.8f, Color(0, 0, 1)));
    GameObject* root = ModelBuilder::Build(model);
    ASSERT_NE(root->GetComponent<MergedModel>(), nullptr);
    Frame();
    EXPECT_EQ(renderer().stats().drawCalls, 1);
    struct Expect {
        const char* what;
        int x;
        Pixel colour;
    };
    const auto check = [this](const char* when, std::initializer_list<Expect> expects) {
        for (const Expect& e : expects) {
            const Pixel p = At(e.x, 64);
            EXPECT_NEAR(p.r, e.colour.r, 4) << when << ": " << e.what;
            EXPECT_NEAR(p.g, e.colour.g, 4) << when << ": " << e.what;
            EXPECT_NEAR(p.b, e.colour.b, 4) << when << ": " << e.what;
        }
    };
    check("as built", {{"left part", 32, {255, 0, 0}},
                       {"middle part", 64, {0, 255, 0}},
                       {"right part", 96, {0, 0, 255}},
                       {"between parts", 48, {0, 0, 0}}});

    // A look set on one part, one part hidden, one moved (as an animator would).
    auto* middle = root->transform().Find("Middle")->gameObject().GetComponent<MeshRenderer>();
    middle->material().color = Color(1, 1, 0);
    root->transform().Find("Left")->gameObject().GetComponent<MeshRenderer>()->SetEnabled(false);
    root->transform().Find("Right")->SetLocalPosition({1, 1, 0});
    Frame();
    check("changed", {{"recoloured part", 64, {255, 255, 0}},
                      {"hidden part", 32, {0, 0, 0}},
                      {"moved part's old place", 96, {0, 0, 0}}});
    const Pixel moved = At(96, 96);
    EXPECT_EQ(moved.b, 255) << "the moved part where it went";
}

TEST_F(GlRendererTest, ADrawLeavesOutThePartsOfOtherGroupsInItsRange) {
    // The see-through middle part is its own group, but its triangles lie between those of the
    // opaque group's two parts: the opaque draw must leave it out, not draw it in black.
    World::Get().FindObjectOfType<Camera>()->backgroundColor = Color::White();
    ModelDescription model;
    model.name = "Sandwich";
    model.shadowHeight = -1.0f; // all three cast, so the shadow draw takes the middle one
    model.parts.push_back(Part("Left", "Box", {-1, 0, 0}, 0.8f, Color::Red()));
    model.parts.push_back(Part("Middle", "Box", {0, 0, 0}, 0.8f, Color(0, 1, 0, 0.5f)));
    model.parts.push_back(Part("Right", "Box", {1, 0, 0}, 0.8f, Color(0, 0, 1)));
    ModelBuilder::Build(model);
    Frame();
    const Pixel left = At(32, 64), middle = At(64, 64), right = At(96, 64);
    EXPECT_GT(left.r, 250);
    EXPECT_LT(left.g, 5);
    EXPECT_LT(right.r, 5);
    EXPECT_GT(right.b, 250);
    // Half green over the white behind it.
    EXPECT_NEAR(middle.r, 128, 8);
    EXPECT_GT(middle.g, 250);
    EXPECT_NEAR(middle.b, 128, 8);
}

TEST_F(GlRendererTest, EveryMaterialGroupOfAModelIsDrawn) {
    // Each part in a queue of its own is a group of its own: a model may have any number of them,
    // and none of its parts goes missing.
    const Color colours[] = {Color::Red(),   Color(0, 1, 0),    Color(0, 0, 1),    Color(1, 1, 0),
                             Color(1, 0, 1), Color(0, 1, 1),    Color(1, 0.5f, 0), Color(0.5f, 0, 1),
                             Color(1, 1, 1), Color(0.5f, 1, 0), Color(0, 0.5f, 1), Color(1, 0, 0.5f)};
    for (const int parts : {8, 9, 12}) {
        World::Reset();
        SetUp();
        ModelDescription model;
        model.name = "Groups" + std::to_string(parts);
        for (int i = 0; i < parts; ++i) {
            // A 4 x 3 grid, 0.8 units apart: part i at column i % 4, row i / 4.
            const Vector3 at{-1.2f + 0.8f * static_cast<float>(i % 4),
                             0.8f - 0.8f * static_cast<float>(i / 4), 0};
            model.parts.push_back(Part("P" + std::to_string(i), "Box", at, 0.5f, colours[i]));
        }
        GameObject* root = ModelBuilder::Build(model);
        ASSERT_NE(root->GetComponent<MergedModel>(), nullptr);
        for (int i = 0; i < parts; ++i) {
            auto* part =
                root->transform().Find("P" + std::to_string(i))->gameObject().GetComponent<MeshRenderer>();
            ASSERT_NE(part, nullptr);
            part->material().renderQueue = Material::QueueGeometry + i;
        }
        Frame();
        for (int i = 0; i < parts; ++i) {
            const int x =
                64 + static_cast<int>(std::lround(32.0f * (-1.2f + 0.8f * static_cast<float>(i % 4))));
            const int y =
                64 + static_cast<int>(std::lround(32.0f * (0.8f - 0.8f * static_cast<float>(i / 4))));
            const Pixel p = At(x, y);
            EXPECT_NEAR(p.r, std::lround(colours[i].r * 255), 4) << parts << " parts: part " << i;
            EXPECT_NEAR(p.g, std::lround(colours[i].g * 255), 4) << parts << " parts: part " << i;
            EXPECT_NEAR(p.b, std::lround(colours[i].b * 255), 4) << parts << " parts: part " << i;
        }
    }
}

// A software rasterizer may be handed a frame in parts, after every few triangles: the picture
// is the same as from the whole frame, down to the last bit, shadows and see-through parts too.
TEST_F(GlRendererTest, AFrameHandedOverInPartsIsTheSamePicture) {
    const std::int64_t kept = renderer().splitTriangles();
    ModelDescription model;
    model.name = "Pet";
    model.shadowHeight = -1.0f;
    model.parts = {Part("Body", "Sphere", {0, 0, 0}, 0.8f, Color(1.0f, 0.6f, 0.3f), ShaderKind::Toon),
                   Part("Head", "Sphere", {0, 0.5f, -0.2f}, 0.5f, Color(0.9f, 0.9f, 0.9f), ShaderKind::Toon),
                   Part("Glass", "Box", {0.4f, 0, -0.5f}, 0.3f, Color(0.2f, 0.4f, 1.0f, 0.5f))};
    for (int i = 0; i < 6; ++i) {
        GameObject* root = ModelBuilder::Build(model);
        root->transform().SetLocalPosition(
            {-1.5f + 0.6f * static_cast<float>(i), 0.2f * static_cast<float>(i % 2), 0});
        root->transform().SetLocalEulerAngles({0, 37.0f * static_cast<float>(i), 0});
    }
    renderer().SetSplitTriangles(0);
    Frame();
    const std::vector<std::uint8_t> whole = m_pixels;
    renderer().SetSplitTriangles(1); // a hand-over after every draw
    Frame();
    renderer().SetSplitTriangles(kept);
    EXPECT_EQ(m_pixels, whole);
    int drawn = 0;
    for (std::size_t i = 0; i + 3 < whole.size(); i += 4) {
        drawn += whole[i] + whole[i + 1] + whole[i + 2] > 0 ? 1 : 0;
    }
    EXPECT_GT(drawn, kSize * kSize / 10) << "a picture to compare";
}

TEST(GlRendererNamesTest, SoftwareRasterizersAreKnownByName) {
    struct Case {
        const char* renderer;
        bool software;
    };
    const Case cases[] = {
        {"llvmpipe (LLVM 15.0.6, 256 bits)", true},
        {"softpipe", true},
        {"Google SwiftShader", true},
        {"ANGLE (Google, Vulkan 1.3.0 (SwiftShader Device (Subzero)), SwiftShader driver)", true},
        {"Mali-G78", false},
        {"Adreno (TM) 650", false},
        {"AMD Radeon RX 6600 (radeonsi, navi23, LLVM 15.0.6, DRM 3.49)", false},
        {"", false},
        {nullptr, false}};
    for (const Case& c : cases) {
        EXPECT_EQ(GlRenderer::IsSoftwareRenderer(c.renderer), c.software)
            << (c.renderer ? c.renderer : "null");
    }
}

TEST_F(GlRendererTest, ClosedCastersShadowAsFullyFromHalfTheirFaces) {
    // Looking straight down on the ground (y = -1) under a slanting sun, on white.
    const auto lookDown = [this] {
        World::Reset();
        SetUp();
        auto* camera = World::Get().FindObjectOfType<Camera>();
        camera->transform().SetLocalPosition({0, 10, 0});
        camera->transform().SetEulerAngles({90, 0, 0});
        camera->backgroundColor = Color::White();
        renderer().SetLevelsOfDetail(false); // the copies below would be drawn in full
    };
    const auto shadowed = [this](const ModelDescription& model, float turn) {
        GameObject* root = ModelBuilder::Build(model);
        root->transform().SetLocalEulerAngles({0, turn, 0});
        Frame();
        return m_pixels;
    };
    const auto shaded = [](const std::vector<std::uint8_t>& pixels) {
        int n = 0;
        for (std::size_t i = 0; i + 3 < pixels.size(); i += 4) {
            n += pixels[i] < 250 ? 1 : 0;
        }
        return n;
    };
    // Every kind of closed part, one mirrored and one dipping below the ground; the same again
    // from copies of their meshes that do not say they are closed, so drawn from every face.
    ModelDescription closed;
    closed.name = "Closed";
    closed.shadowHeight = -1.0f;
    closed.parts = {Part("Sphere", "Sphere", {-0.8f, 0.3f, 0.5f}, 0.6f, Color::Red()),
                    Part("Box", "Box", {0.7f, 0.2f, 0.6f}, 0.5f, Color::Red()),
                    Part("Capsule", "Capsule", {0.0f, 0.0f, -0.6f}, 0.3f, Color::Red()),
                    Part("Cone", "Cone", {-0.7f, -0.9f, -0.4f}, 0.5f, Color::Red()),
                    Part("Torus", "Torus", {0.8f, 0.4f, -0.5f}, 0.6f, Color::Red())};
    closed.parts[2].rotation = {30, 20, 50};
    closed.parts[4].rotation = {60, 0, 10};
    closed.parts[1].scale.x = -0.5f;
    ModelDescription full = closed;
    full.name = "Full";
    for (ModelPart& part : full.parts) {
        Mesh copy = *MeshCache::Get(part.primitive);
        copy.closed = false;
        part.primitive = "Open" + part.primitive;
        MeshCache::Add(part.primitive, std::move(copy));
    }
    for (const float turn : {17.0f, 200.0f}) {
        lookDown();
        const std::vector<std::uint8_t> half = shadowed(closed, turn);
        lookDown();
        const std::vector<std::uint8_t> whole = shadowed(full, turn);
        int differ = 0;
        for (std::size_t i = 0; i < half.size(); ++i) {
            differ += half[i] != whole[i] ? 1 : 0;
        }
        EXPECT_EQ(differ, 0) << "turned " << turn;
        EXPECT_GT(shaded(half), 800) << "shadows and parts are drawn at all";
    }

    // An open quad casts its shadow whichever way it faces the sun.
    ModelDescription sheet;
    sheet.name = "Sheet";
    sheet.shadowHeight = -1.0f;
    sheet.parts = {Part("Sheet", "Quad", {0, 1, 0}, 1.5f, Color(1, 1, 1, 0.0f))};
    int seen[2] = {0, 0};
    for (const int side : {0, 1}) {
        lookDown();
        seen[side] = shaded(shadowed(sheet, side == 0 ? 0.0f : 180.0f));
    }
    EXPECT_GT(seen[0], 300);
    EXPECT_NEAR(seen[0], seen[1], seen[0] / 20) << "the quad's shadow is the same from either side";
}

TEST_F(GlRendererTest, AModelMayLeaveItsShadowOut) {
    // Four spheres casting onto y = -1: their shadows go, one model at a time, and with the last
    // the shadow pass has nothing left to draw.
    ModelDescription model;
    model.name = "Caster";
    model.shadowHeight = -1.0f;
    model.parts = {Part("Body", "Sphere", {0, 0, 0}, 0.5f, Color::White(), ShaderKind::Toon)};
    std::vector<MergedModel*> models;
    for (int i = 0; i < 4; ++i) {
        GameObject* root = ModelBuilder::Build(model);
        root->transform().SetLocalPosition({-1.2f + 0.8f * static_cast<float>(i), 0, 0});
        models.push_back(root->GetComponent<MergedModel>());
        ASSERT_NE(models.back(), nullptr);
    }
    Frame();
    ASSERT_EQ(renderer().stats().drawCalls, 2);
    const std::int64_t all = renderer().stats().triangles;
    Frame();
    const std::int64_t again = renderer().stats().triangles;
    std::int64_t previous = all;
    for (std::size_t off = 1; off <= models.size(); ++off) {
        models[off - 1]->castsShadow = false;
        Frame();
        EXPECT_LT(renderer().stats().triangles, previous) << off << " without a shadow";
        previous = renderer().stats().triangles;
        EXPECT_EQ(renderer().stats().drawCalls, off == models.size() ? 1 : 2) << off << " without a shadow";
    }
    EXPECT_EQ(again, all) << "the same frame counts the same";
}

TEST_F(GlRendererTest, ADrawnTextureIsUploadedAgainWhenItsRevisionMoves) {
    // A quad across the picture with a two-texel texture made in memory: red left, blue right.
    auto picture = std::make_shared<DrawnTexture>(2, 1);
    picture->Set(0, 0, Color::Red());
    picture->Set(1, 0, Color(0, 0, 1));
    GameObject* quad = GameObject::Create("Quad");
    quad->transform().SetLocalScale({3.5f, 3.5f, 1.0f});
    auto* renderer = quad->AddComponent<MeshRenderer>();
    renderer->mesh = MeshCache::Get("Quad");
    auto material = std::make_shared<Material>(ShaderKind::Unlit);
    material->drawnTexture = picture;
    renderer->SetSharedMaterial(material);
    const int left = kSize / 4, right = kSize * 3 / 4, middle = kSize / 2;
    Frame();
    EXPECT_GT(At(left, middle).r, 240);
    EXPECT_LT(At(left, middle).b, 15);
    EXPECT_GT(At(right, middle).b, 240);
    EXPECT_LT(At(right, middle).r, 15);
    // Changed pixels show only once the revision says so.
    picture->Set(0, 0, Color(0, 1, 0));
    Frame();
    EXPECT_GT(At(left, middle).r, 240) << "drawn from the copy the renderer holds";
    ++picture->revision;
    Frame();
    EXPECT_GT(At(left, middle).g, 240);
    EXPECT_LT(At(left, middle).r, 15);
}

TEST_F(GlRendererTest, AFlatLoneMeshLitAtItsCornersLooksAsOneLitAtEveryPixel) {
    // The same tilted toon quad (light and rim), drawn as a lone mesh (lit once a corner:
    // it is flat and the camera orthographic) and as a model's part (lit a pixel).
    const Color colour = Color::Hex(0x93d66c);
    const auto picture = [this, colour](bool lone) {
        World::Reset();
        SetUp();
        GameObject* root = nullptr;
        if (lone) {
            root = GameObject::Create("Lone");
            auto* renderer = root->AddComponent<MeshRenderer>();
            // White vertex colours, as the ground has (without, it takes the plain shader).
            auto mesh = std::make_shared<Mesh>(*MeshCache::Get("Quad"));
            mesh->colors.assign(mesh->positions.size(), Color::White());
            renderer->mesh = mesh;
            renderer->SetSharedMaterial(std::make_shared<Material>(ShaderKind::Toon, colour));
            renderer->castsShadow = false;
        } else {
            ModelDescription model;
            model.name = "Merged";
            model.parts = {Part("Quad", "Quad", {0, 0, 0}, 1.0f, colour, ShaderKind::Toon)};
            root = ModelBuilder::Build(model);
            EXPECT_NE(root->GetComponent<MergedModel>(), nullptr);
        }
        root->transform().SetLocalScale({3.0f, 3.0f, 3.0f});
        root->transform().SetLocalEulerAngles({25.0f, 50.0f, 0.0f});
        Frame();
        return m_pixels;
    };
    const std::vector<std::uint8_t> lone = picture(true), merged = picture(false);
    int covered = 0, apart = 0;
    for (std::size_t i = 0; i + 3 < lone.size(); i += 4) {
        covered += lone[i + 1] > 40 ? 1 : 0;
        for (std::size_t c = 0; c < 3; ++c) {
            apart += std::abs(lone[i + c] - merged[i + c]) > 2 ? 1 : 0;
        }
    }
    EXPECT_GT(covered, 2000) << "the quad is drawn at all";
    EXPECT_EQ(apart, 0);
}

TEST_F(GlRendererTest, MirroredModelsShowTheirOutside) {
    // A green box around a smaller red one: culling the wrong faces shows the red one inside.
    ModelDescription boxed;
    boxed.name = "Boxed";
    boxed.parts.push_back(Part("Outer", "Box", {}, 2.0f, Color(0, 1, 0), ShaderKind::Toon));
    boxed.parts.push_back(Part("Inner", "Box", {}, 0.5f, Color::Red()));
    ModelDescription partMirrored = boxed;
    partMirrored.parts[0].scale.x = -2.0f;
    struct Case {
        const char* name;
        const ModelDescription* model; // nullptr: a lone renderer of a box
        Vector3 rootScale;
    };
    const Case cases[] = {
        {"unmirrored", &boxed, {1, 1, 1}},
        {"root mirrored in x", &boxed, {-1, 1, 1}},
        {"root mirrored twice", &boxed, {-1, -1, 1}},
        {"one part mirrored in the model", &partMirrored, {1, 1, 1}},
        {"that part mirrored back by the root", &partMirrored, {-1, 1, 1}},
        {"lone renderer mirrored", nullptr, {1, 1, -1}},
    };
    for (const Case& c : cases) {
        World::Reset();
        SetUp();
        GameObject* root = nullptr;
        if (c.model != nullptr) {
            root = ModelBuilder::Build(*c.model);
        } else {
            root = GameObject::Create("Lone");
            auto* r = root->AddComponent<MeshRenderer>();
            r->mesh = MeshCache::Get("Box");
            r->SetSharedMaterial(std::make_shared<Material>(ShaderKind::Toon, Color(0, 1, 0)));
            GameObject* inner = GameObject::Create("Inner", &root->transform());
            inner->transform().SetLocalScale({0.25f, 0.25f, 0.25f});
            auto* ri = inner->AddComponent<MeshRenderer>();
            ri->mesh = MeshCache::Get("Box");
            ri->SetSharedMaterial(std::make_shared<Material>(ShaderKind::Unlit, Color::Red()));
            root->transform().SetLocalScale({2, 2, 2});
        }
        const Vector3 s = root->transform().localScale();
        root->transform().SetLocalScale({s.x * c.rootScale.x, s.y * c.rootScale.y, s.z * c.rootScale.z});
        root->transform().SetLocalRotation(Quaternion::Euler(20, 30, 0));
        Frame();
        const Pixel p = At(64, 64);
        EXPECT_GT(p.g, 40) << c.name;
        EXPECT_LT(p.r, p.g) << c.name << ": the inner box shows through";
    }
}

TEST_F(GlRendererTest, TransparentObjectsBlendFromTheFarthest) {
    // Created nearest first, so drawing them in creation order would put the far one on top.
    const auto quad = [](const char* name, float z, Color colour) {
        GameObject* o = GameObject::Create(name);
        o->transform().SetLocalPosition({0, 0, z});
        o->transform().SetLocalScale({3, 3, 1});
        auto* r = o->AddComponent<MeshRenderer>();
        r->mesh = MeshCache::Get("Quad");
        auto m = std::make_shared<Material>(ShaderKind::Unlit, colour);
        m->renderQueue = Material::QueueTransparent;
        r->SetSharedMaterial(m);
    };
    quad("Near", -1.0f, Color(1, 0, 0, 0.5f));
    quad("Far", 1.0f, Color(0, 0, 1, 0.5f));
    Frame();
    // Far then near over black: red 0.5, blue 0.25.
    const Pixel p = At(64, 64);
    EXPECT_NEAR(p.r, 128, 6);
    EXPECT_NEAR(p.b, 64, 6);
}

TEST_F(GlRendererTest, EveryCameraOfAFrameDrawsItsOwnModels) {
    // Two more cameras, each on half of the window and looking at a model of its own, as the
    // model sheet draws its cells: each pass reads the part rows it wrote.
    const auto cell = [](float x, float viewportX, Color colour) {
        GameObject* eye = GameObject::Create("Cell");
        eye->transform().SetLocalPosition({x, 0, -10});
        auto* camera = eye->AddComponent<Camera>();
        camera->orthographic = true;
        camera->orthographicSize = 2;
        camera->farClipPlane = 100;
        camera->depth = 1;
        camera->clearFlags = CameraClearFlags::Depth;
        camera->rect = {viewportX, 0, 0.5f, 1};
        ModelDescription model;
        model.name = "Cell";
        model.parts.push_back(Part("Body", "Box", {}, 1.0f, colour));
        model.parts.push_back(Part("Cap", "Box", {0, 1, 0}, 0.5f, colour));
        ModelBuilder::Build(model)->transform().SetLocalPosition({x, 0, 0});
    };
    cell(20, 0.0f, Color::Red());
    cell(40, 0.5f, Color(0, 0, 1));
    Frame();
    const Pixel left = At(32, 64), right = At(96, 64);
    EXPECT_EQ(left.r, 255);
    EXPECT_EQ(right.b, 255);
    EXPECT_EQ(right.r, 0);
}

TEST_F(GlRendererTest, SmallModelsAreDrawnCoarserWithTheSamePicture) {
    // Round toon pets with shadows, small on screen (a pen at 32 pixels a unit, pets 0.6 across)
    // and then close up (256 pixels a unit).
    const std::string shadow = "shadow -0.45 #2a335a59\n";
    const std::string parts = R"(part Body sphere pos 0 0 0 scale 0.6 0.5 0.6 color #ffb35c
part Head sphere parent Body pos 0 0.7 0.3 scale 0.7 color #fff3e2
part Ear cone parent Head pos 0.3 0.5 0 scale 0.3 0.4 0.3 color #e57f35
part Tail capsule parent Body pos 0 0.2 -0.5 rot -30 0 0 scale 0.15 0.3 0.15 color #e57f35
part Eye sphere parent Head pos 0.2 0.1 0.45 scale 0.12 color #2b2b3a material unlit noshadow
part Ring torus parent Body pos 0 -0.3 0 scale 1.1 0.5 1.1 color #ffffff
)";
    struct Case {
        const char* what;
        float cameraSize;
        float pets; // across the view
        bool shadows;
        bool coarser;
    };
    // Close up without shadows: a faint shadow may be drawn coarser than its model.
    const Case cases[] = {{"small", 2.0f, 5, true, true}, {"close up", 0.2f, 1, false, false}};
    for (const Case& c : cases) {
        auto parsed = ModelDescription::Parse("model Round\n" + (c.shadows ? shadow : "") + parts);
        ASSERT_TRUE(parsed.errors.empty());
        std::int64_t triangles[2] = {0, 0};
        std::vector<std::uint8_t> pictures[2];
        for (const bool levels : {false, true}) {
            World::Reset();
            SetUp();
            renderer().SetLevelsOfDetail(levels);
            Camera* eye = Camera::AllCameras().front();
            eye->orthographicSize = c.cameraSize;
            eye->transform().SetEulerAngles({30, 0, 0});
            eye->transform().SetPosition(Vector3(0, 5, -8.66f));
            const float step = 2.0f * c.cameraSize / c.pets;
            for (int i = 0; i < static_cast<int>(c.pets * c.pets); ++i) {
                GameObject* pet = ModelBuilder::Build(*parsed.model);
                const auto col = static_cast<float>(i % static_cast<int>(c.pets));
                const auto row = static_cast<float>(i / static_cast<int>(c.pets));
                pet->transform().SetPosition({(col + 0.5f) * step - c.cameraSize, 0.0f,
                                              (row + 0.5f) * step * 1.6f - c.cameraSize * 1.6f});
                pet->transform().SetEulerAngles({0, 40.0f * static_cast<float>(i), 0});
            }
            Frame();
            triangles[levels] = renderer().stats().triangles;
            pictures[levels] = m_pixels;
        }
        // Pixels that changed, those that changed away from any edge of either picture (where
        // a neighbour differs), the model's pixels, and the unlit eyes' exact colour.
        const auto pixel = [&](int k, int x, int y) {
            const std::size_t i = (static_cast<std::size_t>(y) * kSize + static_cast<std::size_t>(x)) * 4;
            return Pixel{pictures[k][i], pictures[k][i + 1], pictures[k][i + 2]};
        };
        const auto apart = [](Pixel p, Pixel q) {
            return std::max({std::abs(p.r - q.r), std::abs(p.g - q.g), std::abs(p.b - q.b)}) > 24;
        };
        const auto onEdge = [&](int k, int x, int y) {
            const Pixel p = pixel(k, x, y);
            return apart(p, pixel(k, x - 1, y)) || apart(p, pixel(k, x + 1, y)) ||
                   apart(p, pixel(k, x, y - 1)) || apart(p, pixel(k, x, y + 1));
        };
        int changed = 0, inside = 0, drawn[2] = {0, 0}, eyes[2] = {0, 0};
        for (int y = 1; y + 1 < kSize; ++y) {
            for (int x = 1; x + 1 < kSize; ++x) {
                for (int k = 0; k < 2; ++k) {
                    const Pixel p = pixel(k, x, y);
                    drawn[k] += (p.r | p.g | p.b) != 0 ? 1 : 0;
                    eyes[k] += p.r == 0x2b && p.g == 0x2b && p.b == 0x3a ? 1 : 0;
                }
                if (apart(pixel(0, x, y), pixel(1, x, y))) {
                    ++changed;
                    inside += onEdge(0, x, y) || onEdge(1, x, y) ? 0 : 1;
                }
            }
        }
        const int drawnAtFull = drawn[0];
        ASSERT_GT(drawnAtFull, 1000) << c.what;
        if (c.coarser) {
            EXPECT_LT(triangles[1] * 3, triangles[0]) << c.what << ": far fewer triangles";
        } else {
            EXPECT_EQ(triangles[1], triangles[0]) << c.what << ": drawn in full";
        }
        // Only along edges, and the same size: no part missing, moved, recoloured or shrunk.
        EXPECT_EQ(inside, 0) << c.what << ": pixels changed away from any edge";
        EXPECT_LT(changed * 10, drawnAtFull) << c.what << ": " << changed << " pixels changed";
        EXPECT_NEAR(drawn[1], drawnAtFull, drawnAtFull / 25) << c.what << ": pixels of the pets";
        EXPECT_NEAR(eyes[1], eyes[0], eyes[0] * 3 / 10 + 1) << c.what << ": pixels of the eyes";
    }
}

TEST_F(GlRendererTest, MeshesOnlyARendererReadsLeaveTheHeapOnceUploaded) {
    ModelDescription model;
    renderer().SetLevelsOfDetail(false); // so the merge drawn is the model's own mesh
    model.name = "Pair";
    model.parts.push_back(Part("Left", "Box", {-1, 0, 0}, 0.8f, Color::Red()));
    model.parts.push_back(Part("Right", "Sphere", {1, 0, 0}, 0.8f, Color(0, 0, 1)));
    const MergedModel* merged = ModelBuilder::Build(model)->GetComponent<MergedModel>();
    const std::size_t triangles = merged->mesh->TriangleCount();
    Vector3 lo, hi;
    merged->mesh->Bounds(lo, hi);
    Frame();
    const std::vector<std::uint8_t> first = m_pixels;
    EXPECT_TRUE(merged->mesh->released());
    EXPECT_TRUE(merged->mesh->positions.empty() && merged->mesh->indices.empty());
    EXPECT_EQ(merged->mesh->TriangleCount(), triangles) << "counts still answer";
    Vector3 lo2, hi2;
    merged->mesh->Bounds(lo2, hi2);
    EXPECT_EQ(lo2, lo);
    EXPECT_EQ(hi2, hi);
    EXPECT_FALSE(MeshCache::Get("Sphere")->released()) << "a shared primitive keeps its arrays";
    Frame();
    EXPECT_EQ(m_pixels, first) << "drawn from the GPU's copy as before";
    EXPECT_EQ(At(32, 64).r, 255);
}

TEST_F(GlRendererTest, AModelIsShadedAlikeAtAnyScale) {
    // Interface models are hundreds of pixels a unit; their normals must come out as a small
    // model's do (the fragment shader normalizes in medium precision).
    std::vector<std::uint8_t> pictures[2];
    const float scales[] = {1.0f, 400.0f};
    for (int k = 0; k < 2; ++k) {
        World::Reset();
        SetUp();
        Camera* eye = Camera::AllCameras().front();
        eye->orthographicSize = 2.0f * scales[k];
        eye->farClipPlane = 100.0f * scales[k];
        eye->transform().SetLocalPosition({0, 0, -10.0f * scales[k]});
        ModelDescription model;
        model.name = "Ball";
        model.parts.push_back(Part("Ball", "Sphere", {}, 3.0f, Color(1.0f, 0.9f, 0.3f), ShaderKind::Toon));
        ModelBuilder::Build(model)->transform().SetLocalScale(Vector3::One() * scales[k]);
        Frame();
        pictures[k] = m_pixels;
    }
    int apart = 0;
    for (std::size_t i = 0; i < pictures[0].size(); ++i) {
        apart += std::abs(pictures[0][i] - pictures[1][i]) > 8 ? 1 : 0;
    }
    EXPECT_LT(apart, 200) << "pixel channels that differ";
}

} // namespace
} // namespace engine
