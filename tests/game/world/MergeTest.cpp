/*
 * Follows a merge of two pets of the same kind from the moment it is triggered, by a drop or by
 * auto-merge, through the roll to the effect, the counters and the clearing of the stage. The
 * fixture puts the pen into the running state, since a drop is refused in most others. Tests then
 * place pets, start a merge and step whole frames, using TweenFrames to turn a duration into a
 * frame count. The log records calls in order, and a pet's isControllable flag shows whether a
 * merge has claimed it.
 */
#include "engine/core/Log.h"
#include "tests/game/world/PenTestSupport.h"

#include <gtest/gtest.h>

#include <cmath>

namespace game::testing {
namespace {

using engine::Vector3;

class MergeTest : public PenTest {
protected:
    void SetUp() override {
        PenTest::SetUp();
        MakePen();
        PlugScreens();
        profile->SetLevel(2);
        profile->SetMaxPetID(5);
        pen->State = STATE::GAME;
    }

    // The dragged pet as the touch handler leaves it: picked up, then put down.
    AnimalComponent* Dropped(int kind, Vector3 position) {
        AnimalComponent* pet = PetAt(kind, position);
        pet->PickUp();
        return pet;
    }

    // Runs frames until the pet's object is gone; returns the frames stepped, or -1.
    static int FramesUntilGone(AnimalComponent* pet, int limit) {
        // The reference tests false once the object is destroyed, so the loop never has to read
        // through the raw pet pointer after its death.
        engine::Ref<engine::GameObject> object = &pet->gameObject();
        // Counting starts at 1, so the result is the number of steps taken, including the one in
        // which the object went.
        for (int frame = 1; frame <= limit; ++frame) {
            Step();
            if (!object) {
                return frame;
            }
        }
        return -1;
    }

    // With the same fraction in every entry, the meeting point is known whichever entry the merge
    // uses.
    static void SetTargetPoints(AnimalComponent* pet, float k) { pet->randomMergeTargetPoints.fill(k); }

    // Searches the live effects by object name and returns null when no merge has completed, which
    // the reset test relies on.
    EffectComponent* MergeEffect() const {
        for (EffectComponent* e : engine::World::Get().FindObjectsOfType<EffectComponent>()) {
            if (e->gameObject().name() == "MergeEffect") {
                return e;
            }
        }
        return nullptr;
    }
};

// --- when a drop merges -------------------------------------------------------------------------

class MergeStateTest : public MergeTest, public ::testing::WithParamInterface<std::pair<STATE, bool>> {};

// A merge takes control away from the twin, so its flag must be the exact opposite of what
// CheckMerge returned.
TEST_P(MergeStateTest, OnlyRunningStagesMerge) {
    pen->State = GetParam().first;
    AnimalComponent* twin = PetAt(2, {1, 0, 0});
    AnimalComponent* dropped = Dropped(2, {0, 0, 0});
    EXPECT_EQ(dropped->CheckMerge(), GetParam().second);
    EXPECT_EQ(twin->isControllable, !GetParam().second);
}

INSTANTIATE_TEST_SUITE_P(States, MergeStateTest,
                         ::testing::Values(std::pair{STATE::VALID, false}, std::pair{STATE::MENU, false},
                                           std::pair{STATE::TUTORIAL, true}, std::pair{STATE::GAME, true},
                                           std::pair{STATE::CLEAR, false}, std::pair{STATE::FAIL, false},
                                           std::pair{STATE::PAUSE, false}));

TEST_F(MergeTest, KindNumberNNeverMerges) {
    // Ten kinds: the one-based ID 10 lies outside the zero-based range.
    PetAt(10, {1, 0, 0});
    // The second pet matters for AutoMerge: with a full pair of kind 10 in the pen, its refusal
    // can only come from the kind.
    PetAt(10, {5, 0, 5});
    EXPECT_FALSE(Dropped(10, {0, 0, 0})->CheckMerge());
    EXPECT_FALSE(pen->AutoMerge());
    // Kind 9 is the counterpart just inside the range, placed away from the other pets.
    PetAt(9, {-5, 0, 0});
    EXPECT_TRUE(Dropped(9, {-4, 0, 0})->CheckMerge());
}

// Distances from the drop are 2 for far, 1.5 for near and 0.5 for both stopped and otherKind. The
// two closest are ruled out by control and by kind, so near must win.
TEST_F(MergeTest, NearestControllableTwinWins) {
    AnimalComponent* far = PetAt(2, {2, 0, 0});
    AnimalComponent* near = PetAt(2, {0, 0, 1.5f});
    AnimalComponent* stopped = PetAt(2, {0.5f, 0, 0});
    AnimalComponent* otherKind = PetAt(3, {0, 0, -0.5f});
    stopped->StopAll();
    ASSERT_TRUE(Dropped(2, {0, 0, 0})->CheckMerge());
    EXPECT_FALSE(near->isControllable);
    EXPECT_EQ(StateOf(*near), AnimalComponent::kRoll);
    EXPECT_TRUE(far->isControllable);
    EXPECT_TRUE(otherKind->isControllable);
    // The count goes up once for the merge, not once for each pet in it.
    EXPECT_EQ(mainScreen.calCount, 1);
}

TEST_F(MergeTest, OnlyStoppedOrOtherKindsNearbyMeansNoMerge) {
    PetAt(2, {1, 0, 0})->StopAll();
    AnimalComponent* other = PetAt(4, {-1, 0, 0});
    AnimalComponent* dropped = Dropped(2, {0, 0, 0});
    EXPECT_FALSE(dropped->CheckMerge());
    EXPECT_TRUE(other->isControllable);
    // A refused drop leaves the counter alone.
    EXPECT_EQ(mainScreen.calCount, 0);
}

// Equal distances: the first hit of the sweep (the collider enabled first) wins.
class MergeTieTest : public MergeTest, public ::testing::WithParamInterface<bool> {};

TEST_P(MergeTieTest, TieKeepsTheFirstHit) {
    const bool leftFirst = GetParam();
    // Both pets are 1.5 units from the drop. Swapping the sides between the two runs shows that
    // creation order decides, not left or right.
    AnimalComponent* first = PetAt(2, leftFirst ? Vector3{-1.5f, 0, 0} : Vector3{1.5f, 0, 0});
    AnimalComponent* second = PetAt(2, leftFirst ? Vector3{1.5f, 0, 0} : Vector3{-1.5f, 0, 0});
    ASSERT_TRUE(Dropped(2, {0, 0, 0})->CheckMerge());
    EXPECT_FALSE(first->isControllable);
    EXPECT_TRUE(second->isControllable);
}

INSTANTIATE_TEST_SUITE_P(Orders, MergeTieTest, ::testing::Bool());

// A twin's position and whether a drop at the origin should find it.
struct ReachCase {
    Vector3 twin;
    bool found;
};

class MergeReachTest : public MergeTest, public ::testing::WithParamInterface<ReachCase> {};

// The twin's collider (radius 0.5) must come within 3 units of the vertical line through the drop.
TEST_P(MergeReachTest, SweepFindsCollidersNearTheVerticalLine) {
    PetAt(2, GetParam().twin);
    EXPECT_EQ(Dropped(2, {0, 0, 0})->CheckMerge(), GetParam().found);
}

// Subtracting the 0.5 radius from the horizontal distance gives the gap to compare with 3. For
// example 3.4 leaves 2.9 and is found, while 3.6 leaves 3.1 and is not. At {2.6, 0, 2.6} each axis
// is within reach, but the distance is about 3.68, leaving 3.18. Height alone does not matter at y
// = 5.
INSTANTIATE_TEST_SUITE_P(Cases, MergeReachTest,
                         ::testing::Values(ReachCase{{3.4f, 0, 0}, true}, ReachCase{{3.6f, 0, 0}, false},
                                           ReachCase{{0, 0, -3.45f}, true}, ReachCase{{2.6f, 0, 2.6f}, false},
                                           ReachCase{{0, 5, 0}, true}, ReachCase{{3.6f, -0.5f, 0}, false},
                                           // overlapping the sphere where the sweep starts
                                           ReachCase{{0, 8, 0}, false}));

// While the tutorial runs, only listed kinds may merge: {4} blocks a pair of kind 2, and adding 2
// to the list lets it through.
TEST_F(MergeTest, TutorialPairLimitsMerges) {
    tutorial.running = true;
    tutorial.mergePetIds = {4};
    PetAt(2, {1, 0, 0});
    EXPECT_FALSE(Dropped(2, {0, 0, 0})->CheckMerge());
    tutorial.mergePetIds = {2, 4};
    EXPECT_TRUE(Dropped(2, {0.5f, 0, 0.5f})->CheckMerge());
}

// --- the roll -----------------------------------------------------------------------------------

TEST_F(MergeTest, OneUnitApartMeetAfterTheMinimumSecond) {
    AnimalComponent* s = PetAt(2, {0, 0, 0});
    AnimalComponent* a = PetAt(2, {1, 0, 0});
    PetAt(3, {9, 0, 9}); // keeps the pen from clearing
    s->TryMerge(a);
    EXPECT_EQ(FramesUntilGone(a, 600), TweenFrames(1.0f));
    EXPECT_EQ(pen->GetPets(2)->size(), 0u);
}

// Meeting half way gives each pet 10 of the 20 units to roll. That takes longer than the
// one-second minimum, so here the distance sets the duration.
TEST_F(MergeTest, TwentyUnitsApartAtHalfWayMeetAfterOneAndAHalfSeconds) {
    AnimalComponent* s = PetAt(2, {10, 0, 0});
    AnimalComponent* a = PetAt(2, {-10, 0, 0});
    PetAt(3, {9, 0, 9});
    SetTargetPoints(s, 0.5f);
    s->TryMerge(a);
    EXPECT_EQ(FramesUntilGone(s, 600), TweenFrames(1.5f));
    ASSERT_NE(MergeEffect(), nullptr);
    // The middle between x = 10 and x = -10 is the origin, and the effect has to appear there.
    EXPECT_LT(Vector3::Distance(MergeEffect()->transform().position(), Vector3::Zero()), 1e-4f);
}

// Starting positions of the pet that calls TryMerge and of its partner.
struct MeetingCase {
    Vector3 s;
    Vector3 a;
};

class MeetingPointTest : public MergeTest, public ::testing::WithParamInterface<MeetingCase> {};

// Whichever pet is farther from the centre (|x| + |z|), the pair meets near it.
TEST_P(MeetingPointTest, PairMeetsNearThePetFartherFromTheCentre) {
    AnimalComponent* s = PetAt(2, GetParam().s);
    AnimalComponent* a = PetAt(2, GetParam().a);
    PetAt(3, {9, 0, 9});
    SetTargetPoints(s, 0.15f);
    s->TryMerge(a);
    // Both turn to face each other at once.
    EXPECT_NEAR(Vector3::Dot(s->transform().forward(), (GetParam().a - GetParam().s).Normalized()), 1.0f,
                1e-4f);
    EXPECT_NEAR(Vector3::Dot(a->transform().forward(), (GetParam().s - GetParam().a).Normalized()), 1.0f,
                1e-4f);
    // dist = √37, so the longer way is 0.85 × √37 ≈ 5.17 units: 0.78 s, raised to the 1 s minimum.
    Step(15);
    // The ease-in-back roll backs away first.
    EXPECT_GT(Vector3::Distance(s->transform().position(), a->transform().position()), std::sqrt(37.0f));
    // The 15 frames already stepped belong to the same roll, so they come off the expected total.
    EXPECT_EQ(FramesUntilGone(a, 600), TweenFrames(1.0f) - 15);
    ASSERT_NE(MergeEffect(), nullptr);
    // The pet at {4, 0, 0} scores 4 against 3 for {-2, 0, 1}, so the point lies 0.15 of the way
    // from it to the other: x = 4 - 0.15 × 6 = 3.1 and z = 0.15 × 1 = 0.15.
    EXPECT_LT(Vector3::Distance(MergeEffect()->transform().position(), Vector3{3.1f, 0, 0.15f}), 1e-4f);
}

// The same two positions with the roles swapped, so the meeting point must not depend on which pet
// starts the merge.
INSTANTIATE_TEST_SUITE_P(Cases, MeetingPointTest,
                         ::testing::Values(MeetingCase{{4, 0, 0}, {-2, 0, 1}},
                                           MeetingCase{{-2, 0, 1}, {4, 0, 0}}));

TEST_F(MergeTest, CountersRiseWhenThePairVanishesInOrder) {
    tutorial.running = true;
    AnimalComponent* twin = PetAt(2, {1, 0, 0});
    AnimalComponent* dropped = Dropped(2, {0, 0, 0});
    // A pet of another kind stays behind, so the pen is not empty after the merge and the stage
    // goes on.
    PetAt(3, {9, 0, 9});
    ASSERT_TRUE(dropped->CheckMerge());
    EXPECT_EQ(log.calls, (std::vector<std::string>{"PetMergeStart", "AddCurrentCalCount"}));
    // Stops one frame before the end, when both pets are still listed and no reward has been
    // given; the next single step must bring everything at once.
    Step(TweenFrames(1.0f) - 1);
    EXPECT_EQ(mainScreen.stars, 0);
    EXPECT_EQ(mainScreen.feverCount, 0);
    EXPECT_EQ(pen->GetPets(2)->size(), 2u);
    Step();
    EXPECT_EQ(log.calls, (std::vector<std::string>{"PetMergeStart", "AddCurrentCalCount", "PetMergeDone",
                                                   "AddFeverCount", "AddStar"}));
    EXPECT_EQ(mainScreen.stars, 1);
    EXPECT_EQ(mainScreen.feverCount, 1);
    EXPECT_EQ(pen->GetPets(2)->size(), 0u);
    EXPECT_FALSE(pen->isClear);
    EXPECT_EQ(pen->State, STATE::GAME);
    (void)twin;
}

// No third pet is placed here, so the merge empties the pen. The tutorial is not running either,
// which is why the log holds no PetMerge entries.
TEST_F(MergeTest, LastPairClearsTheStage) {
    AnimalComponent* twin = PetAt(2, {1, 0, 0});
    AnimalComponent* dropped = Dropped(2, {0, 0, 0});
    ASSERT_TRUE(dropped->CheckMerge());
    EXPECT_EQ(FramesUntilGone(twin, 600), TweenFrames(1.0f));
    EXPECT_EQ(log.calls,
              (std::vector<std::string>{"AddCurrentCalCount", "AddFeverCount", "AddStar", "SetClearUI"}));
    EXPECT_TRUE(pen->isClear);
    EXPECT_EQ(pen->State, STATE::PAUSE);
    EXPECT_EQ(profile->Level(), 3);
    // The summoned pair left the pen, so the profile's list no longer holds them.
    EXPECT_TRUE(profile->PetIDs().empty());
}

TEST_F(MergeTest, TimeOutCancelsARollingMerge) {
    AnimalComponent* twin = PetAt(2, {1, 0, 0});
    AnimalComponent* dropped = Dropped(2, {0, 0, 0});
    ASSERT_TRUE(dropped->CheckMerge());
    // Part of the way into the one-second roll, so there is a merge in progress to cancel.
    Step(30);
    pen->State = STATE::FAIL;
    pen->StopAllAnimal();
    // Far longer than the rest of the roll would need, so a completion that had survived the stop
    // would show up in the checks.
    Step(180);
    EXPECT_EQ(pen->GetPets(2)->size(), 2u);
    EXPECT_EQ(mainScreen.stars, 0);
    // The count was raised when the merge started and is not taken back by the cancel.
    EXPECT_EQ(mainScreen.calCount, 1);
    EXPECT_FALSE(pen->isClear);
    pen->State = STATE::GAME;
    pen->ContinuePlay();
    EXPECT_TRUE(twin->isControllable);
    EXPECT_TRUE(dropped->isControllable);
}

TEST_F(MergeTest, ResetDuringAMergeDestroysBothWithoutCompletion) {
    AnimalComponent* twin = PetAt(2, {1, 0, 0});
    ASSERT_TRUE(Dropped(2, {0, 0, 0})->CheckMerge());
    Step(30);
    pen->RemoveAllAnimals();
    // The objects are not gone when RemoveAllAnimals returns but after the next step, hence 1.
    EXPECT_EQ(FramesUntilGone(twin, 5), 1);
    // Runs past the time at which the roll would have ended, to show that no late completion gives
    // stars or an effect.
    Step(120);
    EXPECT_EQ(mainScreen.stars, 0);
    EXPECT_EQ(MergeEffect(), nullptr);
}

// --- auto-merge ---------------------------------------------------------------------------------

TEST_F(MergeTest, AutoMergePicksTheFirstKindInMapOrder) {
    // The kinds are spawned out of numeric order on purpose: 7 is expected first, where sorting by
    // number would give 3.
    for (int kind : {7, 3, 5}) {
        PetAt(kind, {static_cast<float>(kind), 0, 0});
        PetAt(kind, {static_cast<float>(kind), 0, 4});
    }
    ASSERT_TRUE(pen->AutoMerge());
    for (int kind : {7, 3, 5}) {
        for (const auto& pet : *pen->GetPets(kind)) {
            EXPECT_EQ(pet->isControllable, kind != 7) << kind;
        }
    }
    // The rolling pair is no candidate any more: the next call takes kind 3.
    ASSERT_TRUE(pen->AutoMerge());
    for (const auto& pet : *pen->GetPets(3)) {
        EXPECT_FALSE(pet->isControllable);
    }
    EXPECT_TRUE(pen->GetPets(5)->front()->isControllable);
}

// The stopped pet is older but cannot be picked, so the pair starts from the pet at x = 10. From
// there nearA and nearB are both 3 units away and far is 8; the earlier of the equal two is taken.
TEST_F(MergeTest, AutoMergePairsTheOldestControllableWithItsNearest) {
    AnimalComponent* stoppedOldest = PetAt(4, {0, 0, 0});
    AnimalComponent* oldest = PetAt(4, {10, 0, 0});
    AnimalComponent* far = PetAt(4, {10, 0, 8});
    AnimalComponent* nearA = PetAt(4, {7, 0, 0});
    AnimalComponent* nearB = PetAt(4, {13, 0, 0}); // as near as nearA, but later
    stoppedOldest->StopAll();
    ASSERT_TRUE(pen->AutoMerge());
    EXPECT_FALSE(oldest->isControllable);
    EXPECT_FALSE(nearA->isControllable);
    EXPECT_TRUE(far->isControllable);
    EXPECT_TRUE(nearB->isControllable);
}

// Kind 6 has two pets but only one is controllable, and kind 2 has a single pet, so neither makes
// a pair until another of kind 2 arrives.
TEST_F(MergeTest, AutoMergeSkipsKindsWithoutTwoControllablePets) {
    PetAt(6, {0, 0, 0})->StopAll();
    PetAt(6, {1, 0, 0});
    PetAt(2, {5, 0, 0});
    EXPECT_FALSE(pen->AutoMerge());
    PetAt(2, {6, 0, 0});
    EXPECT_TRUE(pen->AutoMerge());
    // Only the successful call counts; the refused one before it added nothing.
    EXPECT_EQ(mainScreen.calCount, 1);
}

TEST_F(MergeTest, AutoMergeRefusesWhileTheTutorialRuns) {
    tutorial.running = true;
    PetAt(2, {0, 0, 0});
    PetAt(2, {1, 0, 0});
    EXPECT_FALSE(pen->AutoMerge());
    EXPECT_TRUE(log.calls.empty());
}

// A drop is refused in MENU, but AutoMerge does not look at the state, so a caller has to decide
// for itself when it may run.
TEST_F(MergeTest, AutoMergeIgnoresThePensState) {
    pen->State = STATE::MENU;
    PetAt(2, {0, 0, 0});
    PetAt(2, {1, 0, 0});
    EXPECT_TRUE(pen->AutoMerge());
}

} // namespace
} // namespace game::testing
