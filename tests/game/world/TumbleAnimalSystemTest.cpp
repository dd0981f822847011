/*
 * Checks the pen's pet system from the outside: a test builds a pen, places or summons pets,
 * advances frames with Step and compares the registry, the profile, the saved preferences and the
 * recorded screen calls. Layout routines and effects move forward only as frames pass, so the
 * number of steps is part of what many tests assert. Where a test writes a config or a saved pet
 * list, it does so before MakePen. The profile is the main shared state: its level, unlocked kinds
 * and pet list steer the layouts, and summons, clears and resets change it. Later sections cover
 * spawn positions, progress, effects and the camera size.
 */
#include "game/world/TumbleAnimalSystem.h"

#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/input/Screen.h"
#include "engine/prefs/Prefs.h"
#include "game/world/PenSceneBuilder.h"
#include "game/world/PetTemplates.h"
#include "tests/game/world/PenTestSupport.h"

#include <gtest/gtest.h>

#include <cmath>
#include <optional>

namespace game::testing {
namespace {

using engine::Vector3;

class RegistryTest : public PenTest {};

// --- the ordered map ----------------------------------------------------------------------------

TEST_F(RegistryTest, KindsEnumerateInFirstRegistrationOrderAndKeepTheirPlaceWhenEmptied) {
    MakePen();
    AnimalComponent* a7 = PetAt(7, {0, 0, 0});
    AnimalComponent* a3 = PetAt(3, {2, 0, 0});
    AnimalComponent* b7 = PetAt(7, {4, 0, 0});
    PetAt(5, {6, 0, 0});
    AnimalComponent* b3 = PetAt(3, {8, 0, 0});
    // Enumeration goes kind by kind in the order the kinds first appeared, and by arrival within a
    // kind. Placing 7, 3, 7, 5, 3 therefore reads back as 7, 7, 3, 3, 5.
    EXPECT_EQ(EnumeratedIds(), (std::vector<int>{7, 7, 3, 3, 5}));

    pen->RemoveAnimalComponent(a3);
    pen->RemoveAnimalComponent(b3);
    pen->RemoveAnimalComponent(a7);
    // Removing the last pet of a kind leaves its entry with an empty list. A null result means
    // something else: the kind, like 4 below, was never registered.
    ASSERT_NE(pen->GetPets(3), nullptr);
    EXPECT_TRUE(pen->GetPets(3)->empty());
    ASSERT_EQ(pen->GetPets(7)->size(), 1u);
    EXPECT_EQ(pen->GetPets(7)->front().Get(), b7);
    EXPECT_EQ(pen->GetPets(4), nullptr);

    // A kind that comes back keeps its old place; a new kind goes last.
    PetAt(9, {0, 0, 5});
    PetAt(3, {0, 0, 7});
    std::vector<int> order;
    for (const AnimalMap::Entry& entry : pen->animals.Entries()) {
        order.push_back(entry.id);
    }
    EXPECT_EQ(order, (std::vector<int>{7, 3, 5, 9}));
}

TEST_F(RegistryTest, ListHandedOutStaysLiveWhileKindsAreAdded) {
    PenConfig config;
    config.kinds = 40;
    WriteConfig(config);
    RegisterTemplates();
    MakePen();
    PetAt(1, {0, 0, 0});
    // This pointer is held while 39 more kinds register. Storage that moved its lists as it grew
    // would leave the pointer dangling, so the map has to keep each list at a fixed address.
    const AnimalMap::List* ones = pen->GetPets(1);
    for (int kind = 2; kind <= 40; ++kind) {
        PetAt(kind, {0, 0, 0});
    }
    AnimalComponent* late = PetAt(1, {1, 0, 0});
    EXPECT_EQ(pen->GetPets(1), ones);
    ASSERT_EQ(ones->size(), 2u);
    EXPECT_EQ(ones->back().Get(), late);
}

TEST_F(RegistryTest, RemovingAComponentWithoutAListLogsTheId) {
    MakePen();
    AnimalComponent* pet = PetAt(2, {0, 0, 0});
    pen->RemoveAnimalComponent(pet);
    engine::LogCapture capture;
    pen->RemoveAnimalComponent(pet); // the list exists: nothing to say
    EXPECT_EQ(capture.Count("RemoveAnimalComponent >>> "), 0);
    // Removal finds the list by the ID the component carries at that moment. Changing it to 42, a
    // kind that has no list, is what reaches the branch that logs.
    pet->ID = 42;
    pen->RemoveAnimalComponent(pet);
    EXPECT_TRUE(capture.Contains("RemoveAnimalComponent >>> 42"));
}

// --- layouts ------------------------------------------------------------------------------------

struct StageCase {
    // With n as the smaller of maxPetId and animalcount, a stage uses the zero-based IDs from
    // maxPetId - n to maxPetId - 1. For 5 and 3 that is 2, 3, 4, and the run is then placed a
    // second time.
    int maxPetId;
    int animalcount;
    std::vector<int> ids; // in placement order
};

class StageLayoutTest : public PenTest, public ::testing::WithParamInterface<StageCase> {};

TEST_P(StageLayoutTest, PlacesTwoOfEachKindOnePerFrameThenCallsBackOneFrameLater) {
    const StageCase& c = GetParam();
    PenConfig config;
    // With a single record every level resolves to it, so the case's animalcount applies without
    // the test setting a level.
    config.levels = {{60, c.animalcount, 1}};
    WriteConfig(config);
    MakePen();
    profile->SetMaxPetID(c.maxPetId);
    int done = 0;
    pen->LoadAnimals([&] { ++done; });
    const int total = static_cast<int>(c.ids.size());
    std::vector<int> placed;
    std::vector<std::string> models;
    for (int frame = 0; frame < total; ++frame) {
        // The first pet comes when the routine starts, then one per frame.
        ASSERT_EQ(PetCount(), frame + 1);
        EXPECT_EQ(done, 0);
        // Pets are grouped by kind, so the newest one is not simply the last enumerated. In the
        // sequence 2, 3, 4, 2 the fourth pet lands in the first entry. It is found as the one
        // whose instanceID has not been noted yet.
        const AnimalComponent* newest = nullptr;
        for (const AnimalMap::Entry& entry : pen->animals.Entries()) {
            for (const auto& pet : entry.pets) {
                if (std::find(placed.begin(), placed.end(), pet->instanceID) == placed.end()) {
                    newest = pet.Get();
                }
            }
        }
        ASSERT_NE(newest, nullptr);
        placed.push_back(newest->instanceID);
        models.push_back(newest->gameObject().name());
        EXPECT_EQ(newest->ID, c.ids[static_cast<std::size_t>(frame)]);
        // In the last pass this step adds no pet. It is the extra frame between the last placement
        // and the callback, which is why done is still 0 inside the loop and 1 right after it.
        Step();
    }
    EXPECT_EQ(done, 1);
    EXPECT_EQ(PetCount(), total);
    // Stage pet k uses the model of entry k (zero-based), that is kind k + 1.
    for (int i = 0; i < total; ++i) {
        EXPECT_EQ(models[static_cast<std::size_t>(i)],
                  "Kind" + std::to_string(c.ids[static_cast<std::size_t>(i)] + 1));
    }
    // Not recorded in the profile.
    EXPECT_TRUE(profile->PetIDs().empty());
}

// The second case unlocks only 2 kinds while the record asks for 3, so the stage shrinks to both
// kinds twice, 4 pets instead of 6.
INSTANTIATE_TEST_SUITE_P(Cases, StageLayoutTest,
                         ::testing::Values(StageCase{5, 3, {2, 3, 4, 2, 3, 4}}, StageCase{2, 3, {0, 1, 0, 1}},
                                           StageCase{4, 4, {0, 1, 2, 3, 0, 1, 2, 3}}));

TEST_F(RegistryTest, LevelsBeyondTheListCycleThroughItsRecords) {
    PenConfig config;
    // Each record has a different animalcount, so the count read back tells which record was
    // chosen. Level 7 gives index (7 - 1) mod 5 = 1 and count 2; level 10 gives index 4 and count
    // 5.
    config.levels = {{60, 1, 1}, {60, 2, 1}, {60, 3, 1}, {60, 4, 1}, {60, 5, 1}};
    WriteConfig(config);
    MakePen();
    // Ten unlocked kinds exceed every animalcount above, so the limit by unlocked kinds stays out
    // of play until the end of the test.
    profile->SetMaxPetID(10);
    for (const auto& [level, animalcount] :
         std::vector<std::pair<int, int>>{{1, 1}, {5, 5}, {7, 2}, {10, 5}, {11, 1}}) {
        profile->SetLevel(level);
        EXPECT_EQ(TumbleAnimalSystem::CurrentLevelData().animalcount, animalcount) << "level " << level;
        EXPECT_EQ(pen->GetCurrentLevelAnimalCount(), animalcount) << "level " << level;
    }
    // Fewer kinds unlocked than the record asks for: the unlocked ones.
    profile->SetLevel(10);
    profile->SetMaxPetID(3);
    EXPECT_EQ(pen->GetCurrentLevelAnimalCount(), 3);
}

TEST_F(RegistryTest, MenuPlacesOneOfEachKindWithOneBasedIdsAndRecordsNothing) {
    MakePen();
    profile->SetMaxPetID(3);
    std::vector<int> events;
    const auto token = TumbleAnimalSystem::SummonPetEvent.Subscribe([&](int k) { events.push_back(k); });
    int done = 0;
    pen->SetMenuAnimal([&] { ++done; });
    // The first pet is placed during the call itself, before any frame has passed. The remaining
    // kinds follow one per step.
    EXPECT_EQ(EnumeratedIds(), (std::vector<int>{1}));
    Step();
    EXPECT_EQ(EnumeratedIds(), (std::vector<int>{1, 2}));
    Step();
    EXPECT_EQ(EnumeratedIds(), (std::vector<int>{1, 2, 3}));
    EXPECT_EQ(done, 0);
    Step();
    EXPECT_EQ(done, 1);
    EXPECT_EQ(pen->GetPets(1)->front()->gameObject().name(), "Kind1");
    EXPECT_TRUE(profile->PetIDs().empty());
    EXPECT_TRUE(events.empty());
    TumbleAnimalSystem::SummonPetEvent.Unsubscribe(token);
}

TEST_F(RegistryTest, WithNoKindsBothLayoutsCallBackAtOnce) {
    MakePen();
    profile->SetMaxPetID(0);
    int menu = 0;
    int stage = 0;
    // With nothing to place, the callback runs inside the call and no Step is needed. Code that
    // passes a callback must be ready for it before SetMenuAnimal or LoadAnimals returns.
    pen->SetMenuAnimal([&] { ++menu; });
    EXPECT_EQ(menu, 1);
    pen->LoadAnimals([&] { ++stage; });
    EXPECT_EQ(stage, 1);
    EXPECT_EQ(PetCount(), 0);
}

TEST_F(RegistryTest, BothLayoutsShareTheLatestCallback) {
    MakePen();
    profile->SetMaxPetID(2);
    int first = 0;
    int second = 0;
    pen->LoadAnimals([&] { ++first; }); // 4 pets over 4 frames
    Step();
    pen->SetMenuAnimal([&] { ++second; }); // 2 more pets; the stage routine keeps going
    Step(10);
    // There is one callback slot, and SetMenuAnimal overwrote what the stage had put there. Both
    // routines still run to their end and each calls whatever the slot holds, so the second
    // callback counts 2 and the first none. The pets add up to 4 + 2.
    EXPECT_EQ(first, 0);
    EXPECT_EQ(second, 2);
    EXPECT_EQ(PetCount(), 6);
}

TEST_F(RegistryTest, AStageLayoutStopsAMenuLayoutStillRunning) {
    MakePen();
    profile->SetMaxPetID(3);
    int menu = 0;
    int stage = 0;
    pen->SetMenuAnimal([&] { ++menu; }); // kind 1 placed
    Step();                              // kind 2 placed
    pen->RemoveAllAnimals();
    // At this point the menu routine still owes kind 3 and a callback. Left running, it would put
    // ID 3 among the stage's IDs 0 to 2 and, through the shared callback slot, report the stage as
    // done twice.
    pen->LoadAnimals([&] { ++stage; });
    Step(10);
    EXPECT_EQ(menu, 0);
    EXPECT_EQ(stage, 1) << "only the stage layout calls back, once";
    EXPECT_EQ(PetCount(), 2 * pen->GetCurrentLevelAnimalCount()) << "no menu pet joins the stage";
    EXPECT_EQ(pen->GetPets(3), nullptr) << "no one-based menu ID among the stage's zero-based ones";
}

TEST_F(RegistryTest, FirstMenuBringsTheSavedSummonedPetsBack) {
    // The saved list has a comma in front of each ID. It must be in the store before MakePen,
    // because the profile is expected to list 2 and 5 directly afterwards.
    engine::Prefs::SetString(std::string(UserManager::kPetIdsKey), ",2,5");
    MakePen();
    profile->SetMaxPetID(1);
    ASSERT_EQ(profile->PetIDs(), (std::vector<int>{2, 5}));
    int done = 0;
    pen->SetMenuAnimal([&] { ++done; });
    Step(3);
    EXPECT_EQ(done, 1);
    EXPECT_EQ(EnumeratedIds(), (std::vector<int>{1, 2, 5}));
    EXPECT_FALSE(pen->GetPets(1)->front()->isSummoned);
    EXPECT_TRUE(pen->GetPets(5)->front()->isSummoned);
    // Restoring does not record them a second time.
    EXPECT_EQ(profile->PetIDs(), (std::vector<int>{2, 5}));
    // Only the first menu of a run restores.
    pen->SetMenuAnimal({});
    Step(3);
    EXPECT_EQ(EnumeratedIds(), (std::vector<int>{1, 1, 2, 5}));
}

struct CutRestoreCase {
    // This also becomes the last part of the generated test name, so it may hold only letters,
    // digits and underscores and must be unique among the cases.
    const char* name;
    std::function<void(TumbleAnimalSystem&)> cut; // what interrupts the restore
};

class CutRestoreTest : public PenTest, public ::testing::WithParamInterface<CutRestoreCase> {};

TEST_P(CutRestoreTest, EntriesARestoreNeverPlacedStopCountingAgainstThePen) {
    engine::Prefs::SetString(std::string(UserManager::kPetIdsKey), ",2,5,5,3");
    MakePen();
    profile->SetMaxPetID(1);
    pen->SetMenuAnimal({});
    Step(); // the menu pet and the first saved pet (2) are in
    ASSERT_EQ(EnumeratedIds(), (std::vector<int>{1, 2}));
    // One saved pet, 2, stands in the pen now, while 5, 5 and 3 have not been placed. The
    // interruption has to drop those three from the profile, or they would go on counting as pets
    // nobody can see.
    GetParam().cut(*pen);
    Step(10);
    // Only what the pen holds is recorded, in memory and in the store.
    std::vector<int> summoned;
    // The expected list is read from the pen instead of being written out, so the same check
    // serves both interruptions whatever summoned pets each one leaves standing.
    for (const AnimalMap::Entry& entry : pen->animals.Entries()) {
        for (const auto& pet : entry.pets) {
            if (pet && pet->isSummoned) {
                summoned.push_back(pet->ID);
            }
        }
    }
    EXPECT_EQ(profile->PetIDs(), summoned);
    // The stored text is rebuilt in the form it is loaded from, a comma before each ID, so memory
    // and store are both held against the same pets.
    std::string stored;
    for (int id : summoned) {
        stored += "," + std::to_string(id);
    }
    EXPECT_EQ(engine::Prefs::GetString(std::string(UserManager::kPetIdsKey), ""), stored);
}

INSTANTIATE_TEST_SUITE_P(
    Cuts, CutRestoreTest,
    ::testing::Values(CutRestoreCase{"StageStarts",
                                     [](TumbleAnimalSystem& pen) {
                                         pen.RemoveAnimalObject();
                                         pen.LoadAnimals({});
                                     }},
                      CutRestoreCase{"MenuLaidOutAgain",
                                     [](TumbleAnimalSystem& pen) { pen.SetMenuAnimal({}); }}),
    [](const ::testing::TestParamInfo<CutRestoreCase>& info) { return std::string(info.param.name); });

// --- summons ------------------------------------------------------------------------------------

TEST_F(RegistryTest, SummonPlacesRecordsAndAnnounces) {
    MakePen();
    std::vector<int> events;
    const auto token = TumbleAnimalSystem::SummonPetEvent.Subscribe([&](int k) {
        // The profile already lists the new pet when the event is raised.
        ASSERT_FALSE(profile->PetIDs().empty());
        EXPECT_EQ(profile->PetIDs().back(), k);
        events.push_back(k);
    });
    // The last argument decides whether the summon is written to the store. Both pets join the
    // profile's list in memory, giving 4, 2, but only the first reaches the preferences, which end
    // as ",4".
    AnimalComponent* saved = pen->SummonAnimal(4, true);
    AnimalComponent* placed = pen->SummonAnimal(2, Vector3{1, 0, 3}, false);
    // The event is static and outlives this test, while the handler refers to local variables. It
    // is detached before the ASSERT lines below, since a failing ASSERT leaves the function at
    // once and would skip a later call.
    TumbleAnimalSystem::SummonPetEvent.Unsubscribe(token);

    ASSERT_NE(saved, nullptr);
    ASSERT_NE(placed, nullptr);
    EXPECT_EQ(saved->ID, 4);
    EXPECT_EQ(saved->gameObject().name(), "Kind4");
    EXPECT_EQ(placed->transform().position(), (Vector3{1, 0, 3}));
    EXPECT_EQ(placed->gameObject().layer(), engine::Layers::NameToLayer("Animal"));
    EXPECT_EQ(&placed->transform().parent()->gameObject(), pen->animalParent.Get());
    EXPECT_EQ(events, (std::vector<int>{4, 2}));
    EXPECT_EQ(profile->PetIDs(), (std::vector<int>{4, 2}));
    EXPECT_EQ(engine::Prefs::GetString(std::string(UserManager::kPetIdsKey)), ",4");
    // lastEnabledPetId 1 with cameraSizeStart 10: no zoom, the plain rectangle.
    const Vector3 p = saved->transform().position();
    EXPECT_GE(p.x, -7.0f);
    EXPECT_LE(p.x, 7.0f);
    EXPECT_GE(p.z, -18.0f);
    EXPECT_LE(p.z, 20.0f);
    EXPECT_EQ(p.y, 0.0f);
    EXPECT_EQ(StateOf(*saved), AnimalComponent::kBounce);
}

TEST_F(RegistryTest, SummonWithoutATemplatePlacesAndRecordsNothing) {
    MakePen();
    // An empty prefab registered under the path of kind 3 makes its template count as missing. The
    // summon then has to log that path and return null before it touches the profile or the
    // registry.
    engine::Prefab::Register(KindModel(3), engine::Prefab());
    engine::LogCapture capture;
    EXPECT_EQ(pen->SummonAnimal(3, false), nullptr);
    EXPECT_TRUE(capture.Contains("Models/Kind3"));
    EXPECT_TRUE(profile->PetIDs().empty());
    EXPECT_EQ(PetCount(), 0);
}

TEST_F(RegistryTest, GoldfishIsMadeOnceAndNeverRegistered) {
    MakePen();
    AnimalComponent* fish = pen->SummonGoldfish();
    ASSERT_NE(fish, nullptr);
    EXPECT_EQ(fish->ID, TumbleAnimalSystem::kGoldfishID);
    EXPECT_EQ(fish->transform().position(), Vector3::Zero());
    EXPECT_EQ(pen->SummonGoldfish(), fish);
    EXPECT_EQ(PetCount(), 0);
    EXPECT_EQ(pen->GetPets(999), nullptr);
    PetAt(1, {2, 0, 0});
    pen->RemoveAllAnimals();
    // The step gives a pending destruction time to take effect, so the check after it would notice
    // a goldfish that had been removed along with the registered pets.
    Step();
    EXPECT_TRUE(pen->goldfish);
}

TEST_F(RegistryTest, GoldfishTemplateWithoutComponentUsesTheFactory) {
    engine::Prefab::Register(
        "Models/TestGoldfish",
        engine::Prefab("TestGoldfish", [](engine::GameObject& root) { BuildPet(root, false); }));
    MakePen();
    int made = 0;
    // The factory is used because the template's root brings no AnimalComponent. It adds a bare
    // one and sets no ID, so the 999 checked below has to be assigned by the summon.
    pen->goldfishFactory = [&](engine::GameObject& go) {
        ++made;
        return go.AddComponent<AnimalComponent>();
    };
    AnimalComponent* fish = pen->SummonGoldfish();
    ASSERT_NE(fish, nullptr);
    EXPECT_EQ(made, 1);
    EXPECT_EQ(fish->ID, 999);
    EXPECT_TRUE(fish->isControllable);
}

// --- positions ----------------------------------------------------------------------------------

TEST_F(RegistryTest, SpawnRectangleStretchesInDepthOnNarrowScreens) {
    MakePen();
    engine::Screen::Set(1080, 2340, 420.0f);
    pen->SetRandomSpawnPositions(true);
    // Reference aspect over screen aspect: 0.5614 / 0.4615 = 1.2163. Only the depth is multiplied
    // by it, so -18 becomes -21.89 and 20 becomes 24.33 while the width stays at ±7. The y of
    // these two-dimensional corners is world z.
    const float a = (750.0f / 1336.0f) / (1080.0f / 2340.0f);
    EXPECT_NEAR(a, 1.2163f, 1e-4f);
    EXPECT_EQ(pen->randomSpawnMinPosition.x, -7.0f);
    EXPECT_EQ(pen->randomSpawnMaxPosition.x, 7.0f);
    EXPECT_NEAR(pen->randomSpawnMinPosition.y, -21.89f, 0.01f);
    EXPECT_NEAR(pen->randomSpawnMaxPosition.y, 24.33f, 0.01f);
    // In depth the flag moves only the far edge: 20 with true, 17.5 with false. The near edge is
    // -18 either way, and the stretch is applied after that choice.
    pen->SetRandomSpawnPositions(false);
    EXPECT_NEAR(pen->randomSpawnMaxPosition.y, 17.5f * a, 1e-4f);
    EXPECT_NEAR(pen->randomSpawnMinPosition.y, -18.0f * a, 1e-4f);
    // A landscape window sees the reference depth (the camera fits its height): no shrinking.
    engine::Screen::Set(1280, 720, 96.0f);
    pen->SetRandomSpawnPositions(true);
    // The plain ratio here would be 0.5614 / 1.7778, about 0.32, and would squeeze the pets into a
    // third of the depth. The factor therefore never goes below 1.
    EXPECT_FLOAT_EQ(pen->randomSpawnMinPosition.y, -18.0f);
    EXPECT_FLOAT_EQ(pen->randomSpawnMaxPosition.y, 20.0f);
}

TEST_F(RegistryTest, ZoomFactorGrowsWithTheCountUpToTheMaximum) {
    PenConfig config;
    config.cameraSizeStart = 10;
    config.adjustCameraSizeValue = 0.5f;
    config.maximumCameraSizeValue = 28.0f;
    WriteConfig(config);
    MakePen();
    EXPECT_FLOAT_EQ(pen->ZoomFactor(5), 1.0f);
    EXPECT_FLOAT_EQ(pen->ZoomFactor(9), 1.0f);
    // From cameraSizeStart on, the size is 20 + 0.5 × (count - 10 + 1), and the factor is that
    // size over 20. Count 10 already gives 20.5, count 14 gives 22.5, and count 30 would give 30.5
    // but is cut to the maximum of 28.
    EXPECT_FLOAT_EQ(pen->ZoomFactor(10), 20.5f / 20.0f);
    EXPECT_FLOAT_EQ(pen->ZoomFactor(14), 22.5f / 20.0f);
    EXPECT_FLOAT_EQ(pen->ZoomFactor(30), 28.0f / 20.0f);

    // Every random spot lies in the rectangle scaled by the factor.
    const float f = pen->ZoomFactor(14);
    float minX = 1e9f, maxX = -1e9f, minZ = 1e9f, maxZ = -1e9f;
    // The fill checks need a sample within 0.1 of an edge of a rectangle 15.75 wide and 42.75
    // deep, so a small number of draws would not do.
    for (int i = 0; i < 2000; ++i) {
        const Vector3 p = pen->GetRandomPosition(14);
        EXPECT_EQ(p.y, 0.0f);
        minX = std::min(minX, p.x);
        maxX = std::max(maxX, p.x);
        minZ = std::min(minZ, p.z);
        maxZ = std::max(maxZ, p.z);
    }
    EXPECT_GE(minX, -7.0f * f);
    EXPECT_LE(maxX, 7.0f * f);
    EXPECT_GE(minZ, -18.0f * f);
    EXPECT_LE(maxZ, 20.0f * f);
    // ... and fills it.
    EXPECT_LT(minX, -7.0f * f + 0.1f);
    EXPECT_GT(maxZ, 20.0f * f - 0.1f);
}

TEST_F(RegistryTest, RandomPositionFormsUseTheirCounts) {
    MakePen();
    profile->SetMaxPetID(8);
    profile->SetLastEnabledPetId(13); // zoom 22 / 20
    mainScreen.levelAnimalCount = 12; // zoom 21.5 / 20
    pen->SetMainScreen(&mainScreen);
    // With both corners at 10 the draw has no spread, and each coordinate is exactly 10 times the
    // zoom factor. That shows which count was used: 11 for the profile's 13, and 10.75 for the
    // main screen's 12.
    pen->randomSpawnMinPosition = {10.0f, 10.0f};
    pen->randomSpawnMaxPosition = {10.0f, 10.0f};
    EXPECT_NEAR(pen->GetRandomPosition().x, 10.0f * 22.0f / 20.0f, 1e-4f);
    EXPECT_NEAR(pen->GetRandomPositionCount().z, 10.0f * 21.5f / 20.0f, 1e-4f);
    // Without a main screen the count comes from the profile: min(animalcount 3, maxPetId 8).
    pen->SetMainScreen(nullptr);
    EXPECT_EQ(pen->GetCurrentLevelAnimalCount(), 3);
    // A count of 3 lies below the start of the zoom, so the factor is 1 and the coordinate stays
    // 10.
    EXPECT_NEAR(pen->GetRandomPositionCount().x, 10.0f, 1e-4f);
}

// The pen camera as the scene has it, sized for the current screen.
engine::Camera* PenCamera() {
    engine::GameObject* go = engine::GameObject::Create("PenCamera");
    go->transform().SetEulerAngles({PenSceneBuilder::kCameraPitch, 0.0f, 0.0f});
    // Backs the camera off 60 units along its own line of sight from the point (0, 0, 1), which
    // keeps that point in the middle of the screen whatever the pitch is.
    go->transform().SetPosition(Vector3{0.0f, 0.0f, 1.0f} - go->transform().forward() * 60.0f);
    auto* camera = go->AddComponent<engine::Camera>();
    camera->orthographic = true;
    camera->orthographicSize = PenSceneBuilder::kCameraSize;
    return camera;
}

TEST_F(RegistryTest, PetsStandOnlyWhereTheInterfaceLeavesThePenFree) {
    MakePen();
    // The screen size comes first because both the spawn rectangle and the camera's projection
    // depend on it.
    engine::Screen::Set(450, 800, 160.0f);
    pen->SetRandomSpawnPositions(true);
    pen->SetMainScreen(&mainScreen);
    engine::Camera* camera = PenCamera();
    pen->penCamera = camera;
    // The interface covers the top 120 pixels and the bottom 330, and a column on the left.
    const engine::Rect free{90.0f, 330.0f, 360.0f, 350.0f};
    mainScreen.freeArea = free;
    const PenArea area = pen->StandArea(6);
    ASSERT_FALSE(area.IsEmpty());
    for (int i = 0; i < 500; ++i) {
        const Vector3 p = pen->GetRandomPosition(6);
        ASSERT_TRUE(area.Contains(p.x, p.z));
        EXPECT_GE(p.x, -7.0f); // the spawn rectangle stays the outer bound
        EXPECT_LE(p.x, 7.0f);
        const Vector3 feet = camera->WorldToScreenPoint(p);
        ASSERT_TRUE(free.Contains({feet.x, feet.y})) << feet.x << "," << feet.y;
        // A whole pet's height stays below the interface at the top.
        const Vector3 head =
            camera->WorldToScreenPoint(p + Vector3{0.0f, 1.35f * PetTemplates::kPetScale, 0.0f});
        // Under the tilted camera a pet's height shows as a shift up the screen. The far edge of
        // the area must therefore stop short of the line that the feet alone would allow. Half a
        // pixel is left for rounding.
        EXPECT_LE(head.y, free.yMax() + 0.5f);
    }

    // A screen that cannot tell, or a free area the camera cannot place: the spawn rectangle.
    const PenArea outer{-7.0f, 7.0f, pen->randomSpawnMinPosition.y, pen->randomSpawnMaxPosition.y};
    for (const std::optional<engine::Rect>& answer :
         {std::optional<engine::Rect>{},
          std::optional<engine::Rect>{engine::Rect{0.0f, 0.0f, 10.0f, 10.0f}}}) {
        mainScreen.freeArea = answer;
        const PenArea fallback = pen->StandArea(6);
        EXPECT_FLOAT_EQ(fallback.minX, outer.minX);
        EXPECT_FLOAT_EQ(fallback.maxZ, outer.maxZ);
    }
}

TEST_F(RegistryTest, LayoutsSpreadThePetsInsteadOfPilingThemUp) {
    MakePen();
    // The smallest distance between any two of 16 points, uniform or spread, from the same seed.
    const auto closest = [](const std::vector<Vector3>& points) {
        float d = 1e9f;
        for (std::size_t i = 0; i < points.size(); ++i) {
            for (std::size_t j = i + 1; j < points.size(); ++j) {
                d = std::min(d, (points[i] - points[j]).Magnitude());
            }
        }
        return d;
    };
    float uniform = 0.0f, spread = 0.0f;
    for (unsigned long long seed = 1; seed <= 20; ++seed) {
        engine::Random::InitState(seed);
        std::vector<Vector3> a, b;
        for (int i = 0; i < 16; ++i) {
            a.push_back(pen->GetRandomPosition(8));
        }
        engine::Random::InitState(seed);
        for (int i = 0; i < 16; ++i) {
            // The points chosen so far are passed in so that the new one can keep its distance
            // from them. The call finishes before push_back grows the same vector, so reading and
            // appending do not collide.
            b.push_back(pen->GetSpreadPosition(8, b));
            EXPECT_TRUE(pen->StandArea(8).Contains(b.back().x, b.back().z));
        }
        // A single close pair decides the minimum of a layout, so one seed would say little. The
        // distances are summed over 20 seeds and only the totals are compared.
        uniform += closest(a);
        spread += closest(b);
    }
    // On average the closest pair of a spread layout stands well over twice as far apart.
    EXPECT_GT(spread, uniform * 2.0f);
}

// --- emptying the pen ---------------------------------------------------------------------------

TEST_F(RegistryTest, RemoveAllAnimalsDestroysEveryPetAndDropsTheSummonedEntries) {
    MakePen();
    std::vector<engine::Ref<engine::GameObject>> objects;
    // Kinds repeat and alternate, so some lists hold several pets. A removal that skipped elements
    // while it shortened a list would leave one of them behind.
    for (int kind : {2, 2, 4, 2, 6, 4}) {
        objects.emplace_back(&pen->SummonAnimal(kind, true)->gameObject());
    }
    pen->SummonGoldfish();
    ASSERT_EQ(profile->PetIDs().size(), 6u);
    pen->RemoveAllAnimals();
    // Emptying the pen drops the entries themselves, so the order of kinds starts afresh. Removing
    // pets one at a time leaves empty lists that keep their place.
    EXPECT_TRUE(pen->animals.Entries().empty());
    EXPECT_TRUE(profile->PetIDs().empty());
    EXPECT_EQ(engine::Prefs::GetString(std::string(UserManager::kPetIdsKey)), "");
    Step();
    for (const auto& object : objects) {
        EXPECT_FALSE(object);
    }
    EXPECT_TRUE(pen->goldfish);
}

TEST_F(RegistryTest, ProfileResetEmptiesThePen) {
    MakePen();
    engine::Ref<engine::GameObject> pet = &PetAt(3, {0, 0, 0})->gameObject();
    // The test does not call the pen here: resetting the profile alone must empty it. The registry
    // is empty at once, while the pet's object is checked a frame later.
    profile->PlayReset();
    EXPECT_EQ(PetCount(), 0);
    Step();
    EXPECT_FALSE(pet);
}

TEST_F(RegistryTest, StopAndContinueEveryPet) {
    MakePen();
    AnimalComponent* a = PetAt(1, {0, 0, 0});
    AnimalComponent* b = PetAt(2, {3, 0, 0});
    pen->StopAllAnimal();
    EXPECT_FALSE(a->isControllable);
    EXPECT_FALSE(b->isControllable);
    // Stopping ends the AI routine as well as clearing the control flag, so ContinuePlay has to
    // restore both; a pet with only the flag set would stand still.
    EXPECT_FALSE(a->IsRoutineRunning(AnimalComponent::kAIRoutine));
    pen->ContinuePlay();
    EXPECT_TRUE(a->isControllable);
    EXPECT_TRUE(b->IsRoutineRunning(AnimalComponent::kAIRoutine));
    Step(2);
    EXPECT_EQ(StateOf(*a), AnimalComponent::kIdleA);
}

// --- the clear test -----------------------------------------------------------------------------

TEST_F(RegistryTest, PenWithPetsIsNotClear) {
    MakePen();
    PlugScreens();
    pen->State = STATE::GAME;
    PetAt(1, {0, 0, 0});
    pen->CheckClear();
    EXPECT_FALSE(pen->isClear);
    EXPECT_EQ(pen->State, STATE::GAME);
    EXPECT_TRUE(log.calls.empty());
}

TEST_F(RegistryTest, EmptiedListsCountAsClear) {
    MakePen();
    PlugScreens();
    pen->State = STATE::GAME;
    profile->SetLevel(2);
    profile->SetMaxPetID(4);
    AnimalComponent* pet = PetAt(1, {0, 0, 0});
    // The removal leaves kind 1 registered with an empty list. The clear test must therefore look
    // for pets and not for entries, or a pen emptied by play would never count as clear.
    pen->RemoveAnimal(pet, false);
    engine::LogCapture capture;
    pen->CheckClear();
    EXPECT_TRUE(capture.Contains("LEVEL2 (level 2)")); // logged before the level rises
    EXPECT_TRUE(pen->isClear);
    EXPECT_EQ(pen->State, STATE::PAUSE);
    // Level 2: no rating prompt; the panel sees the values before they rise.
    EXPECT_EQ(log.calls, (std::vector<std::string>{"SetClearUI"}));
    EXPECT_EQ(clearPanel.maxPetIdSeen, 4);
    EXPECT_EQ(clearPanel.levelSeen, 2);
    EXPECT_EQ(profile->MaxPetID(), 5); // record 2 adds 1
    EXPECT_EQ(profile->Level(), 3);
    EXPECT_EQ(engine::Prefs::GetInt(std::string(UserManager::kLevelKey)), 3);
}

TEST_F(RegistryTest, FromLevelThreeTheRatingPromptDecidesWhenTheStageAdvances) {
    MakePen();
    PlugScreens();
    pen->State = STATE::TUTORIAL;
    profile->SetLevel(3);
    profile->SetMaxPetID(9);
    // No pet was ever placed here, and a pen without any entry counts as clear too.
    pen->CheckClear();
    EXPECT_EQ(pen->State, STATE::PAUSE);
    EXPECT_EQ(log.calls, (std::vector<std::string>{"ShowRatingPopup"}));
    EXPECT_EQ(profile->Level(), 3);
    ASSERT_TRUE(mainScreen.pendingRating);
    // Runs the continuation that was handed to the rating prompt, as a screen does once the player
    // is finished with it. Until then the game stays paused at level 3 without a clear panel, so a
    // screen that drops the continuation would block the stage from advancing.
    mainScreen.pendingRating();
    EXPECT_EQ(log.calls, (std::vector<std::string>{"ShowRatingPopup", "SetClearUI"}));
    EXPECT_EQ(profile->MaxPetID(), 10); // 9 + 2 capped at the 10 kinds
    EXPECT_EQ(profile->Level(), 4);
}

TEST_F(RegistryTest, WithoutAMainScreenAClearGoesStraightOn) {
    MakePen();
    profile->SetLevel(6); // record 1 (6 mod 5)
    profile->SetMaxPetID(3);
    // Level 6 is past the level from which the rating prompt is shown, but there is no screen to
    // show it or to call back. The rise in level and kinds has to happen within this call.
    pen->CheckClear();
    EXPECT_EQ(pen->State, STATE::PAUSE);
    EXPECT_EQ(profile->MaxPetID(), 4);
    EXPECT_EQ(profile->Level(), 7);
}

// --- progress -----------------------------------------------------------------------------------

struct ProgressCase {
    // Kinds from current up to highest are weighed; pets outside that range add nothing. With
    // highest 5 and current 6 the range is empty, so even a pen holding 5 and 6 scores the minimum
    // of -1.
    int highest;
    int current;
    std::vector<int> kinds; // pets in the pen
    float expected;
};

class ProgressTest : public PenTest, public ::testing::WithParamInterface<ProgressCase> {};

TEST_P(ProgressTest, WeighsEachKindBelowTheHighestHalfAsMuch) {
    const ProgressCase& c = GetParam();
    MakePen();
    profile->SetLastEnabledPetId(c.highest);
    profile->SetCurrentPetId(c.current);
    for (int kind : c.kinds) {
        PetAt(kind, {0, 0, 0});
    }
    // The value is the sum of 1 / 2^(highest - kind) over the pets in range, minus 1. For highest
    // 4, current 3 and pets 4, 3, 3 that is 1 + 0.5 + 0.5 - 1 = 1. Pets 1, 5, 9 with current 1
    // give 0.125 - 1 = -0.875, as 5 and 9 lie above the highest.
    EXPECT_FLOAT_EQ(pen->GetProgressForNextPet(), c.expected);
}

INSTANTIATE_TEST_SUITE_P(Cases, ProgressTest,
                         ::testing::Values(ProgressCase{4, 4, {4, 4}, 1.0f}, ProgressCase{4, 4, {4}, 0.0f},
                                           ProgressCase{4, 3, {4, 3, 3}, 1.0f},
                                           ProgressCase{4, 3, {3}, -0.5f},
                                           ProgressCase{4, 2, {2, 2, 2, 2}, 0.0f},
                                           ProgressCase{5, 6, {5, 6}, -1.0f}, ProgressCase{3, 3, {}, -1.0f},
                                           ProgressCase{4, 1, {1, 5, 9}, -0.875f}));

// --- effects ------------------------------------------------------------------------------------

TEST_F(RegistryTest, EffectsArePlacedOnceOrFollowTheirPet) {
    MakePen();
    AnimalComponent* pet = PetAt(1, {1, 0, 2});
    EffectComponent* spin = pen->ShowSpinEffect(pet->transform());
    EffectComponent* mergePet = pen->ShowMergeAnimalEffect(pet->transform());
    EffectComponent* merge = pen->ShowMergeEffect(pet->transform());
    EffectComponent* summon = pen->ShowSummonEffect(pet->transform());
    EffectComponent* special = pen->ShowSpecialSummonEffect(pet->transform());
    EffectComponent* reward = pen->ShowResetRewardEffect(pet->transform());
    for (EffectComponent* e : {spin, mergePet, merge, summon, special, reward}) {
        ASSERT_NE(e, nullptr);
        // Effects hang under the pen's common parent and not under the pet, so one that follows a
        // pet can outlast it, as the end of this test requires.
        EXPECT_EQ(&e->transform().parent()->gameObject(), pen->animalParent.Get());
    }
    EXPECT_EQ(spin->gameObject().name(), "SpinEffect");
    EXPECT_EQ(spin->transform().position(), (Vector3{1, 0, 2}));
    EXPECT_EQ(merge->transform().position(), (Vector3{1, 0, 2}));
    // These two are given a position but no target, which is why they stay at (1, 0, 2) when the
    // pet moves away.
    EXPECT_FALSE(spin->target);
    EXPECT_FALSE(merge->target);

    pet->transform().SetPosition({5, 0, 5});
    Step();
    EXPECT_EQ(spin->transform().position(), (Vector3{1, 0, 2}));
    EXPECT_EQ(merge->transform().position(), (Vector3{1, 0, 2}));
    // Followers take the pet's position plus an offset of their own: 2.5 up for the merged pet's
    // effect, none for the two summon effects, and 2 towards negative z for the reset reward.
    EXPECT_EQ(mergePet->transform().position(), (Vector3{5, 2.5f, 5}));
    EXPECT_EQ(summon->transform().position(), (Vector3{5, 0, 5}));
    EXPECT_EQ(special->transform().position(), (Vector3{5, 0, 5}));
    EXPECT_EQ(reward->transform().position(), (Vector3{5, 0, 3}));

    // A destroyed target leaves the effect where it was.
    engine::Ref<engine::GameObject> summonObject = &summon->gameObject();
    pen->RemoveAnimal(pet, false);
    Step();
    ASSERT_TRUE(summonObject);
    EXPECT_EQ(summon->transform().position(), (Vector3{5, 0, 5}));
}

TEST_F(RegistryTest, EffectGoesInTheFirstFrameItsLifetimeHasPassed) {
    MakePen();
    AnimalComponent* pet = PetAt(1, {0, 0, 0});
    engine::Ref<engine::GameObject> effect = &pen->ShowMergeEffect(pet->transform())->gameObject(); // 1.5 s
    // At 60 frames a second 1.5 s is 90 frames. After 89 the effect has lived about 1.483 s and
    // must still be there; the next step reaches the limit and removes it.
    Step(89);
    EXPECT_TRUE(effect);
    Step();
    EXPECT_FALSE(effect);
}

TEST_F(RegistryTest, MissingEffectTemplateShowsNothing) {
    MakePen();
    // Works on a copy of the bound templates, empties one and binds the whole set again, so the
    // other effects keep their templates.
    PenEffects::Templates effects = pen->Effects().Refs();
    effects.spinEffectTemplate = engine::Prefab();
    pen->Effects().Bind(effects);
    AnimalComponent* pet = PetAt(1, {0, 0, 0});
    EXPECT_EQ(pen->ShowSpinEffect(pet->transform()), nullptr);
}

// --- camera -------------------------------------------------------------------------------------

TEST_F(RegistryTest, CameraSizeKeepsTheReferenceWidthOnNarrowScreensAndItsHeightOnWideOnes) {
    struct Case {
        int width, height;
        float size;
    };
    // 20 × (750 / 1334) ÷ aspect while narrower than the reference; 20 from there on.
    const Case cases[] = {{1080, 2340, 24.36f}, {450, 800, 20.0f},  {750, 1334, 20.0f},
                          {768, 1024, 20.0f},   {1280, 720, 20.0f}, {2000, 600, 20.0f}};
    for (const Case& c : cases) {
        engine::Screen::Set(c.width, c.height, 160.0f);
        engine::GameObject* go = engine::GameObject::Create("PenCamera");
        CameraSizeController* controller = nullptr;
        engine::Camera* camera = nullptr;
        {
            engine::World::BuildScope scope;
            camera = go->AddComponent<engine::Camera>();
            camera->orthographic = true;
            camera->orthographicSize = 20.0f;
            controller = go->AddComponent<CameraSizeController>();
            controller->defaultScreenSize = {750.0f, 1334.0f};
        }
        // For 1080 by 2340 the size is 20 × 0.5622 / 0.4615 = 24.36. At 450 by 800 the aspect is
        // 0.5625, just above the reference, so the size is already held at 20.
        EXPECT_NEAR(CameraSizeController::CameraSize, c.size, 0.01f) << c.width << "x" << c.height;
        EXPECT_FLOAT_EQ(camera->orthographicSize, CameraSizeController::CameraSize);
        // The size the camera started with is kept apart from the fitted one, so it still reads 20
        // when the camera itself has been set to 24.36.
        EXPECT_FLOAT_EQ(CameraSizeController::defaultOrthographicSize, 20.0f);
        EXPECT_EQ(controller->cam.Get(), camera);
    }
}

} // namespace
} // namespace game::testing
