// The overlay TutorialBuilder makes and how it plugs the manager into the screen and the pen.
#include <gtest/gtest.h>

#include "engine/ui/EventSystem.h"
#include "engine/ui/SortingLayer.h"
#include "game/core/ObjectNames.h"
#include "tests/game/tutorial/TutorialTestSupport.h"

namespace game::testing {
namespace {

// Checks the builder in three situations: a fresh scene, a second build over a living manager, and
// a manager that existed before its overlay.
class TutorialBuilderTest : public TutorialTest {
protected:
    int CountObjects(const std::string& name) const {
        int n = 0;
        for (const auto& o : engine::World::Get().Objects()) {
            // Objects already marked for destruction are skipped, as they can still be listed for
            // a while.
            n += o->name() == name && !o->IsDestroying() ? 1 : 0;
        }
        return n;
    }
};

TEST_F(TutorialBuilderTest, OverlayDrawsAndTakesTapsInFrontOfTheScreen) {
    MakeTutorialScene();
    EXPECT_TRUE(engine::SortingLayer::Exists("Tutorial"));
    const auto* canvas = manager->gameObject().GetComponent<engine::Canvas>();
    ASSERT_NE(canvas, nullptr);
    EXPECT_EQ(canvas->sortingLayerName(), "Tutorial");
    EXPECT_EQ(ui->Tutorial(), manager);
    EXPECT_EQ(pen->Tutorial(), manager);
    EXPECT_FALSE(OverlayShown());
    // With no step running, the manager lets touches through everywhere this test asks.
    EXPECT_TRUE(manager->CheckCanTouch(ScreenOf(game::ObjectNames::kPurchaseButton)));

    SetMenu();
    ASSERT_TRUE(manager->IsTutorial());
    const std::vector<engine::RaycastResult> onPlay =
        engine::EventSystem::Get().RaycastAll(ScreenOf(game::ObjectNames::kPlayButton));
    ASSERT_FALSE(onPlay.empty());
    // The front hit is the one that receives the tap: the highlighted button lies above the dim,
    // while the purchase button below is covered by it.
    EXPECT_EQ(onPlay.front().gameObject->name(), game::ObjectNames::kPlayButton);
    const std::vector<engine::RaycastResult> onPurchase =
        engine::EventSystem::Get().RaycastAll(ScreenOf(game::ObjectNames::kPurchaseButton));
    ASSERT_FALSE(onPurchase.empty());
    EXPECT_TRUE(onPurchase.front().gameObject->CompareTag(manager->tutorialBackgroundTag));
}

TEST_F(TutorialBuilderTest, SecondBuildReplugsTheSurvivingManager) {
    MakeTutorialScene();
    PenScene scene;
    scene.camera = camera;
    scene.tutorialCamera = tutorialCamera;
    scene.registry = pen;
    // Both links are cleared first, so the checks at the end pass only if the second Build sets
    // them again.
    ui->SetTutorial(nullptr);
    pen->SetTutorial(nullptr);
    EXPECT_EQ(TutorialBuilder::Build(scene, screen), manager);
    EXPECT_EQ(CountObjects("Tutorial Overlay"), 1);
    EXPECT_EQ(ui->Tutorial(), manager);
    EXPECT_EQ(pen->Tutorial(), manager);
}

TEST_F(TutorialBuilderTest, ManagerMadeBeforeTheOverlayIsReplaced) {
    MakeScreen();
    // Asking for the instance creates a manager without overlay objects, which the null
    // enableObject confirms.
    TutorialManager* early = TutorialManager::Instance();
    ASSERT_FALSE(early->enableObject);
    PenScene scene;
    scene.camera = camera;
    scene.registry = pen;
    TutorialManager* built = TutorialBuilder::Build(scene, screen);
    ASSERT_NE(built, nullptr);
    EXPECT_TRUE(built->enableObject);
    EXPECT_EQ(TutorialManager::Instance(), built);
    // The early manager's object must be gone or on its way out, leaving the built one as the
    // instance.
    EXPECT_EQ(CountObjects("TutorialManager"), 0);
    ui->SetMenu();
    // Stepping gives the menu's tutorial start time to take effect on the replacement.
    Step(30);
    EXPECT_TRUE(built->IsTutorial());
}

} // namespace
} // namespace game::testing
