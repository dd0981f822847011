#include "game/world/PenDecor.h"

#include "engine/core/Time.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/MergedModel.h"
#include "engine/render/MeshCache.h"
#include "engine/render/ParticleEffect.h"
#include "game/world/ContactShadows.h"
#include "game/world/PenDecorMeshes.h"
#include "game/world/PenPalette.h"
#include "game/world/PenSceneBuilder.h"
#include "game/world/PopScale.h"
#include "game/world/StarFlight.h"
#include "tests/game/world/PenTestSupport.h"

#include <gtest/gtest.h>

namespace game::testing {
namespace {

using engine::Color;
using engine::Vector2;
using engine::Vector3;

// Straight-line distance over red, green and blue; alpha plays no part.
float Distance(Color a, Color b) {
    return std::sqrt((a.r - b.r) * (a.r - b.r) + (a.g - b.g) * (a.g - b.g) + (a.b - b.b) * (a.b - b.b));
}

void Steps(int n) {
    for (int i = 0; i < n; ++i) {
        engine::World::Get().Step(kFrame);
    }
}

class PenDecorTest : public PenTest {
protected:
    void SetUp() override {
        PenTest::SetUp();
        // Set before the scene is built, because the star test compares screen points within this
        // 750 by 1334 area.
        engine::Screen::Set(750, 1334, 326.0f);
        scene = PenSceneBuilder::Build();
        profile = UserManager::Create();
        pen = scene.registry;
        // Gives the freshly built components one frame, so that tests find the decoration already
        // in place.
        Steps(1);
    }
    void TearDown() override {
        // The time scale is global and one test sets it to zero, so it has to be restored even if
        // that test stops early.
        engine::Time::SetTimeScale(1.0f);
        PenTest::TearDown();
    }
    Color GroundColour() const { return scene.decor->ground->sharedMaterials().front()->color; }
    Color PropsColour() const { return scene.decor->props->sharedMaterials().front()->color; }

    PenScene scene;
};

TEST_F(PenDecorTest, TheCameraColourReachesTheGroundAndPropsItIsDrawnWith) {
    ASSERT_NE(scene.decor, nullptr);
    EXPECT_EQ(scene.decor->camera.Get(), scene.camera);
    // The screen's palette of background colours: each one gives the pen a mood of its own.
    const std::vector<Color> palette = {Color::Hex(0xbfe6f5), Color::Hex(0xd9f2c4), Color::Hex(0xffe3ec),
                                        Color::Hex(0xfff1c9), Color::Hex(0xe6dcff)};
    std::vector<Color> seen;
    for (const Color background : palette) {
        scene.camera->backgroundColor = background;
        // One frame more than the tint lasts, so the colour read below is the final one and not a
        // late step of the ease.
        Steps(TweenFrames(PenDecor::kTintSeconds) + 1);
        const Color ground = GroundColour();
        EXPECT_LT(Distance(ground, PenPalette::GroundTint(background)), 1e-4f);
        EXPECT_LT(Distance(PropsColour(), PenPalette::PropsTint(background)), 1e-4f);
        // Comparing with all earlier moods covers each of the ten pairs among the five colours.
        for (const Color other : seen) {
            // Apart enough to see: about a tenth of the colour range on some channel pair.
            EXPECT_GT(Distance(ground, other), 0.12f);
        }
        seen.push_back(ground);
    }
}

// The most trodden spot of the path, and a lawn spot inside the pen, from the texel centres.
struct PathAndLawn {
    Vector2 path, lawn;
    float most = 0.0f;
};
PathAndLawn FindPathAndLawn(const PenDecor& decor) {
    const PenDecorMeshes::GroundLook& look = decor.groundLook();
    const PenDecorMeshes::Area area = decor.builtArea();
    PathAndLawn found;
    for (int y = 0; y < look.height; ++y) {
        for (int x = 0; x < look.width; ++x) {
            const Vector2 p{look.min.x + (static_cast<float>(x) + 0.5f) * look.texel,
                            look.min.y + (static_cast<float>(y) + 0.5f) * look.texel};
            const float share = PenDecorMeshes::PathShare(area, p.x, p.y);
            if (share > found.most) {
                found.most = share;
                found.path = p;
            }
            if (share == 0.0f && PenDecorMeshes::FenceDistance(area, p.x, p.y) < -2.0f) {
                found.lawn = p;
            }
        }
    }
    return found;
}

TEST_F(PenDecorTest, ThePathKeepsItsEarthColourUnderEveryMood) {
    const std::shared_ptr<const engine::Mesh> held = scene.decor->ground->mesh;
    const PenDecorMeshes::Area area = scene.decor->builtArea();
    const PathAndLawn spots = FindPathAndLawn(*scene.decor);
    ASSERT_GT(spots.most, 0.8f);
    // The picture is what the ground's material draws.
    ASSERT_EQ(scene.decor->ground->sharedMaterials().front()->drawnTexture, scene.decor->groundTexture());
    const engine::DrawnTexture& picture = *scene.decor->groundTexture();
    const std::vector<Color> palette = {Color::Hex(0xbfe6f5), Color::Hex(0xd9f2c4), Color::Hex(0xffe3ec),
                                        Color::Hex(0xfff1c9), Color::Hex(0xe6dcff)};
    std::vector<Color> paths, lawns;
    scene.camera->backgroundColor = Color::White();
    Steps(TweenFrames(PenDecor::kTintSeconds) + 1);
    std::uint64_t revision = picture.revision;
    for (const Color background : palette) {
        scene.camera->backgroundColor = background;
        Steps(TweenFrames(PenDecor::kTintSeconds) + 1);
        EXPECT_GT(picture.revision, revision) << "the renderer uploads the recoloured path";
        revision = picture.revision;
        const Color earth = scene.decor->GroundShownColour(spots.path);
        // Sand stays warm: never bluer than it is red, even under the blue mood.
        EXPECT_GE(earth.r, earth.b) << "background " << background.r << "," << background.g << ","
                                    << background.b;
        paths.push_back(earth);
        lawns.push_back(scene.decor->GroundShownColour(spots.lawn));
    }
    float pathSpread = 0.0f, lawnSpread = 0.0f;
    for (std::size_t i = 0; i < palette.size(); ++i) {
        for (std::size_t j = i + 1; j < palette.size(); ++j) {
            pathSpread = std::max(pathSpread, Distance(paths[i], paths[j]));
            lawnSpread = std::max(lawnSpread, Distance(lawns[i], lawns[j]));
        }
    }
    // The lawn changes with the mood; the path only a little.
    EXPECT_GT(lawnSpread, 0.2f);
    EXPECT_LT(pathSpread, lawnSpread * 0.35f);

    // A ground rebuilt for a new rectangle is recoloured at once under the mood it is in.
    scene.camera->backgroundColor = palette.front();
    Steps(TweenFrames(PenDecor::kTintSeconds) + 1);
    pen->randomSpawnMinPosition = {-8.0f, -18.0f};
    pen->randomSpawnMaxPosition = {8.0f, 20.0f};
    Steps(1);
    ASSERT_FALSE(scene.decor->builtArea() == area);
    ASSERT_NE(scene.decor->ground->mesh.get(), held.get());
    const Vector2 trodden = FindPathAndLawn(*scene.decor).path;
    EXPECT_GE(scene.decor->GroundShownColour(trodden).r, scene.decor->GroundShownColour(trodden).b);
    EXPECT_EQ(scene.decor->ground->sharedMaterials().front()->drawnTexture, scene.decor->groundTexture());

    // Once uploaded, the renderer lets the ground's arrays go; the picture still takes a new mood.
    std::const_pointer_cast<engine::Mesh>(scene.decor->ground->mesh)->ReleaseArrays();
    scene.camera->backgroundColor = palette[2];
    Steps(TweenFrames(PenDecor::kTintSeconds) + 1);
    scene.camera->backgroundColor = palette.front();
    Steps(TweenFrames(PenDecor::kTintSeconds) + 1);
    const Color remadeEarth = scene.decor->GroundShownColour(trodden);
    EXPECT_GE(remadeEarth.r, remadeEarth.b);
}

TEST_F(PenDecorTest, StandingPropsCastTheirShadowsIntoTheGroundPicture) {
    // A lone post, the light straight down and then slanting: its shadow falls under it, then
    // beside it along the light, at the strength asked for; the lawn around is untouched.
    const PenDecorMeshes::Area area{{-5.0f, -5.0f}, {5.0f, 5.0f}};
    const Vector3 at{30.0f, 1.0f, 30.0f};
    const engine::Matrix4x4 model =
        engine::Matrix4x4::TRS(at, engine::Quaternion::Identity(), Vector3{1.0f, 2.0f, 1.0f});
    const std::vector<PenDecorMeshes::Caster> post = {{model.Inverse(), at, 1.3f, true}};
    const Color shadow{0.0f, 0.0f, 0.0f, 0.5f};
    const PenDecorMeshes::GroundLook bare = PenDecorMeshes::BakeGround(area, {}, {0.0f, -1.0f, 0.0f}, shadow);
    struct Case {
        Vector3 light;
        Vector2 shaded, lit;
    };
    const Vector3 slant = Vector3{1.0f, -1.0f, 0.0f}.Normalized();
    for (const Case& c : {Case{{0.0f, -1.0f, 0.0f}, {30.0f, 30.0f}, {31.5f, 30.0f}},
                          Case{slant, {31.3f, 30.0f}, {28.8f, 30.0f}}}) {
        const PenDecorMeshes::GroundLook look = PenDecorMeshes::BakeGround(area, post, c.light, shadow);
        const Color under = bare.At(c.shaded), now = look.At(c.shaded);
        EXPECT_NEAR(now.r, under.r * 0.5f, 0.01f) << c.light.x;
        EXPECT_NEAR(now.g, under.g * 0.5f, 0.01f) << c.light.x;
        EXPECT_LT(Distance(look.At(c.lit), bare.At(c.lit)), 1e-6f) << c.light.x;
    }
    // A painted mark: its colour at its middle, the lawn a little way off.
    const Color red{1.0f, 0.0f, 0.0f, 1.0f};
    const PenDecorMeshes::GroundLook marked = PenDecorMeshes::BakeGround(
        area, {}, {0.0f, -1.0f, 0.0f}, shadow, false, {{{-20.0f, 10.0f}, 0.4f, red}});
    EXPECT_LT(Distance(marked.At({-20.0f, 10.0f}), red), 0.02f);
    EXPECT_LT(Distance(marked.At({-20.0f, 11.0f}), bare.At({-20.0f, 11.0f})), 1e-6f);
    // Seen small the tufts are marks, not triangles; seen large, built.
    const PenDecorMeshes::PropMeshes coarse = PenDecorMeshes::Props(area, false);
    const PenDecorMeshes::PropMeshes fine = PenDecorMeshes::Props(area, true);
    EXPECT_GT(coarse.marks.size(), 100u);
    EXPECT_TRUE(fine.marks.empty());
    EXPECT_LT(coarse.small.TriangleCount(), fine.small.TriangleCount() / 2);
    EXPECT_LT(coarse.standing.TriangleCount(), fine.standing.TriangleCount());

    // The pen's own props throw shadows somewhere near the fence.
    const PenDecorMeshes::PropMeshes props = PenDecorMeshes::Props(area);
    ASSERT_FALSE(props.casters.empty());
    const PenDecorMeshes::GroundLook look = PenDecorMeshes::BakeGround(
        area, props.casters, engine::Light::MainDirection(), PenDecor::kPropShadow);
    int darker = 0;
    for (std::size_t i = 0; i < look.colours.size(); ++i) {
        darker += look.colours[i].g < bare.colours[i].g - 0.01f ? 1 : 0;
    }
    EXPECT_GT(darker, 50);
}

TEST_F(PenDecorTest, ANewColourEasesInEvenWhileTheGameIsPaused) {
    const Color from = Color::Hex(0xbfe6f5), to = Color::Hex(0xffe3ec);
    scene.camera->backgroundColor = from;
    Steps(TweenFrames(PenDecor::kTintSeconds) + 1);
    // With scaled time standing still, the tint can only advance if it runs on unscaled time.
    engine::Time::SetTimeScale(0.0f);
    scene.camera->backgroundColor = to;
    Steps(TweenFrames(PenDecor::kTintSeconds) / 2);
    const Color half = GroundColour();
    const float whole = Distance(PenPalette::GroundTint(from), PenPalette::GroundTint(to));
    // Being at least a fifth of the way from both ends rules out a jump to the new colour as well
    // as a tint that has not started.
    EXPECT_GT(Distance(half, PenPalette::GroundTint(from)), whole * 0.2f);
    EXPECT_GT(Distance(half, PenPalette::GroundTint(to)), whole * 0.2f);
    // Together with the half above this is one and a half times the duration, so the ease has
    // ended.
    Steps(TweenFrames(PenDecor::kTintSeconds));
    EXPECT_LT(Distance(GroundColour(), PenPalette::GroundTint(to)), 1e-4f);
}

TEST_F(PenDecorTest, TheFenceAndPropsFollowTheSpawnRectangleAndTheZoom) {
    pen->randomSpawnMinPosition = {-5.0f, -10.0f};
    pen->randomSpawnMaxPosition = {5.0f, 12.0f};
    // Twice the base size doubles the rectangle: {-5, -10} to {5, 12} becomes {-10, -20} to {10,
    // 24}, the values checked below.
    scene.camera->orthographicSize = CameraSizeController::CameraSize * 2.0f;
    Steps(1);
    const PenDecorMeshes::Area area = scene.decor->builtArea();
    // Built once for a rectangle, not again every frame.
    const engine::Mesh* built = scene.decor->ground->mesh.get();
    Steps(3);
    // The same mesh pointer after three more frames shows that an unchanged rectangle does not
    // trigger a rebuild.
    EXPECT_EQ(scene.decor->ground->mesh.get(), built);
    EXPECT_NEAR(area.min.x, -10.0f, 1e-3f);
    EXPECT_NEAR(area.min.y, -20.0f, 1e-3f);
    EXPECT_NEAR(area.max.x, 10.0f, 1e-3f);
    EXPECT_NEAR(area.max.y, 24.0f, 1e-3f);
    // The whole walkable rectangle lies inside the fence.
    for (const Vector2 corner :
         {area.min, area.max, Vector2{area.min.x, area.max.y}, Vector2{area.max.x, area.min.y}}) {
        EXPECT_LT(PenDecorMeshes::FenceDistance(area, corner.x, corner.y), 0.0f);
    }
    // Nothing taller than a tuft of grass stands inside the fence, where the pets walk.
    int tall = 0;
    for (const engine::MeshRenderer* renderer : {scene.decor->props.Get(), scene.decor->smallProps.Get()}) {
        // An empty mesh would let the loop below pass without checking anything.
        ASSERT_GT(renderer->mesh->VertexCount(), 0u);
        for (const Vector3 p : renderer->mesh->positions) {
            if (p.y > 0.6f) {
                ++tall;
                // The small negative limit lets tall pieces reach up to 0.35 units inside the
                // fence line, but no further.
                EXPECT_GT(PenDecorMeshes::FenceDistance(area, p.x, p.z), -0.35f) << p.x << ", " << p.z;
            }
        }
    }
    // Guards the check above: it would prove nothing if no vertex were taller than 0.6.
    EXPECT_GT(tall, 0);
    // The ground reaches past anything the widest zoom shows.
    Vector3 lo, hi;
    scene.decor->ground->mesh->Bounds(lo, hi);
    EXPECT_LE(lo.x, -PenDecorMeshes::kGroundReach + 1.0f);
    EXPECT_GE(hi.z, PenDecorMeshes::kGroundReach - 1.0f);
}

// A landscape window shows lawn far beside the pen: it is dressed out to the view's edges on both
// sides, and a phone's view, which shows none of it, pays for nothing there.
TEST_F(PenDecorTest, AWideViewDressesTheSideLawnsAndAPhonesViewBuildsNoneOfThem) {
    const auto beside = [&](float& farthest) {
        const PenDecorMeshes::Area fence = PenDecorMeshes::FenceLine(scene.decor->builtArea());
        int left = 0, right = 0;
        farthest = 0.0f;
        for (const Vector3 p : scene.decor->props->mesh->positions) {
            left += p.x < fence.min.x - PenDecorMeshes::kSideLawnFrom + 0.5f ? 1 : 0;
            right += p.x > fence.max.x + PenDecorMeshes::kSideLawnFrom - 0.5f ? 1 : 0;
            farthest = std::max(farthest, std::fabs(p.x));
        }
        return std::pair{left, right};
    };
    float farthest = 0.0f;
    const auto [phoneLeft, phoneRight] = beside(farthest);
    EXPECT_EQ(phoneLeft, 0);
    EXPECT_EQ(phoneRight, 0);
    const std::size_t phoneVertices = scene.decor->props->mesh->VertexCount();

    engine::Screen::Set(1280, 720, 96.0f);
    Steps(2);
    const float half = scene.decor->ViewHalfWidth();
    EXPECT_EQ(scene.decor->builtViewHalfWidth(), half);
    const auto [wideLeft, wideRight] = beside(farthest);
    EXPECT_GT(wideLeft, 200);
    EXPECT_GT(wideRight, 200);
    EXPECT_LE(farthest, half + PenDecorMeshes::kSideLawnOverreach + 3.0f)
        << "nothing built far beyond the view";
    EXPECT_GT(farthest, half - 5.0f) << "the lawn is dressed out to the view's edge";
    EXPECT_LT(scene.decor->props->mesh->VertexCount(), phoneVertices * 4) << "a small fixed cost";

    // A few pixels more or less build nothing again.
    const engine::Mesh* built = scene.decor->props->mesh.get();
    engine::Screen::Set(1276, 720, 96.0f);
    Steps(2);
    EXPECT_EQ(scene.decor->props->mesh.get(), built);
}

TEST_F(PenDecorTest, ContactPatchesLieUnderStandingPetsAndFadeUnderLiftedOnes) {
    ContactShadows& shadows = *scene.contactShadows;
    // Makes a stand-alone pet from just a capsule of radius 1 under the animal parent, which is
    // all a patch needs.
    auto pet = [&](Vector3 at) {
        engine::GameObject* go = engine::GameObject::Create("Pet", &scene.animalParent->transform());
        go->AddComponent<engine::CapsuleCollider>()->radius = 1.0f;
        go->transform().SetPosition(at);
        return go;
    };
    engine::GameObject* standing = pet({2.0f, 0.0f, 3.0f});
    engine::GameObject* lifted = pet({-4.0f, 2.0f, 0.0f});
    engine::GameObject::Create("Effect", &scene.animalParent->transform()); // no collider: no patch
    Steps(1);
    // Stops here if the count is off, because the vertex indices below assume exactly two patches.
    ASSERT_EQ(shadows.patchCount(), 2);
    // Each patch is a centre and two rings; the centre carries the darkness.
    const engine::Mesh& m = shadows.mesh();
    // Both patches have the same number of vertices and lie one after the other, so perPatch is
    // the index of the second one's centre.
    const std::size_t perPatch = m.VertexCount() / 2;
    const Vector3 c0 = m.positions[0], c1 = m.positions[perPatch];
    EXPECT_NEAR(c0.x, 2.0f, 1e-4f);
    EXPECT_NEAR(c0.z, 3.0f, 1e-4f);
    // The patch floats slightly above the ground, under 0.1 units.
    EXPECT_GT(c0.y, 0.0f);
    EXPECT_LT(c0.y, 0.1f);
    EXPECT_NEAR(c1.x, -4.0f, 1e-4f);
    EXPECT_FLOAT_EQ(m.colors[0].a, shadows.strength);
    EXPECT_LT(m.colors[perPatch].a, shadows.strength);
    // The last vertex of a patch is on its outer ring, so its distance from the centre is the
    // patch's radius.
    const float standingRadius = (m.positions[perPatch - 1] - c0).Magnitude();
    const float liftedRadius = (m.positions[2 * perPatch - 1] - c1).Magnitude();
    EXPECT_LT(liftedRadius, standingRadius);
    // A pet removed this frame casts nothing when the frame is drawn; the mesh is redrawn anew.
    const std::uint64_t revision = m.revision;
    engine::Destroy(standing);
    Steps(1);
    EXPECT_EQ(shadows.patchCount(), 1);
    // The mesh is updated in place, so the reference taken earlier sees the new revision.
    EXPECT_GT(m.revision, revision);
    // Above fadeHeight a pet gets no patch at all, rather than one that is fully transparent.
    lifted->transform().SetPosition({0.0f, shadows.fadeHeight + 1.0f, 0.0f});
    Steps(1);
    EXPECT_EQ(shadows.patchCount(), 0);
}

TEST_F(PenDecorTest, PetsSmallOnScreenTradeTheirPlanarShadowForADarkerBlob) {
    ContactShadows& shadows = *scene.contactShadows;
    ASSERT_EQ(shadows.camera.Get(), scene.camera);
    engine::GameObject* pet = engine::GameObject::Create("Pet", &scene.animalParent->transform());
    pet->AddComponent<engine::CapsuleCollider>()->radius = 1.0f;
    auto* model = pet->AddComponent<engine::MergedModel>();
    // 1334 pixels high: a unit spans 1334 / (2 × size) pixels, the pet twice that.
    struct Case {
        float cameraSize;
        bool blob;
    };
    float planarAlpha = 0.0f, planarRadius = 0.0f;
    for (const Case c :
         {Case{20.0f, false}, Case{40.0f, false}, Case{48.0f, true}, Case{90.0f, true}, Case{30.0f, false}}) {
        scene.camera->orthographicSize = c.cameraSize;
        Steps(1);
        SCOPED_TRACE(c.cameraSize);
        ASSERT_EQ(shadows.patchCount(), 1);
        EXPECT_EQ(shadows.blobCount(), c.blob ? 1 : 0);
        EXPECT_EQ(model->castsShadow, !c.blob);
        const engine::Mesh& m = shadows.mesh();
        const float radius = (m.positions.back() - m.positions.front()).Magnitude();
        if (!c.blob) {
            planarAlpha = m.colors[0].a;
            planarRadius = radius;
        } else {
            EXPECT_GT(m.colors[0].a, planarAlpha);
            EXPECT_GT(radius, planarRadius * 0.99f);
        }
    }
    // Without a camera nothing is known of the size: the planar shadow stays.
    shadows.camera = nullptr;
    scene.camera->orthographicSize = 90.0f;
    Steps(1);
    EXPECT_TRUE(model->castsShadow);
    EXPECT_EQ(shadows.blobCount(), 0);
}

TEST_F(PenDecorTest, ACrowdOfSmallPetsTakesBlobsAndKeepsThemUntilItThins) {
    ContactShadows& shadows = *scene.contactShadows;
    std::vector<engine::GameObject*> pets;
    const auto setPets = [&](int n) {
        while (static_cast<int>(pets.size()) > n) {
            engine::Destroy(pets.back());
            pets.pop_back();
        }
        while (static_cast<int>(pets.size()) < n) {
            engine::GameObject* go = engine::GameObject::Create("Pet", &scene.animalParent->transform());
            go->AddComponent<engine::CapsuleCollider>()->radius = 1.0f;
            go->AddComponent<engine::MergedModel>();
            const auto i = static_cast<float>(pets.size());
            go->transform().SetPosition(
                {std::fmod(i, 6.0f) * 2.5f - 6.0f, 0.0f, std::floor(i / 6.0f) * 2.5f - 6.0f});
            pets.push_back(go);
        }
    };
    // 1334 pixels high: a pet 2 units across spans 1334 / size pixels (44 at 30, 89 at 15: under
    // and over 6 % of the screen's height). Three times the pixels show it no larger.
    struct Case {
        int pets;
        float cameraSize;
        bool crowded;
        int blobs;
        int screenHeight = 1334;
    };
    const Case cases[] = {
        {10, 30.0f, false, 0},       // few pets keep their silhouettes
        {30, 30.0f, true, 30},       // a crowd of small ones takes blobs
        {30, 15.0f, true, 0},        // a crowd of pets seen large keeps them
        {30, 30.0f, true, 30, 4002}, // small on a screen of many pixels: blobs too
        {30, 30.0f, true, 30},       //
        {22, 30.0f, true, 22},       // thinned, but not below where the crowd ends
        {18, 30.0f, false, 0},       // thinned out: silhouettes again
        {22, 30.0f, false, 0},       // and a few more do not make a crowd yet
        {30, 60.0f, false, 30},      // under the size for a silhouette, blobs in any number
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.pets << " pets, camera size " << c.cameraSize << ", "
                                          << c.screenHeight << " pixels high");
        setPets(c.pets);
        engine::Screen::Set(c.screenHeight * 750 / 1334, c.screenHeight, 326.0f);
        scene.camera->orthographicSize = c.cameraSize;
        Steps(1);
        EXPECT_EQ(shadows.crowded(), c.crowded);
        EXPECT_EQ(shadows.blobCount(), c.blobs);
        for (engine::GameObject* pet : pets) {
            EXPECT_EQ(pet->GetComponent<engine::MergedModel>()->castsShadow, c.blobs == 0);
        }
    }
}

TEST_F(PenDecorTest, AMergePopsAStarThatFliesIntoTheCounter) {
    // The counter: an object at a screen point (the interface's space is the screen's).
    engine::GameObject* counter = engine::GameObject::Create("StarCount");
    counter->transform().SetPosition({120.0f, 1250.0f, 0.0f});
    pen->starCounter = counter;
    engine::GameObject* meeting = engine::GameObject::Create("Meeting");
    meeting->transform().SetPosition({3.0f, 0.0f, 4.0f});
    EffectComponent* effect = pen->ShowMergeEffect(meeting->transform());
    ASSERT_NE(effect, nullptr);
    engine::Transform* star = effect->transform().Find("Star");
    ASSERT_NE(star, nullptr);
    // The scale at which the star comes to rest; stretch and squash are measured against it.
    const Vector3 size = star->gameObject().GetComponent<PopScale>()->size;
    const StarFlight& flight = *star->gameObject().GetComponent<StarFlight>();
    // Squash and stretch: tall and thin first, then wide and flat, then at rest, then off it goes.
    std::vector<Vector3> scales;
    // Stays at -1 until the counter grows past 1.2, which ends the loop and leaves the index of
    // that frame.
    int punched = -1;
    for (int frame = 0; frame < 120 && punched < 0; ++frame) {
        Steps(1);
        scales.push_back(star->localScale());
        if (counter->transform().localScale().x > 1.2f) {
            punched = frame;
        }
    }
    // Three frames after the pop has settled, when the star should be back at its resting size and
    // not yet shrunk by anything else.
    const std::size_t settled = static_cast<std::size_t>(TweenFrames(PopScale::kSettleSeconds)) + 3;
    // Needed before indexing: if the counter reacted too early, the recording would be too short
    // to contain the settled frame.
    ASSERT_GT(scales.size(), settled);
    std::size_t tallest = 0;
    for (std::size_t i = 0; i < settled; ++i) {
        tallest = scales[i].y > scales[tallest].y ? i : tallest;
    }
    std::size_t flattest = tallest;
    // The search begins at the tallest frame, so the flattest one found comes after the stretch
    // and the order of the two is tested too.
    for (std::size_t i = tallest; i < settled; ++i) {
        flattest = scales[i].y < scales[flattest].y ? i : flattest;
    }
    const float top = scales[tallest].y, bottom = scales[flattest].y;
    EXPECT_LT(scales[tallest].x, size.x);
    EXPECT_GT(scales[flattest].x, size.x * 1.2f);
    EXPECT_NEAR(scales[settled].x, size.x, 1e-3f);
    EXPECT_NEAR(scales[settled].y, size.y, 1e-3f);
    EXPECT_GT(top, size.y * 1.35f);
    EXPECT_LT(bottom, size.y * 0.75f);
    // It lands where the counter stands on screen, when its flight is over, and the counter punches.
    ASSERT_GE(punched, 0);
    // The frame index should match delay plus flight time at 60 frames a second, give or take 3
    // frames.
    EXPECT_NEAR(static_cast<float>(punched), (flight.delay + flight.seconds) * 60.0f, 3.0f);
    // The star moves in the world while the counter is placed in screen points, so the star is
    // projected through the camera before the two are compared.
    const Vector3 onScreen = scene.camera->WorldToScreenPoint(star->position());
    EXPECT_NEAR(onScreen.x, 120.0f, 1.0f);
    EXPECT_NEAR(onScreen.y, 1250.0f, 1.0f);
    // Half a second later the punch must be over, with the counter back at its normal scale.
    Steps(30);
    EXPECT_FLOAT_EQ(counter->transform().localScale().x, 1.0f);
}

TEST_F(PenDecorTest, EveryEffectBurstsWhereItsPetStandsNotAtThePenCentre) {
    engine::GameObject* pet = engine::GameObject::Create("Pet");
    pet->transform().SetPosition({6.0f, 0.0f, -5.0f});
    using Show = std::function<EffectComponent*(TumbleAnimalSystem&, engine::Transform&)>;
    // Wraps each kind of effect in the same signature, so one loop can put them all through the
    // same check.
    const std::vector<Show> shows = {
        [](TumbleAnimalSystem& p, engine::Transform& t) { return p.ShowSpinEffect(t); },
        [](TumbleAnimalSystem& p, engine::Transform& t) { return p.ShowSummonEffect(t); },
        [](TumbleAnimalSystem& p, engine::Transform& t) { return p.ShowSpecialSummonEffect(t); },
        [](TumbleAnimalSystem& p, engine::Transform& t) { return p.ShowMergeEffect(t); },
        [](TumbleAnimalSystem& p, engine::Transform& t) { return p.ShowMergeAnimalEffect(t); },
        [](TumbleAnimalSystem& p, engine::Transform& t) { return p.ShowResetRewardEffect(t); },
    };
    for (const Show& show : shows) {
        EffectComponent* effect = show(*pen, pet->transform());
        ASSERT_NE(effect, nullptr);
        SCOPED_TRACE(effect->gameObject().name());
        // Particles are looked for only after a step, since the effect needs a frame to emit them.
        Steps(1);
        const auto* particles = effect->GetComponent<engine::ParticleEffect>();
        ASSERT_NE(particles, nullptr);
        // Without particles the distance loop would pass without testing anything.
        ASSERT_FALSE(particles->particles().empty());
        for (const engine::Particle& p : particles->particles()) {
            // Near the pet (the reset reward sits 2 in front of it), far from the centre 7.8 away.
            EXPECT_LT((Vector2{p.position.x, p.position.z} - Vector2{6.0f, -5.0f}).Magnitude(), 3.0f);
        }
        // Removes the effect and steps once more, so the next one is shown in a scene without
        // leftovers.
        engine::Destroy(&effect->gameObject());
        Steps(1);
    }
}

} // namespace
} // namespace game::testing
