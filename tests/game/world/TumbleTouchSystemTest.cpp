#include "game/world/TumbleTouchSystem.h"

#include "engine/core/Transform.h"
#include "tests/engine/ui/UiTestScene.h"
#include "tests/game/world/TouchPenSupport.h"

#include <gtest/gtest.h>

namespace game::testing {
namespace {

using engine::Vector3;
using ObjectType = TumbleTouchSystem::ObjectType;

class TumbleTouchSystemTest : public TouchPenTest {};

// The tolerance absorbs rounding, since a carried pet's position comes from a screen point turned
// back into a world point. The checks are non-fatal, so each axis that is off gets reported.
void ExpectAt(const AnimalComponent& pet, Vector3 expected) {
    const Vector3 p = pet.transform().position();
    EXPECT_NEAR(p.x, expected.x, 1e-3f);
    EXPECT_NEAR(p.y, expected.y, 1e-3f);
    EXPECT_NEAR(p.z, expected.z, 1e-3f);
}

// --- picking ------------------------------------------------------------------------------------

TEST_F(TumbleTouchSystemTest, PicksPetsGroundOrNothingUnderThePointer) {
    AnimalComponent* pet = PetAt(2, {3.0f, 0.0f, -4.0f});
    engine::GameObject* rock = engine::GameObject::Create("Rock"); // untagged
    rock->transform().SetPosition({-3.0f, 0.0f, 6.0f});
    rock->AddComponent<engine::SphereCollider>()->radius = 1.0f;

    struct Case {
        Vector3 at;
        ObjectType type;
        AnimalComponent* pet;
    };
    const Case cases[] = {
        {{3.0f, 0.0f, -4.0f}, ObjectType::AnimalModel, pet},
        {{0.0f, 0.0f, 5.0f}, ObjectType::Background, nullptr},
        {{-3.0f, 0.0f, 6.0f}, ObjectType::Nothing, nullptr}, // an untagged object in front of the ground
        {{10.0f, 0.0f, 0.0f}, ObjectType::Nothing, nullptr}, // off the ground: no hit
    };
    for (const Case& c : cases) {
        // Only a move is queued, with no press, so GetObject has to work from the pointer's
        // position alone.
        engine::Input::QueuePointerMove(0, ScreenAt(c.at));
        Step();
        const TumbleTouchSystem::ObjectData picked = touch->GetObject();
        EXPECT_EQ(picked.type, c.type) << c.at.x << "," << c.at.z;
        EXPECT_EQ(picked.animalComponent.Get(), c.pet);
        // Ground and untagged hits must leave go empty too, so a set reference means a pet.
        EXPECT_EQ(picked.go.Get(), c.pet != nullptr ? &c.pet->gameObject() : nullptr);
    }
}

TEST_F(TumbleTouchSystemTest, GroundPointUnderThePointerOrOriginOffTheGround) {
    PetAt(2, {1.0f, 0.0f, 2.0f}); // a pet in the way does not hide the ground
    for (const Vector3 at : {Vector3{1.0f, 0.0f, 2.0f}, Vector3{-6.0f, 0.0f, 15.0f}}) {
        engine::Input::QueuePointerMove(0, ScreenAt(at));
        Step();
        const Vector3 p = touch->Get3DPosition();
        EXPECT_NEAR(p.x, at.x, 1e-3f);
        EXPECT_NEAR(p.y, 0.0f, 1e-3f);
        EXPECT_NEAR(p.z, at.z, 1e-3f);
    }
    engine::Input::QueuePointerMove(0, ScreenAt({10.0f, 0.0f, 0.0f}));
    Step();
    // A miss gives the zero vector itself, not a computed point, hence the exact comparison. A
    // caller cannot tell it from a hit at the origin.
    EXPECT_EQ(touch->Get3DPosition(), Vector3::Zero());
}

// --- taps ---------------------------------------------------------------------------------------

TEST_F(TumbleTouchSystemTest, TapSpinsThePetAndSpeedsUpThePurchaseButtonOnce) {
    pen->State = STATE::MENU; // taps work in every state
    AnimalComponent* pet = PetAt(2, {2.0f, 0.0f, 3.0f});
    Press(ScreenAt({2.0f, 0.0f, 3.0f}));
    // The press stops the pet: no routine, not controllable.
    EXPECT_TRUE(touch->isTouchDown);
    EXPECT_EQ(touch->oData.type, ObjectType::AnimalModel);
    EXPECT_FALSE(pet->isControllable);
    EXPECT_FALSE(pet->IsRoutineRunning(AnimalComponent::kAIRoutine));
    Release(ScreenAt({2.0f, 0.0f, 3.0f}));
    EXPECT_TRUE(pet->isSpin);
    EXPECT_EQ(StateOf(*pet), AnimalComponent::kSpin);
    EXPECT_FLOAT_EQ(mainScreen.purchaseGauge, 1.0f);
    EXPECT_FALSE(touch->isTouchDown);
    EXPECT_EQ(touch->oData.type, ObjectType::Nothing);

    // A second tap during the spin finds the pet not controllable: ignored, release too.
    Press(ScreenAt({2.0f, 0.0f, 3.0f}));
    // With isTouchDown still false, the release below has no gesture to finish; otherwise the
    // gauge would reach 2.
    EXPECT_FALSE(touch->isTouchDown);
    Release(ScreenAt({2.0f, 0.0f, 3.0f}));
    EXPECT_FLOAT_EQ(mainScreen.purchaseGauge, 1.0f);
    EXPECT_TRUE(pet->isSpin);

    // The 0.5 s jump ends and the pet is back in its routine, where it stood.
    Step(31);
    // 31 steps just outlast the spin, which fits steps of 1/60 s: 31 / 60 is about 0.517 s.
    EXPECT_FALSE(pet->isSpin);
    EXPECT_TRUE(pet->isControllable);
    EXPECT_TRUE(pet->IsRoutineRunning(AnimalComponent::kAIRoutine));
    ExpectAt(*pet, {2.0f, 0.0f, 3.0f});
}

TEST_F(TumbleTouchSystemTest, FingerTravelUpToTheThresholdStillTaps) {
    AnimalComponent* pet = PetAt(2, {2.0f, 0.0f, 3.0f});
    const engine::Vector2 start = ScreenAt({2.0f, 0.0f, 3.0f});
    // Derived from dragThreshold so that the test follows a changed setting. With a threshold of
    // 20, the finger would travel 19.5 along x, just short of a drag.
    const engine::Vector2 end{start.x + touch->dragThreshold - 0.5f, start.y};
    Press(start);
    MoveTo(end);
    Release(end);
    EXPECT_TRUE(pet->isSpin);
    EXPECT_FLOAT_EQ(mainScreen.purchaseGauge, 1.0f);
    Step(31); // the spin's hop lands where the pet stood: it was never carried
    ExpectAt(*pet, {2.0f, 0.0f, 3.0f});
}

TEST_F(TumbleTouchSystemTest, TapOnTheGroundDoesNothingToThePets) {
    AnimalComponent* pet = PetAt(2, {2.0f, 0.0f, 3.0f});
    Press(ScreenAt({-2.0f, 0.0f, -3.0f}));
    EXPECT_TRUE(touch->isTouchDown);
    EXPECT_EQ(touch->oData.type, ObjectType::Background);
    Release(ScreenAt({-2.0f, 0.0f, -3.0f}));
    EXPECT_TRUE(pet->isControllable);
    EXPECT_FALSE(pet->isSpin);
    EXPECT_FLOAT_EQ(mainScreen.purchaseGauge, 0.0f);
}

TEST_F(TumbleTouchSystemTest, PressOnAStoppedPetIsIgnoredWithItsReleaseAndDrag) {
    pen->State = STATE::GAME;
    AnimalComponent* pet = PetAt(2, {0.0f, 0.0f, 0.0f});
    pen->StopAllAnimal(); // time out: not controllable
    // This path is longer than the one that drags a pet in the menu test, so only the refused
    // press keeps the pet in place.
    Drag({0.0f, 0.0f, 0.0f}, {4.0f, 0.0f, 6.0f});
    EXPECT_FALSE(touch->isTouchDown);
    EXPECT_FALSE(pet->isSpin);
    EXPECT_FALSE(pet->isControllable);
    ExpectAt(*pet, {0.0f, 0.0f, 0.0f});
    EXPECT_FLOAT_EQ(mainScreen.purchaseGauge, 0.0f);
}

// --- drags --------------------------------------------------------------------------------------

TEST_F(TumbleTouchSystemTest, DragLiftsThePetAndCarriesItOverTheGround) {
    AnimalComponent* pet = PetAt(2, {0.0f, 0.0f, 0.0f});
    std::vector<AnimalComponent*> pickedUp;
    const auto token =
        AnimalComponent::PickUpEvent.Subscribe([&](AnimalComponent* p) { pickedUp.push_back(p); });
    Press(ScreenAt({0.0f, 0.0f, 0.0f}));
    MoveTo(ScreenAt({1.0f, 0.0f, 1.0f})); // under the threshold: still a press
    EXPECT_FALSE(touch->isDragging);
    ExpectAt(*pet, {0.0f, 0.0f, 0.0f});
    MoveTo(ScreenAt({5.0f, 0.0f, 6.0f}));
    EXPECT_TRUE(touch->isDragging);
    EXPECT_EQ(StateOf(*pet), AnimalComponent::kRun);
    // A held pet floats one unit above the ground point under the finger: aiming at (5, 0, 6)
    // gives (5, 1, 6).
    ExpectAt(*pet, {5.0f, 1.0f, 6.0f});
    MoveTo(ScreenAt({-3.0f, 0.0f, 9.0f}));
    ExpectAt(*pet, {-3.0f, 1.0f, 9.0f});
    // Picked up once per drag, not once per frame.
    EXPECT_EQ(pickedUp, std::vector<AnimalComponent*>{pet});
    // PickUpEvent belongs to the class and outlives the test, while the handler refers to the
    // local vector. Keep ASSERT macros out of the lines above: a fatal failure returns early and
    // would skip this call.
    AnimalComponent::PickUpEvent.Unsubscribe(token);
    EXPECT_FALSE(pet->isControllable);
}

TEST_F(TumbleTouchSystemTest, DroppedAwayFromATwinThePetResumesWhereItLands) {
    pen->State = STATE::GAME;
    AnimalComponent* pet = PetAt(2, {0.0f, 0.0f, 0.0f});
    AnimalComponent* other = PetAt(3, {5.0f, 0.0f, 8.0f}); // another kind right next to the drop
    // Lands 1 unit from the other pet, nearer than the 1.41 units at which twins merge in the next
    // test, so the differing kinds (2 and 3) are what prevents a merge.
    Drag({0.0f, 0.0f, 0.0f}, {5.0f, 0.0f, 7.0f});
    ExpectAt(*pet, {5.0f, 0.0f, 7.0f});
    EXPECT_TRUE(pet->isControllable);
    EXPECT_TRUE(pet->IsRoutineRunning(AnimalComponent::kAIRoutine));
    EXPECT_TRUE(other->isControllable);
    EXPECT_EQ(mainScreen.calCount, 0);
    EXPECT_EQ(PetCount(), 2);
}

TEST_F(TumbleTouchSystemTest, DroppedNextToItsTwinBothMergeAndCountInOrder) {
    pen->State = STATE::GAME;
    AnimalComponent* pet = PetAt(2, {-4.0f, 0.0f, -6.0f});
    AnimalComponent* twin = PetAt(2, {4.0f, 0.0f, 6.0f});
    // The merge destroys both pets and leaves the raw pointers dangling. After the steps below,
    // only these references may be tested.
    const engine::Ref<AnimalComponent> petRef(pet);
    const engine::Ref<AnimalComponent> twinRef(twin);
    Drag({-4.0f, 0.0f, -6.0f}, {3.0f, 0.0f, 5.0f});
    // The roll has started: both stopped, the merge counted at once.
    EXPECT_FALSE(pet->isControllable);
    EXPECT_FALSE(twin->isControllable);
    EXPECT_EQ(StateOf(*pet), AnimalComponent::kRoll);
    EXPECT_EQ(StateOf(*twin), AnimalComponent::kRoll);
    EXPECT_EQ(mainScreen.calCount, 1);
    // Fever is still 0 right after the drop, so AddFeverCount and the calls logged behind it come
    // during the steps below.
    EXPECT_EQ(mainScreen.feverCount, 0);
    // Pets under 7 units apart meet after the 1 s minimum.
    Step(62);
    EXPECT_FALSE(petRef);
    EXPECT_FALSE(twinRef);
    EXPECT_EQ(PetCount(), 0);
    // The whole list is compared, so an additional, repeated or reordered call fails too.
    EXPECT_EQ(log.calls,
              (std::vector<std::string>{"AddCurrentCalCount", "AddFeverCount", "AddStar", "SetClearUI"}));
    EXPECT_EQ(pen->State, STATE::PAUSE);
}

TEST_F(TumbleTouchSystemTest, DroppedOntoAHeapItMergesWithTheTwinUnderTheFinger) {
    pen->State = STATE::GAME;
    pen->personalSpace = false; // the heap as it stands, not parted while the finger moves
    // A camera looking down at 45 degrees: a pet in front hides the ground just behind it.
    camera = MakeCamera("TiltedCamera", {0.0f, 30.0f, -30.0f});
    camera->transform().SetRotation(engine::Quaternion::Euler(45.0f, 0.0f, 0.0f));
    touch->cam = camera;
    AnimalComponent* pet = PetAt(2, {5.0f, 0.0f, 5.0f});
    AnimalComponent* aimed = PetAt(2, {0.0f, 0.0f, -0.7f}); // in front: under the finger
    AnimalComponent* nearer = PetAt(2, {0.3f, 0.0f, 0.2f}); // behind: nearer the drop point
    Step(40);
    ASSERT_TRUE(aimed->isControllable && nearer->isControllable);
    Drag({5.0f, 0.0f, 5.0f}, {0.0f, 0.0f, 0.0f});
    EXPECT_EQ(StateOf(*pet), AnimalComponent::kRoll);
    EXPECT_EQ(StateOf(*aimed), AnimalComponent::kRoll) << "merged with another twin than the one aimed at";
    EXPECT_TRUE(nearer->isControllable);
}

TEST_F(TumbleTouchSystemTest, DroppedNextToItsTwinInTheMenuNeverMerges) {
    pen->State = STATE::MENU;
    AnimalComponent* pet = PetAt(2, {0.0f, 0.0f, 0.0f});
    AnimalComponent* twin = PetAt(2, {4.0f, 0.0f, 6.0f});
    // Same kind and same 1.41 units as in the merging test; the MENU state makes the difference.
    Drag({0.0f, 0.0f, 0.0f}, {3.0f, 0.0f, 5.0f});
    ExpectAt(*pet, {3.0f, 0.0f, 5.0f});
    EXPECT_TRUE(pet->isControllable);
    EXPECT_TRUE(twin->isControllable);
    EXPECT_EQ(mainScreen.calCount, 0);
    // Nearly twice the 62 steps that complete a merge in GAME, so one that started late would
    // still show in the count.
    Step(120);
    EXPECT_EQ(PetCount(), 2);
}

TEST_F(TumbleTouchSystemTest, DraggedOffTheGroundHoversAtTheOriginAndLandsThere) {
    AnimalComponent* pet = PetAt(2, {2.0f, 0.0f, 2.0f});
    Press(ScreenAt({2.0f, 0.0f, 2.0f}));
    // x = 10 is off the ground, where Get3DPosition gives the origin. The held pet jumps there
    // instead of staying at its last valid point, and is later set down there, not at its start.
    MoveTo(ScreenAt({10.0f, 0.0f, 2.0f}));
    ExpectAt(*pet, {0.0f, 1.0f, 0.0f});
    Release(ScreenAt({10.0f, 0.0f, 2.0f}));
    ExpectAt(*pet, {0.0f, 0.0f, 0.0f});
    EXPECT_TRUE(pet->isControllable);
}

TEST_F(TumbleTouchSystemTest, PetRemovedWhileHeldLeavesTheHandlerIdle) {
    PetAt(2, {0.0f, 0.0f, 0.0f});
    Press(ScreenAt({0.0f, 0.0f, 0.0f}));
    MoveTo(ScreenAt({4.0f, 0.0f, 5.0f}));
    pen->RemoveAllAnimals(); // the pen is emptied under the finger
    // The gesture goes on without its pet, so this move and the release both meet an empty
    // reference.
    MoveTo(ScreenAt({5.0f, 0.0f, 6.0f}));
    Release(ScreenAt({5.0f, 0.0f, 6.0f}));
    EXPECT_FALSE(touch->isTouchDown);
    EXPECT_FALSE(touch->isDragging);
    EXPECT_EQ(touch->oData.type, ObjectType::Nothing);
    // A fresh pet at the same spot shows that the interrupted gesture does not block the next tap.
    AnimalComponent* next = PetAt(3, {0.0f, 0.0f, 0.0f});
    Tap({0.0f, 0.0f, 0.0f});
    EXPECT_TRUE(next->isSpin);
}

// --- what may be pressed ------------------------------------------------------------------------

TEST_F(TumbleTouchSystemTest, SwitchedOffTheSystemIgnoresNewPresses) {
    AnimalComponent* pet = PetAt(2, {0.0f, 0.0f, 0.0f});
    touch->TouchEnabled = false;
    Tap({0.0f, 0.0f, 0.0f});
    EXPECT_FALSE(pet->isSpin);
    EXPECT_TRUE(pet->isControllable);
    touch->TouchEnabled = true;
    Tap({0.0f, 0.0f, 0.0f});
    EXPECT_TRUE(pet->isSpin);
}

// One setup for a press over a UI panel. The field spins is the expected outcome for the press
// being taken, the spin and the gauge alike.
struct InterfaceCase {
    // Becomes the suffix of the test name, so it must be unique and hold only letters, digits or
    // underscores.
    const char* name;
    bool useUITouch;
    bool tutorial3D;
    bool spins;
};

class InterfacePressTest : public TumbleTouchSystemTest,
                           public ::testing::WithParamInterface<InterfaceCase> {};

TEST_P(InterfacePressTest, PressOverTheInterfaceReachesThePenOnlyWhenAllowed) {
    const InterfaceCase& c = GetParam();
    AnimalComponent* pet = PetAt(2, {0.0f, 0.0f, 0.0f});
    engine::Canvas* canvas = uitest::MakeCanvas("Canvas");
    const engine::Vector2 centre = ScreenAt({0.0f, 0.0f, 0.0f});
    uitest::MakeImage("Panel", canvas, {}, {300, 300}); // over the pet, at the screen's centre
    touch->UseUITouch = c.useUITouch;
    tutorial.running = c.tutorial3D;
    tutorial.threeD = c.tutorial3D;
    Press(centre);
    EXPECT_EQ(touch->isTouchDown, c.spins);
    Release(centre);
    EXPECT_EQ(pet->isSpin, c.spins);
    EXPECT_FLOAT_EQ(mainScreen.purchaseGauge, c.spins ? 1.0f : 0.0f);
}

// The panel blocks by default, and each exception is tried without the other.
INSTANTIATE_TEST_SUITE_P(Cases, InterfacePressTest,
                         ::testing::Values(InterfaceCase{"Blocked", false, false, false},
                                           InterfaceCase{"UseUITouch", true, false, true},
                                           InterfaceCase{"Tutorial3DStep", false, true, true}),
                         [](const ::testing::TestParamInfo<InterfaceCase>& info) {
                             return std::string(info.param.name);
                         });

// --- the tutorial -------------------------------------------------------------------------------

TEST_F(TumbleTouchSystemTest, DuringTheTutorialOnlyItsPairCanBePicked) {
    pen->State = STATE::TUTORIAL;
    tutorial.running = true;
    tutorial.mergePetIds = {3};
    AnimalComponent* outsider = PetAt(2, {-4.0f, 0.0f, 0.0f});
    AnimalComponent* guided = PetAt(3, {4.0f, 0.0f, 0.0f});
    AnimalComponent* partner = PetAt(3, {4.0f, 0.0f, 12.0f});

    // The outsider counts as ground: the press is taken, the pet is left alone.
    Drag({-4.0f, 0.0f, 0.0f}, {3.0f, 0.0f, 11.0f});
    EXPECT_TRUE(outsider->isControllable);
    ExpectAt(*outsider, {-4.0f, 0.0f, 0.0f});
    EXPECT_EQ(mainScreen.calCount, 0);

    // Ends 1.41 units from the partner at (4, 0, 12), close enough to merge.
    Drag({4.0f, 0.0f, 0.0f}, {3.0f, 0.0f, 11.0f});
    EXPECT_FALSE(guided->isControllable);
    EXPECT_FALSE(partner->isControllable);
    EXPECT_EQ(mainScreen.calCount, 1);
    // Being first in the log shows that the tutorial is told before the merge is counted, and that
    // the outsider's drag logged nothing else earlier.
    EXPECT_EQ(log.calls.front(), "PetMergeStart");
}

TEST_F(TumbleTouchSystemTest, DuringTheTutorialItsCameraPicks) {
    engine::Camera* tutorialCamera = MakeCamera("TutorialCamera", {6.0f, 50.0f, 0.0f});
    tutorialCamera->SetEnabled(true);
    touch->tutorialCam = tutorialCamera;
    AnimalComponent* underPen = PetAt(2, {0.0f, 0.0f, 0.0f});
    AnimalComponent* underTutorial = PetAt(3, {6.0f, 0.0f, 0.0f});
    // One screen point serves both halves: through the pen's camera it falls on the pet at the
    // origin, through the tutorial's camera on the pet at x = 6.
    const engine::Vector2 centre = ScreenAt({0.0f, 0.0f, 0.0f});

    tutorial.running = true;
    Press(centre);
    EXPECT_EQ(touch->oData.animalComponent.Get(), underTutorial);
    Release(centre);
    EXPECT_TRUE(underTutorial->isSpin);
    EXPECT_FALSE(underPen->isSpin);

    // tutorialCam stays set and enabled, so the running flag alone decides which camera picks.
    tutorial.running = false;
    Press(centre);
    EXPECT_EQ(touch->oData.animalComponent.Get(), underPen);
    Release(centre);
    EXPECT_TRUE(underPen->isSpin);
}

} // namespace
} // namespace game::testing
