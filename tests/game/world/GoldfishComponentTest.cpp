/*
 * Runs a goldfish in a test pen and checks when it lays pets, which kind, where, and what makes it
 * skip a turn. A countdown runs down; at its end the goldfish jumps in its special look, the pet
 * appears 0.2 s later and the normal look returns 0.3 s after that. Outside a stage the pet is a
 * summon of the current kind, reported by an event and saved in the profile; in a running stage it
 * is a matching pair that joins the stage. Exact frames are counted and logged with each summon,
 * so schedules are compared as frame numbers. Pen and profile are set up before the world steps.
 */
#include "game/world/GoldfishComponent.h"

#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "tests/game/world/TouchPenSupport.h"

#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <set>
#include <string>
#include <utility>
#include <vector>

namespace game::testing {
namespace {

using engine::Vector3;

// A power-of-two frame time keeps the countdown exact: 10 s is exactly 640 frames.
constexpr float kExactFrame = 1.0f / 64.0f;
constexpr int kCooltime = 10;

// Number of whole frames after which a wait is over, rounded up: 0.2 s is 12.8 frames, so 13, and
// 0.3 s is 19.2, so 20. The small subtraction keeps an exact result such as 640 from becoming 641
// through rounding noise.
int FramesFor(double seconds) {
    return static_cast<int>(std::ceil(seconds / static_cast<double>(kExactFrame) - 1e-9));
}

// Adds a goldfish model, its factory and a log of summons to the touch pen. Derived fixtures build
// on this setup.
class GoldfishTest : public TouchPenTest {
protected:
    void SetUp() override {
        // The base setup has to run first: the lines below already use the pen.
        TouchPenTest::SetUp();
        PenConfig config;
        config.goldfishSummonCooltime = kCooltime;
        // A low limit that the capacity case can fill with five saved pets.
        config.maximumAnimalCount = 5;
        WriteConfig(config);
        // The shipped goldfish model carries no component: the pen's factory adds it.
        engine::Prefab::Register(
            "Models/TestGoldfish", engine::Prefab("TestGoldfish", [](engine::GameObject& root) {
                BuildPet(root, false);
                engine::GameObject* point =
                    engine::GameObject::Create(GoldfishComponent::kSpawnPointName, &root.transform());
                point->transform().SetLocalPosition({1.5f, 0.0f, 0.0f});
            }));
        // Registers the goldfish factory with this test's pen, so that SummonGoldfish yields a
        // GoldfishComponent.
        GoldfishComponent::RegisterWith(*pen);
        // The event is static and outlives the fixture, while the handler captures this. TearDown
        // must therefore unsubscribe it, or a later summon would call into a destroyed test.
        summons = TumbleAnimalSystem::SummonPetEvent.Subscribe([this](int kind) {
            summonedKinds.push_back(kind);
            summonFrames.push_back(frame);
        });
    }
    void TearDown() override {
        TumbleAnimalSystem::SummonPetEvent.Unsubscribe(summons);
        TouchPenTest::TearDown();
    }

    // Summons the goldfish through the pen, as the game would, and fails the test if the factory
    // made something else. The failure is not fatal, so the caller can still receive null.
    GoldfishComponent* Fish() {
        auto* fish = dynamic_cast<GoldfishComponent*>(pen->SummonGoldfish());
        EXPECT_NE(fish, nullptr);
        return fish;
    }

    // Steps exact frames, counting them for the summon log.
    void StepExact(int frames = 1) {
        for (int i = 0; i < frames; ++i) {
            // Counted before the step, so that a summon raised inside the step is logged under the
            // number of that frame; the first step is frame 1.
            ++frame;
            engine::World::Get().Step(kExactFrame);
        }
    }

    int frame = 0;
    std::vector<int> summonFrames;
    std::vector<int> summonedKinds;
    engine::EventToken summons = 0;
};

TEST_F(GoldfishTest, FactoryMakesAnUnregisteredGoldfishWithItsLooks) {
    GoldfishComponent* fish = Fish();
    ASSERT_NE(fish, nullptr);
    EXPECT_EQ(fish->ID, TumbleAnimalSystem::kGoldfishID);
    EXPECT_EQ(pen->goldfish.Get(), fish);
    // The pen holds the goldfish in its own field and does not count it among the pets.
    EXPECT_EQ(PetCount(), 0);
    EXPECT_FLOAT_EQ(fish->cooltime, static_cast<float>(kCooltime));
    ASSERT_TRUE(fish->spawnPoint);
    EXPECT_EQ(fish->spawnPoint->name(), GoldfishComponent::kSpawnPointName);
    ASSERT_TRUE(fish->defaultMaterial);
    ASSERT_TRUE(fish->specialMaterial);
    EXPECT_NE(fish->specialMaterial, fish->defaultMaterial);
    // Each look is a full list of materials, with the shadow material last in both, so that
    // changing the look keeps the shadow.
    EXPECT_EQ(fish->defaultMaterials,
              (std::vector<std::shared_ptr<engine::Material>>{fish->defaultMaterial, fish->shadowMaterial}));
    EXPECT_EQ(fish->specialMaterials,
              (std::vector<std::shared_ptr<engine::Material>>{fish->specialMaterial, fish->shadowMaterial}));
    EXPECT_EQ(StateOf(*fish), AnimalComponent::kBounce);
    EXPECT_TRUE(fish->isControllable);
    EXPECT_TRUE(fish->IsRoutineRunning(GoldfishComponent::kGoldfishRoutine));
    // The goldfish runs its own routine in place of the common animal one, so the two must not run
    // side by side.
    EXPECT_FALSE(fish->IsRoutineRunning(AnimalComponent::kAIRoutine));
}

TEST_F(GoldfishTest, OwnStopAllKeepsTheRoutineTheBaseOneStopsIt) {
    GoldfishComponent* fish = Fish();
    fish->StopAll();
    EXPECT_FALSE(fish->isControllable);
    EXPECT_TRUE(fish->IsRoutineRunning(GoldfishComponent::kGoldfishRoutine));
    // StopAll is chosen by the static type of the pointer, not by the object. Through the base
    // type it also stops the goldfish routine, while the goldfish's own version only takes away
    // control.
    static_cast<AnimalComponent*>(fish)->StopAll();
    EXPECT_FALSE(fish->IsRoutineRunning(GoldfishComponent::kGoldfishRoutine));
    // Resuming goes through PlayAIRoutine, which gives control back and starts the goldfish
    // routine again, even after the base version stopped it.
    fish->PlayAIRoutine(0.0f);
    EXPECT_TRUE(fish->isControllable);
    EXPECT_TRUE(fish->IsRoutineRunning(GoldfishComponent::kGoldfishRoutine));
    EXPECT_FALSE(fish->CheckMerge());
}

TEST_F(GoldfishTest, LaysAPetOfTheCurrentKindAtItsSideOnSchedule) {
    profile->SetCurrentPetId(4);
    GoldfishComponent* fish = Fish();
    // In frames: 640 for the countdown, 13 until the pet appears and 20 more until the normal look
    // returns.
    const int cooldown = FramesFor(kCooltime);
    const int spawnDelay = FramesFor(0.2);
    const int lookBack = FramesFor(0.3);

    // Stops one frame short of the end, so that the next single step proves the exact frame of the
    // change.
    StepExact(cooldown - 1);
    EXPECT_EQ(fish->renderer->sharedMaterials(), fish->defaultMaterials);
    StepExact(); // the countdown ends: special look, jump
    EXPECT_EQ(fish->renderer->sharedMaterials(), fish->specialMaterials);
    EXPECT_EQ(StateOf(*fish), AnimalComponent::kJump);
    EXPECT_FALSE(fish->isControllable);
    // The countdown restarts at the jump, not when the pet appears, so the 0.2 s delay does not
    // add up from one turn to the next.
    EXPECT_FLOAT_EQ(fish->cooltime, static_cast<float>(kCooltime));
    EXPECT_TRUE(summonFrames.empty());

    StepExact(spawnDelay);
    // The pet appears in frame 640 + 13 = 653.
    ASSERT_EQ(summonFrames, std::vector<int>{cooldown + spawnDelay}); // 10.2 s after creation
    EXPECT_EQ(summonedKinds, std::vector<int>{4});
    ASSERT_NE(pen->GetPets(4), nullptr);
    ASSERT_EQ(pen->GetPets(4)->size(), 1u);
    const AnimalComponent* laid = pen->GetPets(4)->front().Get();
    const Vector3 side = fish->spawnPoint->transform().position();
    EXPECT_NEAR(laid->transform().position().x, side.x, 1e-4f);
    // The pet takes x and z from the spawn point but stands exactly on the ground.
    EXPECT_EQ(laid->transform().position().y, 0.0f);
    EXPECT_NEAR(laid->transform().position().z, side.z, 1e-4f);
    // Outside a stage a laid pet is also saved in the profile, under the current kind.
    EXPECT_EQ(profile->PetIDs(), std::vector<int>{4});
    // The special summon effect follows the new pet.
    const engine::GameObject* effect = engine::World::Get().Find("SpecialSummonEffect");
    ASSERT_NE(effect, nullptr);
    EXPECT_EQ(effect->GetComponent<EffectComponent>()->target.Get(), &laid->gameObject());
    EXPECT_TRUE(fish->isControllable); // its routine restarted with the pet

    // Back to the normal look 0.3 s after the pet (0.5 s after the jump, to the frame).
    StepExact(lookBack - 1);
    EXPECT_EQ(fish->renderer->sharedMaterials(), fish->specialMaterials);
    StepExact();
    EXPECT_EQ(fish->renderer->sharedMaterials(), fish->defaultMaterials);

    // Then every cooldown, counted from each countdown's end.
    StepExact(3 * cooldown + spawnDelay - frame);
    EXPECT_EQ(summonFrames, (std::vector<int>{cooldown + spawnDelay, 2 * cooldown + spawnDelay,
                                              3 * cooldown + spawnDelay}));
}

// The countdown does not wait for a goldfish that is busy; only the laying does. Once control is
// back it lays without a further cooldown.
TEST_F(GoldfishTest, BusyAtTheEndOfTheCountdownItLaysOnceControllableAgain) {
    GoldfishComponent* fish = Fish();
    const int cooldown = FramesFor(kCooltime);
    const int spawnDelay = FramesFor(0.2);
    // Leaves 40 frames on the countdown, so that it ends during the hold.
    StepExact(cooldown - 40);
    static_cast<AnimalComponent*>(fish)->StopAll(); // held by a finger, say
    StepExact(100);
    EXPECT_TRUE(summonFrames.empty());
    // By frame 700 the value is 10 - 700/64, about -0.94.
    EXPECT_LT(fish->cooltime, 0.0f); // still counting down below zero
    const int resumed = frame;
    fish->PlayAIRoutine(0.0f);
    // Control returns after frame 700, the jump comes in frame 701 and the pet 13 frames later, in
    // 714.
    StepExact(spawnDelay + 1);
    EXPECT_EQ(summonFrames, std::vector<int>{resumed + 1 + spawnDelay});
    // The new countdown starts at the late jump, so the next pet is due at 701 + 640 + 13 = 1354,
    // not on the old schedule.
    StepExact(cooldown);
    EXPECT_EQ(summonFrames,
              (std::vector<int>{resumed + 1 + spawnDelay, resumed + 1 + cooldown + spawnDelay}));
}

// One obstacle per case: an open popup, no main screen, or a number of pets already saved.
struct SkipCase {
    const char* name;
    bool popupOpen;
    bool noMainScreen;
    int petsAlready;
};

// The parameter comes in through WithParamInterface because GoldfishTest already derives from
// ::testing::Test; TestWithParam would add a second such base.
class GoldfishSkipTest : public GoldfishTest, public ::testing::WithParamInterface<SkipCase> {};

TEST_P(GoldfishSkipTest, SkippedTurnRestartsTheCountdown) {
    const SkipCase& c = GetParam();
    for (int i = 0; i < c.petsAlready; ++i) {
        // These pets go into the profile only, not into the pen, so PetCount() stays 0 to the end
        // while the limit of 5 is still reached.
        profile->AddPet(1, false);
    }
    mainScreen.popupOpen = c.popupOpen;
    if (c.noMainScreen) {
        pen->SetMainScreen(nullptr);
    }
    GoldfishComponent* fish = Fish();
    const int cooldown = FramesFor(kCooltime);
    const int spawnDelay = FramesFor(0.2);
    StepExact(cooldown);
    // The turn is skipped: no jump, no special look, the countdown starts over.
    EXPECT_FLOAT_EQ(fish->cooltime, static_cast<float>(kCooltime));
    EXPECT_TRUE(fish->isControllable);
    EXPECT_EQ(fish->renderer->sharedMaterials(), fish->defaultMaterials);
    // Waits past the moment at which a pet would have appeared had the turn been taken.
    StepExact(spawnDelay + 5);
    EXPECT_TRUE(summonFrames.empty());

    // Once the obstacle is gone the next try comes a full cooldown after the skipped one.
    mainScreen.popupOpen = false;
    pen->SetMainScreen(&mainScreen);
    // Saved pets remain when the popup and screen obstacles are lifted, so this case must go on
    // skipping.
    const bool atCapacity = c.petsAlready >= 5;
    // Now at frame 658, this runs to 1298, just past the pet due at 2 * 640 + 13 = 1293.
    StepExact(cooldown);
    if (atCapacity) {
        EXPECT_TRUE(summonFrames.empty());
        EXPECT_EQ(PetCount(), 0);
    } else {
        EXPECT_EQ(summonFrames, std::vector<int>{2 * cooldown + spawnDelay});
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, GoldfishSkipTest,
                         ::testing::Values(SkipCase{"PopupOpen", true, false, 0},
                                           SkipCase{"NoMainScreen", false, true, 0},
                                           SkipCase{"PenAtCapacity", false, false, 5}),
                         [](const ::testing::TestParamInfo<SkipCase>& info) {
                             return std::string(info.param.name);
                         });

TEST_F(GoldfishTest, FrozenTimeHoldsTheCountdown) {
    GoldfishComponent* fish = Fish();
    // One second of the ten is used up before time stops.
    StepExact(64);
    const float before = fish->cooltime;
    engine::Time::SetTimeScale(0.0f);
    StepExact(2000);
    EXPECT_FLOAT_EQ(fish->cooltime, before);
    EXPECT_TRUE(summonFrames.empty());
    engine::Time::SetTimeScale(1.0f);
    // Nine seconds remain, so the pet comes after 576 + 13 = 589 of these 640 frames. A countdown
    // restarted by the freeze would need 653 and lay nothing here.
    StepExact(FramesFor(kCooltime));
    EXPECT_EQ(summonFrames.size(), 1u);
}

TEST_F(GoldfishTest, RoutineChancesOverManyCycles) {
    // No laying (no main screen), and a small pen so that walks are short.
    pen->SetMainScreen(nullptr);
    // The second component of these bounds limits z, as the final position check shows.
    pen->randomSpawnMinPosition = {-1.0f, -1.0f};
    pen->randomSpawnMaxPosition = {1.0f, 1.0f};
    GoldfishComponent* fish = Fish();
    std::map<std::string, int> started;
    fish->animator->onEvent.Subscribe([&](const std::string& state) { ++started[state]; });
    for (int i = 0; i < 100000; ++i) {
        engine::World::Get().Step(0.1f);
    }
    // Per cycle: walk 80 %, "Clicked" 20 %, "Swim/Fly" 40 %; the other pets' idles never play.
    const double walks = started[AnimalComponent::kWalk];
    ASSERT_GT(walks, 2000.0);
    EXPECT_NEAR(started[AnimalComponent::kClicked] / walks, 0.25, 0.03);
    EXPECT_NEAR(started[AnimalComponent::kSwimFly] / walks, 0.5, 0.04);
    for (const char* other : {AnimalComponent::kIdleA, AnimalComponent::kIdleB, AnimalComponent::kIdleC,
                              AnimalComponent::kJump, AnimalComponent::kSpin}) {
        // Looking up a state that never started creates a zero in the map, which is the value
        // wanted here.
        EXPECT_EQ(started[other], 0) << other;
    }
    // Every walk stays inside the pen it was drawn from.
    const Vector3 p = fish->transform().position();
    EXPECT_LE(std::fabs(p.x), 1.0f + 1e-4f);
    EXPECT_LE(std::fabs(p.z), 1.0f + 1e-4f);
}

// --- in a stage ---------------------------------------------------------------------------------

// A stage of kinds 3..5 (entries 2..4) with maxPetId 5 out of 10 kinds.
class GoldfishStageTest : public GoldfishTest {
protected:
    static constexpr int kMaxPetId = 5;
    static constexpr int kStageKinds = 3;

    void SetUp() override {
        GoldfishTest::SetUp();
        // A new PenConfig starts from its defaults, so the cooltime set by the base fixture has to
        // be given again.
        PenConfig config;
        config.goldfishSummonCooltime = kCooltime;
        config.levels = {{600, kStageKinds, 1}};
        WriteConfig(config);
        profile->SetMaxPetID(kMaxPetId);
        mainScreen.levelAnimalCount = kStageKinds;
    }

    // Lays the stage out and leaves it in state.
    void StartStage(STATE state) {
        bool loaded = false;
        pen->LoadAnimals([&] { loaded = true; });
        // Loading reports its end through the callback, and the world must be stepped for it to
        // get there. A goldfish made before this call lives through these frames too.
        while (!loaded) {
            StepExact();
        }
        // Set after loading, so that the stage is left in the requested state whatever the loading
        // did to it.
        pen->State = state;
    }

    // The pet IDs with the model each one wears.
    std::multiset<std::pair<int, std::string>> IdsAndLooks() const {
        // A multiset keeps repeats: two pets of one kind count as two entries.
        std::multiset<std::pair<int, std::string>> seen;
        for (const AnimalMap::Entry& entry : pen->animals.Entries()) {
            for (const auto& pet : entry.pets) {
                // An entry may hold references to pets that are gone; those are passed over.
                if (pet) {
                    seen.insert({pet->ID, pet->gameObject().name()});
                }
            }
        }
        return seen;
    }
};

// The pair is of the current kind if the stage has it, otherwise of the nearest stage kind.
// Entries count from 0: kind 4 is entry 3, kind 10 is brought down to entry 4 and kind 1 is raised
// to entry 2.
struct StageLayCase {
    const char* name;
    int currentPetId;
    int entry; // the stage entry the pair must be of
};

class GoldfishStageLayTest : public GoldfishStageTest, public ::testing::WithParamInterface<StageLayCase> {};

TEST_P(GoldfishStageLayTest, LaysAMatchingPairOfAStageKindThatTheStageCanClear) {
    const StageLayCase& c = GetParam();
    profile->SetCurrentPetId(c.currentPetId);
    GoldfishComponent* fish = Fish();
    StartStage(STATE::GAME);
    // The stage starts with one pair of each kind, 3 * 2 = 6 pets.
    ASSERT_EQ(PetCount(), 2 * kStageKinds);
    EXPECT_EQ(pen->StagePairCount(), kStageKinds);

    // 656 frames cover one lay, due 653 frames after the goldfish appears, but not a second one
    // 640 frames later.
    StepExact(FramesFor(kCooltime + 0.25));
    ASSERT_EQ(PetCount(), 2 * kStageKinds + 2);
    // The stage must count the added pair, or it would be cleared while pets remain.
    EXPECT_EQ(pen->StagePairCount(), kStageKinds + 1);
    EXPECT_EQ(log.Count("StagePairsChanged"), 1);
    // One numbering: every pet wears the model of its own entry, and the laid pair is of c.entry.
    for (const auto& [id, look] : IdsAndLooks()) {
        // The ID is the entry number and the model names the kind, so ID 2 wears "Kind3".
        EXPECT_EQ(look, "Kind" + std::to_string(id + 1)) << "ID " << id;
    }
    ASSERT_NE(pen->GetPets(c.entry), nullptr);
    EXPECT_EQ(pen->GetPets(c.entry)->size(), 4u);
    // A stage pair is neither a summon nor a saved pet, and it appears on both sides of the fish.
    EXPECT_TRUE(summonedKinds.empty());
    EXPECT_TRUE(profile->PetIDs().empty());
    // Laid pets are appended, so positions 0 and 1 are the original pair and 2 and 3 the new one.
    const AnimalComponent* first = pen->GetPets(c.entry)->at(2).Get();
    const AnimalComponent* second = pen->GetPets(c.entry)->at(3).Get();
    const Vector3 centre = (first->transform().position() + second->transform().position()) * 0.5f;
    EXPECT_NEAR(centre.x, fish->transform().position().x, 0.5f);
    EXPECT_NEAR(centre.z, fish->transform().position().z, 0.5f);

    // Every pet can be merged away: the pen clears with one merge per pair.
    for (int i = 0; i < 20000 && log.Count("SetClearUI") == 0; ++i) {
        if (pen->State == STATE::GAME) {
            pen->AutoMerge();
        }
        StepExact();
    }
    EXPECT_EQ(log.Count("SetClearUI"), 1);
    // Compared with the pen's current count instead of a fixed 4, because the goldfish may lay
    // further pairs while the merging goes on.
    EXPECT_EQ(mainScreen.feverCount, pen->StagePairCount());
    EXPECT_EQ(PetCount(), 0);
}

INSTANTIATE_TEST_SUITE_P(Cases, GoldfishStageLayTest,
                         ::testing::Values(StageLayCase{"CurrentKindInTheStage", 4, 3},
                                           StageLayCase{"LastKindAboveTheStage", 10, 4},
                                           StageLayCase{"BelowTheStage", 1, 2}),
                         [](const ::testing::TestParamInfo<StageLayCase>& info) {
                             return std::string(info.param.name);
                         });

// The parameter is a state in which the stage is loaded but not running.
class GoldfishStageHoldTest : public GoldfishStageTest, public ::testing::WithParamInterface<STATE> {};

TEST_P(GoldfishStageHoldTest, AStageThatIsNotRunningTakesNoPets) {
    profile->SetCurrentPetId(4);
    GoldfishComponent* fish = Fish();
    StartStage(GetParam());
    StepExact(FramesFor(kCooltime + 0.25));
    EXPECT_EQ(PetCount(), 2 * kStageKinds);
    EXPECT_EQ(pen->StagePairCount(), kStageKinds);
    EXPECT_TRUE(summonedKinds.empty());
    // Had the goldfish merely waited, the countdown would be below zero by now and the pair would
    // come as soon as the game ran.
    EXPECT_GT(fish->cooltime, 0.0f); // the turn was skipped and the countdown restarted
    // Once the countdown runs the next turn lays.
    pen->State = STATE::GAME;
    // By the end of this wait at least 656 + 640 = 1296 frames have passed, enough for the second
    // turn's pair at 1293.
    StepExact(FramesFor(kCooltime));
    EXPECT_EQ(PetCount(), 2 * kStageKinds + 2);
}

INSTANTIATE_TEST_SUITE_P(States, GoldfishStageHoldTest,
                         ::testing::Values(STATE::MENU, STATE::TUTORIAL, STATE::FAIL, STATE::PAUSE),
                         [](const ::testing::TestParamInfo<STATE>& info) {
                             return std::to_string(static_cast<int>(info.param));
                         });

TEST_F(GoldfishStageTest, BackInTheMenuItLaysTheCurrentKindAgain) {
    profile->SetCurrentPetId(4);
    Fish();
    StartStage(STATE::GAME);
    // The stage's pets are cleared and the menu state restored before the check that the pen is no
    // longer in a stage; from then on a lay is again a saved summon.
    pen->RemoveAllAnimals();
    pen->SetMenuAnimal(nullptr);
    pen->State = STATE::MENU;
    EXPECT_FALSE(pen->InStage());
    StepExact(FramesFor(kCooltime + 0.25));
    EXPECT_EQ(summonedKinds, std::vector<int>{4});
    EXPECT_EQ(profile->PetIDs(), std::vector<int>{4});
}

// --- touched ------------------------------------------------------------------------------------

TEST_F(GoldfishTest, DroppedNextToAPetTheGoldfishNeverMergesAndSwimsOn) {
    pen->State = STATE::GAME;
    GoldfishComponent* fish = Fish();
    AnimalComponent* pet = PetAt(1, {4.0f, 0.0f, 6.0f});
    // Pressing on the goldfish picks it up, which stops its routine while it is held.
    Press(ScreenAt({0.0f, 0.0f, 0.0f}));
    EXPECT_EQ(touch->oData.animalComponent.Get(), fish);
    EXPECT_FALSE(fish->IsRoutineRunning(GoldfishComponent::kGoldfishRoutine));
    MoveTo(ScreenAt({2.0f, 0.0f, 3.0f}));
    MoveTo(ScreenAt({3.5f, 0.0f, 5.5f}));
    EXPECT_EQ(StateOf(*fish), AnimalComponent::kRun);
    // Dropped half a unit from the pet along both x and z. Both animals must carry on, with no
    // merge credited to the main screen.
    Release(ScreenAt({3.5f, 0.0f, 5.5f}));
    EXPECT_TRUE(fish->isControllable);
    EXPECT_TRUE(fish->IsRoutineRunning(GoldfishComponent::kGoldfishRoutine));
    EXPECT_TRUE(pet->isControllable);
    EXPECT_EQ(mainScreen.calCount, 0);
}

TEST_F(GoldfishTest, TappedTheGoldfishSpinsAndSwimsOnAfterTheJump) {
    GoldfishComponent* fish = Fish();
    Tap({0.0f, 0.0f, 0.0f});
    EXPECT_TRUE(fish->isSpin);
    EXPECT_EQ(StateOf(*fish), AnimalComponent::kSpin);
    EXPECT_FLOAT_EQ(mainScreen.purchaseGauge, 1.0f);
    // A second spin is refused while the first is running, so repeated taps cannot restart it.
    EXPECT_FALSE(fish->Spin()); // already spinning
    // Enough frames for the spin to end; control and the routine must then come back without
    // another call from the test.
    Step(31);
    EXPECT_FALSE(fish->isSpin);
    EXPECT_TRUE(fish->isControllable);
    EXPECT_TRUE(fish->IsRoutineRunning(GoldfishComponent::kGoldfishRoutine));
}

} // namespace
} // namespace game::testing
