/*
 * Builds the complete pen scene for a tall phone screen and checks it from the player's side, by
 * sending points and rays through the real camera into the physics world. The camera tests go both
 * ways, from screen to ground and from ground to screen, so framing and ground have to agree. The
 * later tests summon pets through the registry that the build returns, then tap them by ray or
 * hang effects on them. Each test works on a freshly built scene, with the screen set before the
 * build because the camera takes its size from it.
 */
#include "game/world/PenSceneBuilder.h"

#include "engine/physics/LayerMask.h"
#include "engine/physics/Physics.h"
#include "engine/render/ParticleEffect.h"
#include "tests/game/world/PenTestSupport.h"

#include <gtest/gtest.h>

namespace game::testing {
namespace {

using engine::Vector2;
using engine::Vector3;

// Keeps the built scene beside the registry pointer taken from it, so a test can reach the cameras
// as well as the pen's own calls.
class PenSceneTest : public PenTest {
protected:
    void SetUp() override {
        PenTest::SetUp();
        engine::Screen::Set(1080, 2340, 420.0f);
        scene = PenSceneBuilder::Build();
        profile = UserManager::Create();
        pen = scene.registry;
    }

    // Where a ray from the pen camera through a screen point meets the ground, if it does.
    std::optional<Vector3> GroundUnder(Vector2 pixels) const {
        // The mask leaves only the Background layer, so a pet standing in the way cannot be taken
        // for the ground.
        const auto hit = engine::Physics::Raycast(scene.camera->ScreenPointToRay(pixels), 1000.0f,
                                                  engine::LayerMask::GetMask({"Background"}));
        if (!hit) {
            return std::nullopt;
        }
        EXPECT_TRUE(hit->gameObject->CompareTag("Background"));
        return hit->point;
    }

    PenScene scene;
};

TEST_F(PenSceneTest, CameraIsSizedForTheScreenAndTheGroundFillsTheView) {
    ASSERT_NE(scene.camera, nullptr);
    EXPECT_TRUE(scene.camera->orthographic);
    EXPECT_NEAR(CameraSizeController::CameraSize, 24.36f, 0.01f);
    EXPECT_FLOAT_EQ(scene.camera->orthographicSize, CameraSizeController::CameraSize);
    // Even zoomed out as far as the tuning allows, every corner of the view lands on the ground.
    scene.camera->orthographicSize = 40.0f;
    const float w = static_cast<float>(engine::Screen::width());
    const float h = static_cast<float>(engine::Screen::height());
    // The view is a rectangle, so its four corners are the points furthest out. They are screen
    // pixels, and the zoom was changed on the camera alone.
    for (const Vector2 corner : {Vector2{0, 0}, Vector2{w, 0}, Vector2{0, h}, Vector2{w, h}}) {
        EXPECT_TRUE(GroundUnder(corner).has_value()) << corner.x << ", " << corner.y;
    }
}

TEST_F(PenSceneTest, TheWholeSpawnRectangleIsInView) {
    // The call comes before the two corners are read, because it sets the rectangle for this mode
    // and lo and hi are copies.
    pen->SetRandomSpawnPositions(true);
    const Vector2 lo = pen->randomSpawnMinPosition;
    const Vector2 hi = pen->randomSpawnMaxPosition;
    // The rectangle is stored as Vector2, with y holding world z. Four corners are enough: an
    // orthographic view maps flat ground to the screen without bending lines, so if the corners
    // are inside the screen the rest of the rectangle is too.
    for (const Vector3 corner :
         {Vector3{lo.x, 0, lo.y}, Vector3{hi.x, 0, lo.y}, Vector3{lo.x, 0, hi.y}, Vector3{hi.x, 0, hi.y}}) {
        const Vector3 screen = scene.camera->WorldToScreenPoint(corner);
        EXPECT_GE(screen.x, 0.0f);
        EXPECT_LE(screen.x, static_cast<float>(engine::Screen::width()));
        EXPECT_GE(screen.y, 0.0f);
        EXPECT_LE(screen.y, static_cast<float>(engine::Screen::height()));
        // Depth has to be checked apart from x and y, since a point behind an orthographic camera
        // can still project inside the screen.
        EXPECT_GT(screen.z, 0.0f);
    }
    // The centre of the screen looks at the middle of the pen.
    const auto centre = GroundUnder({540.0f, 1170.0f});
    // The pixel is half of 1080 by 2340. The ground point expected there is z = 1 and not the
    // origin, with a looser tolerance on z than on the other axes.
    ASSERT_TRUE(centre.has_value());
    EXPECT_NEAR(centre->x, 0.0f, 1e-3f);
    EXPECT_NEAR(centre->y, 0.0f, 1e-3f);
    EXPECT_NEAR(centre->z, 1.0f, 1e-2f);
}

TEST_F(PenSceneTest, PetsLandOnTheAnimalLayerAndATapFindsThem) {
    ASSERT_EQ(pen->animalParent.Get(), scene.animalParent);
    AnimalComponent* pet = pen->SummonAnimal(2, Vector3{3, 0, 5}, false);
    ASSERT_NE(pet, nullptr);
    EXPECT_EQ(pet->gameObject().layer(), engine::Layers::NameToLayer("Animal"));
    // Aims half a unit above the pet's feet, so the ray meets its body. The raycast has no layer
    // mask, so the pet must also be the first thing hit, ahead of the ground behind it.
    const Vector3 screen = scene.camera->WorldToScreenPoint(Vector3{3, 0.5f, 5});
    const auto hit = engine::Physics::Raycast(scene.camera->ScreenPointToRay({screen.x, screen.y}));
    ASSERT_TRUE(hit.has_value());
    EXPECT_EQ(hit->gameObject, &pet->gameObject());
    // The tutorial camera waits, and draws only the pets.
    EXPECT_FALSE(scene.tutorialCamera->enabled());
    // Comparing the whole mask, and not one bit of it, proves that no second layer is drawn.
    EXPECT_EQ(scene.tutorialCamera->cullingMask, engine::LayerMask::Of(pet->gameObject().layer()).value);
}

TEST_F(PenSceneTest, EveryEffectIsABurstThatRemovesItself) {
    // The order must match the effects list below, because the two are paired by index and
    // compared by name.
    const engine::Prefab* templates[] = {
        &pen->Effects().Refs().spinEffectTemplate,          &pen->Effects().Refs().mergeAnimalEffectTemplate,
        &pen->Effects().Refs().mergeEffectTemplate,         &pen->Effects().Refs().summonEffectTemplate,
        &pen->Effects().Refs().specialSummonEffectTemplate, &pen->Effects().Refs().resetRewardEffectTemplate};
    AnimalComponent* pet = pen->SummonAnimal(1, Vector3{0, 0, 0}, false);
    // Held as Ref and not as raw pointers, because the objects are expected to be gone at the end,
    // when each Ref has to test false.
    std::vector<engine::Ref<engine::GameObject>> effects{
        &pen->ShowSpinEffect(pet->transform())->gameObject(),
        &pen->ShowMergeAnimalEffect(pet->transform())->gameObject(),
        &pen->ShowMergeEffect(pet->transform())->gameObject(),
        &pen->ShowSummonEffect(pet->transform())->gameObject(),
        &pen->ShowSpecialSummonEffect(pet->transform())->gameObject(),
        &pen->ShowResetRewardEffect(pet->transform())->gameObject()};
    for (std::size_t i = 0; i < effects.size(); ++i) {
        ASSERT_TRUE(effects[i]);
        EXPECT_EQ(effects[i]->name(), templates[i]->name());
        auto* particles = effects[i]->GetComponent<engine::ParticleEffect>();
        ASSERT_NE(particles, nullptr);
        // A burst count above zero shows that something is emitted, and a positive autoDisableTime
        // that the effect has an end.
        EXPECT_GT(particles->settings.burstCount, 0);
        EXPECT_GT(effects[i]->GetComponent<EffectComponent>()->autoDisableTime, 0.0f);
    }
    // 180 frames, three seconds at 60 a second, after which each effect must have gone without a
    // call from the test.
    Step(60 * 3);
    for (const auto& effect : effects) {
        EXPECT_FALSE(effect);
    }
}

} // namespace
} // namespace game::testing
