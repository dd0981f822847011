/*
 * Runs pets in a pen frame by frame and checks what they do through their animator states,
 * positions and flags. Timings are checked to the exact frame at 60 frames a second, so an added
 * or dropped frame in a routine shows up. Most checks follow one pet through its routine, a spin,
 * a pick-up or a walk, and rely on stopping the pet to end its routine and tweens together. The
 * last tests let many seeded pets run for a long time and judge the share of each behaviour, or
 * the direction in which turns end, from the animator's events.
 */
#include "game/world/AnimalComponent.h"

#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/render/Camera.h"
#include "engine/tween/Tweens.h"
#include "tests/game/world/PenTestSupport.h"

#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <memory>
#include <optional>
#include <set>

namespace game::testing {
namespace {

using engine::Vector3;

// Adds a pen and a frame log to the pen set-up. Record subscribes to a pet's animator and
// StepRecorded moves the frame counter, so the two belong together: frames run with plain Step are
// not counted in the log.
class PetBehaviourTest : public PenTest {
protected:
    void SetUp() override {
        PenTest::SetUp();
        MakePen();
        profile->SetMaxPetID(3);
    }

    // Frames (counted from now) at which each state started on this pet.
    void Record(AnimalComponent& pet) {
        // Stamps the state with the counter as it stands, so a state that starts before the first
        // recorded step gets frame 0.
        pet.animator->onEvent.Subscribe([this](const std::string& state) {
            started.push_back({m_frame, state});
        });
    }
    void StepRecorded(int frames) {
        for (int i = 0; i < frames; ++i) {
            // Raised before the step, so whatever starts during the n-th step is logged under n,
            // the number a test's own loop from 1 gives to that frame.
            ++m_frame;
            Step();
        }
    }

    struct Start {
        int frame;
        std::string state;
    };
    std::vector<Start> started;

private:
    int m_frame = 0;
};

TEST_F(PetBehaviourTest, CreationTakesTheModelsPartsAndTheTwoMaterials) {
    AnimalComponent* a = PetAt(1, {0, 0, 0});
    AnimalComponent* b = PetAt(1, {1, 0, 0});
    EXPECT_EQ(a->animator.Get(), a->GetComponent<engine::Animator>());
    EXPECT_EQ(a->collider.Get(), a->GetComponent<engine::Collider>());
    ASSERT_NE(a->textureMaterial, nullptr);
    ASSERT_NE(a->shadowMaterial, nullptr);
    EXPECT_EQ(a->textureMaterial->shader, engine::ShaderKind::Toon);
    EXPECT_EQ(a->shadowMaterial->shader, engine::ShaderKind::PlanarShadow);
    EXPECT_NE(a->instanceID, b->instanceID);
    EXPECT_EQ(a->randomMergeTargetPoints,
              (std::array<float, 7>{0.15f, 0.16f, 0.17f, 0.18f, 0.19f, 0.20f, 0.5f}));
}

TEST_F(PetBehaviourTest, NewPetBouncesAndIdlesHalfASecondAndOneFrameLater) {
    AnimalComponent* pet = PetAt(1, {0, 0, 0});
    EXPECT_EQ(StateOf(*pet), AnimalComponent::kBounce);
    EXPECT_TRUE(pet->isControllable);
    // Half a second is 30 frames. The pet still bounces after the 30th and idles in the 31st,
    // which is why other tests step 31 frames to get past the bounce.
    Step(30);
    EXPECT_EQ(StateOf(*pet), AnimalComponent::kBounce);
    Step();
    EXPECT_EQ(StateOf(*pet), AnimalComponent::kIdleA);
}

TEST_F(PetBehaviourTest, RestartedRoutineIdlesTwoFramesLater) {
    AnimalComponent* pet = PetAt(1, {0, 0, 0});
    // 40 frames lie beyond the 31 of the opening bounce, so the routine is already idling when it
    // is stopped.
    Step(40);
    pet->StopAll();
    EXPECT_FALSE(pet->isControllable);
    // Run serves as a marker: the state was Idle A before, so without it the change back to Idle A
    // in the second frame could not be seen.
    pet->SetAnimationTrigger(AnimalComponent::kRun);
    pet->PlayAIRoutine(0.0f);
    EXPECT_TRUE(pet->isControllable);
    Step();
    EXPECT_EQ(StateOf(*pet), AnimalComponent::kRun);
    Step();
    EXPECT_EQ(StateOf(*pet), AnimalComponent::kIdleA);
}

TEST_F(PetBehaviourTest, StoppedPetDoesNothingMore) {
    AnimalComponent* pet = PetAt(1, {0, 0, 0});
    Record(*pet);
    pet->StopAll();
    StepRecorded(60 * 30);
    // The one entry is the bounce from creation, reported after Record had subscribed. In the 30
    // seconds that follow, a stopped pet may start no other state.
    ASSERT_EQ(started.size(), 1u);
    EXPECT_EQ(started[0].state, AnimalComponent::kBounce);
    EXPECT_EQ(pet->transform().position(), Vector3::Zero());
    EXPECT_FALSE(pet->IsRoutineRunning(AnimalComponent::kAIRoutine));
}

TEST_F(PetBehaviourTest, SpinJumpsInPlaceThenResumes) {
    AnimalComponent* pet = PetAt(1, {2, 0, 1});
    Step(31);
    int spins = 0;
    const auto token = AnimalComponent::SpinEvent.Subscribe([&](AnimalComponent* p) {
        EXPECT_EQ(p, pet);
        ++spins;
    });
    ASSERT_TRUE(pet->Spin());
    EXPECT_TRUE(pet->isSpin);
    EXPECT_FALSE(pet->isControllable);
    EXPECT_EQ(StateOf(*pet), AnimalComponent::kSpin);
    // A spin in progress refuses another one and raises no second event, so spins stays at 1.
    EXPECT_FALSE(pet->Spin());
    EXPECT_EQ(spins, 1);
    // The event belongs to the class, not to the pet, and the handler refers to locals of this
    // test, so it is removed once counted.
    AnimalComponent::SpinEvent.Unsubscribe(token);
    const auto effects = engine::World::Get().FindObjectsOfType<EffectComponent>();
    ASSERT_EQ(effects.size(), 1u);
    EXPECT_EQ(effects[0]->gameObject().name(), "SpinEffect");
    EXPECT_EQ(effects[0]->transform().position(), (Vector3{2, 0, 1}));

    Step(15);
    EXPECT_GT(pet->transform().position().y, 1.0f); // in the air
    // With N frames for the tween, 15 + (N - 16) = N - 1 frames have run here, so the spin must
    // still be on. The single step after it is frame N, in which the flags flip and the pet is
    // back on its exact spot.
    Step(TweenFrames(0.5f) - 16);
    EXPECT_TRUE(pet->isSpin);
    Step();
    EXPECT_FALSE(pet->isSpin);
    EXPECT_TRUE(pet->isControllable);
    EXPECT_EQ(pet->transform().position(), (Vector3{2, 0, 1}));
    // The resumed routine needs two frames to reach Idle A, the same as one restarted by
    // PlayAIRoutine.
    Step(2);
    EXPECT_EQ(StateOf(*pet), AnimalComponent::kIdleA);
}

TEST_F(PetBehaviourTest, SpinCutShortStaysStopped) {
    AnimalComponent* pet = PetAt(1, {0, 0, 0});
    Step(31);
    ASSERT_TRUE(pet->Spin());
    Step(10);
    // Stops the pet 10 frames into the spin. The flag must be cleared here too, or Spin would go
    // on refusing.
    pen->StopAllAnimal();
    EXPECT_FALSE(pet->isSpin);
    // Two seconds, well past the half second of the spin: the end of the cut spin must not come
    // through later and start the routine again.
    Step(120);
    EXPECT_FALSE(pet->isControllable);
    EXPECT_FALSE(pet->IsRoutineRunning(AnimalComponent::kAIRoutine));
    EXPECT_TRUE(pet->Spin()); // a new spin may start
}

TEST_F(PetBehaviourTest, PickUpStopsAndRuns) {
    AnimalComponent* pet = PetAt(1, {0, 0, 0});
    Step(31);
    // A move under way, so that the pick-up has something to stop. Left alive, it would have
    // carried the pet off the origin within the 10 frames stepped below.
    engine::Tweens::DoMove(pet->transform(), {5, 0, 0}, 2.0f);
    AnimalComponent* picked = nullptr;
    const auto token = AnimalComponent::PickUpEvent.Subscribe([&](AnimalComponent* p) { picked = p; });
    pet->PickUp();
    AnimalComponent::PickUpEvent.Unsubscribe(token);
    EXPECT_EQ(picked, pet);
    EXPECT_EQ(StateOf(*pet), AnimalComponent::kRun);
    EXPECT_FALSE(pet->isControllable);
    EXPECT_FALSE(pet->IsRoutineRunning(AnimalComponent::kAIRoutine));
    Step(10);
    EXPECT_EQ(pet->transform().position(), Vector3::Zero());
}

TEST_F(PetBehaviourTest, WalkCoversOneUnitPerOneAndAHalfSeconds) {
    // Every wandering target is (3, 0, 0).
    pen->randomSpawnMinPosition = {3.0f, 0.0f};
    pen->randomSpawnMaxPosition = {3.0f, 0.0f};
    AnimalComponent* pet = PetAt(1, {0, 0, 0});
    Record(*pet);
    int moved = -1;
    int arrived = -1;
    // Whether a cycle contains a walk is down to chance, so the loop allows 7200 frames, two
    // minutes, and ends at the frame of arrival.
    for (int frame = 1; frame <= 60 * 120 && arrived < 0; ++frame) {
        StepRecorded(1);
        const Vector3 p = pet->transform().position();
        if (moved < 0 && p != Vector3::Zero()) {
            moved = frame;
        }
        // Compared exactly, so the walk has to end on the target itself and not merely close to
        // it.
        if (p == Vector3{3, 0, 0}) {
            arrived = frame;
        }
    }
    ASSERT_GT(moved, 0) << "no walk within two minutes";
    ASSERT_GT(arrived, 0);
    // The walk started (and the pet faced the target) in the frame it first moved.
    const auto walk =
        std::find_if(started.begin(), started.end(), [&](const Start& s) { return s.frame == moved; });
    ASSERT_NE(walk, started.end());
    EXPECT_EQ(walk->state, AnimalComponent::kWalk);
    // Both the first moving frame and the frame of arrival count, hence the + 1: a walk first
    // moving in frame 500 arrives in frame 769.
    EXPECT_EQ(arrived - moved + 1, 270); // 3 units × 1.5 s at 60 frames a second
    EXPECT_NEAR(pet->transform().forward().x, 1.0f, 1e-4f);
    // Nothing else starts during the walk.
    for (const Start& s : started) {
        // States that start in the first moving frame or in the frame of arrival are allowed: the
        // walk itself starts in the one, and the routine may go on in the other.
        EXPECT_FALSE(s.frame > moved && s.frame < arrived) << s.state << " at " << s.frame;
    }
}

TEST_F(PetBehaviourTest, UiModeLeavesOneMaterialAndAFrozenPose) {
    AnimalComponent* pet = PetAt(1, {0, 0, 0});
    ASSERT_EQ(pet->renderer->sharedMaterials().size(), 2u);
    pet->SetUIMode();
    ASSERT_EQ(pet->renderer->sharedMaterials().size(), 1u);
    EXPECT_EQ(pet->renderer->sharedMaterials()[0], pet->textureMaterial);
    EXPECT_FALSE(pet->animator->enabled());
    pet->SetAnimator(true);
    EXPECT_TRUE(pet->animator->enabled());
}

TEST_F(PetBehaviourTest, DestroyObjectKillsTweensAndRemovesThePet) {
    AnimalComponent* pet = PetAt(1, {0, 0, 0});
    engine::Tween move = engine::Tweens::DoMove(pet->transform(), {5, 0, 0}, 2.0f);
    // Tests false once its object is gone, so it can be asked after the step, when a plain pointer
    // would dangle. The tween has to be dead before that step already.
    engine::Ref<engine::GameObject> object = &pet->gameObject();
    pet->DestroyObject();
    EXPECT_FALSE(move.IsActive());
    Step();
    EXPECT_FALSE(object);
}

// The same seed replays the same pen: every draw comes from the one seeded source.
TEST_F(PetBehaviourTest, SameSeedSamePen) {
    // Lists two vectors per pet, position then angles, so positions sit at the even indices.
    const auto snapshot = [this] {
        std::vector<Vector3> poses;
        for (const AnimalMap::Entry& entry : pen->animals.Entries()) {
            for (const auto& pet : entry.pets) {
                poses.push_back(pet->transform().position());
                poses.push_back(pet->transform().eulerAngles());
            }
        }
        return poses;
    };
    const auto run = [&] {
        engine::World::Reset();
        // The seed is set after the world is emptied and before the pen is made, so every draw
        // from making the pen onwards falls at the same place in the sequence in both runs.
        engine::Random::InitState(99);
        MakePen();
        profile->SetMaxPetID(5);
        pen->SetMenuAnimal({});
        for (int kind = 1; kind <= 5; ++kind) {
            pen->SummonAnimal(kind, false);
        }
        Step(5);
        const std::vector<Vector3> placed = snapshot();
        Step(60 * 40);
        return std::pair{placed, snapshot()};
    };
    const auto [placed, first] = run();
    const auto [placedAgain, second] = run();
    // Two vectors a pet make 20 entries for 10 pets. Without this check two empty snapshots would
    // compare equal and prove nothing.
    ASSERT_EQ(first.size(), 20u);
    EXPECT_EQ(placed, placedAgain);
    EXPECT_EQ(first, second);
    // ... and in 40 s most pets walked away from where they were placed.
    int moved = 0;
    // Steps by two to look at positions only, so a pet that merely turned does not count as moved.
    for (std::size_t i = 0; i < first.size(); i += 2) {
        moved += first[i] != placed[i] ? 1 : 0;
    }
    EXPECT_GE(moved, 5);
}

// Over many seeded cycles each step of the routine happens with its chance. Walks and turns both
// play "Walk"; a walk moves the pet, a turn does not.
TEST_F(PetBehaviourTest, RoutineChancesOverManyCycles) {
    // 150 pets on one small spot: without personal space, so a turn never moves a pet.
    pen->personalSpace = false;
    pen->randomSpawnMinPosition = {-0.5f, -0.5f};
    pen->randomSpawnMaxPosition = {0.5f, 0.5f};
    constexpr int kPets = 150;
    // What one pet has done since its last Idle A. A cycle runs from one Idle A to the next; open
    // stays false until the first one, so the bounce from creation is thrown away with the
    // unfinished cycle.
    struct Tally {
        bool open = false;
        bool walkPending = false;
        Vector3 walkFrom;
        std::map<std::string, int> seen;
        int idleFrame = 0;
    };
    // Cycles where nothing but "Idle A" played: its wait, in frames.
    std::set<int> idleOnlyFrames;
    std::vector<Tally> tallies(kPets);
    std::map<std::string, int> cycles;
    int total = 0;
    std::vector<AnimalComponent*> pets;
    for (int i = 0; i < kPets; ++i) {
        AnimalComponent* pet = PetAt(1, pen->GetRandomPosition(1));
        pets.push_back(pet);
        pet->animator->onEvent.Subscribe([&, i, pet](const std::string& state) {
            Tally& t = tallies[static_cast<std::size_t>(i)];
            // "Walk" alone does not tell a walk from a turn, so it is settled at the pet's next
            // event by comparing positions. This must come before the Idle A branch, or a cycle
            // holding only a walk would look bare and its walk would count towards the next cycle.
            if (t.walkPending) {
                t.walkPending = false;
                ++t.seen[pet->transform().position() != t.walkFrom ? "walk" : "turn"];
            }
            if (state == AnimalComponent::kIdleA) {
                const int frame = engine::Time::frameCount();
                if (t.open && t.seen.empty()) {
                    idleOnlyFrames.insert(frame - t.idleFrame);
                }
                t.idleFrame = frame;
                if (t.open) {
                    ++total;
                    for (const auto& [name, n] : t.seen) {
                        // Each step may occur at most once in a cycle; that is what lets the
                        // number of cycles be read as a chance.
                        EXPECT_EQ(n, 1) << name;
                        ++cycles[name];
                    }
                }
                t.open = true;
                t.seen.clear();
            } else if (state == AnimalComponent::kWalk) {
                t.walkPending = true;
                t.walkFrom = pet->transform().position();
            } else {
                ++t.seen[state];
            }
        });
    }
    while (total < 3000) {
        Step();
    }
    const auto share = [&](const std::string& name) { return static_cast<double>(cycles[name]) / total; };
    // With 3000 cycles a chance of 0.5 has a standard deviation of about 0.009, so the margin of
    // 0.03 is a little over three of them. Fewer cycles would need a wider margin.
    EXPECT_NEAR(share("walk"), 0.4, 0.03);
    EXPECT_NEAR(share(AnimalComponent::kIdleB), 0.2, 0.03);
    EXPECT_NEAR(share(AnimalComponent::kIdleC), 0.2, 0.03);
    EXPECT_NEAR(share(AnimalComponent::kClicked), 0.2, 0.03);
    EXPECT_NEAR(share(AnimalComponent::kSwimFly), 0.4, 0.03);
    EXPECT_NEAR(share("turn"), 0.5, 0.03);
    // Walk, turn, Idle B, Idle C, Clicked and Swim/Fly make six; a seventh name would mean the
    // routine played a state not expected here.
    EXPECT_EQ(cycles.size(), 6u);
    // A bare cycle lasts a whole number of seconds from 3 to 10, and one frame.
    std::set<int> expected;
    for (int seconds = 3; seconds <= 10; ++seconds) {
        // Runs from 3 * 60 + 1 = 181 to 601 frames. The sets must be equal, so each of the eight
        // waits has to turn up at least once and none in between.
        expected.insert(seconds * 60 + 1);
    }
    EXPECT_EQ(idleOnlyFrames, expected);
}

// A turn on the spot ends facing the camera or three-quarter: the drawn angle is spread over a fan
// round the direction that looks at the camera, wherever the camera stands.
TEST_F(PetBehaviourTest, TurnOnTheSpotEndsFacingTheCamera) {
    const float fan = AnimalComponent::kRestFanDegrees;
    struct Case {
        int drawn;
        float cameraYaw;
        float expected;
    };
    // The draw 0 to 360 is spread evenly from fan degrees below the camera yaw to fan degrees
    // above it: 180 hits the yaw itself, 90 lies half a fan below. Draws outside the range count
    // as its ends, -40 as 0 and 999 as 360, and a result below zero wraps round, as 360 - fan
    // shows.
    for (const Case& c :
         {Case{0, 180.0f, 180.0f - fan}, Case{180, 180.0f, 180.0f}, Case{360, 180.0f, 180.0f + fan},
          Case{0, 0.0f, 360.0f - fan}, Case{360, 0.0f, fan}, Case{90, 90.0f, 90.0f - fan * 0.5f},
          Case{-40, 180.0f, 180.0f - fan}, Case{999, 180.0f, 180.0f + fan}}) {
        EXPECT_NEAR(AnimalComponent::RestYaw(c.drawn, c.cameraYaw), c.expected, 1e-3f)
            << c.drawn << " round " << c.cameraYaw;
    }

    // The facing yaw comes from the main camera: one that looks along +x is faced at yaw 270.
    EXPECT_NEAR(AnimalComponent::CameraFacingYaw(), 180.0f, 1e-3f); // no camera: the pen's own view
    engine::GameObject* eye = engine::GameObject::Create("Eye");
    eye->SetTag("MainCamera");
    eye->transform().SetEulerAngles({40.0f, 90.0f, 0.0f});
    eye->AddComponent<engine::Camera>();
    const float facing = AnimalComponent::CameraFacingYaw();
    // Adding 360 before fmod accepts either form of the same direction: -90 becomes 270, and 270
    // becomes 630 and then 270 again.
    EXPECT_NEAR(std::fmod(facing + 360.0f, 360.0f), 270.0f, 1e-2f);

    // Every turn on the spot (a "Walk" that leaves the pet where it was) ends inside the fan.
    pen->personalSpace = false;
    // Angle between the pet's forward and the facing yaw, taken the short way round: a forward at
    // -80 against a facing of 270 differs by 350, which gives 10.
    const auto offCamera = [facing](const AnimalComponent& pet) {
        const Vector3 forward = pet.transform().forward();
        float off =
            std::fmod(std::abs(std::atan2(forward.x, forward.z) * 180.0f / 3.14159265f - facing), 360.0f);
        return std::min(off, 360.0f - off);
    };
    int turns = 0;
    int outside = 0;
    for (int i = 0; i < 40; ++i) {
        AnimalComponent* pet = PetAt(1, pen->GetRandomPosition(1));
        // Holds where the last "Walk" began, or nothing. Shared because the handler outlives this
        // pass of the loop and is the one that keeps it alive.
        auto from = std::make_shared<std::optional<Vector3>>();
        pet->animator->onEvent.Subscribe([&, pet, from](const std::string& state) {
            // Same place at the next event means that the "Walk" was a turn, which is finished by
            // then, so the angle measured is the final one.
            if (from->has_value() && **from == pet->transform().position()) {
                ++turns;
                outside += offCamera(*pet) > fan + 0.5f ? 1 : 0;
            }
            // Cleared at every event, so only the one directly after a "Walk" is judged.
            from->reset();
            if (state == AnimalComponent::kWalk) {
                *from = pet->transform().position();
            }
        });
    }
    Step(60 * 60);
    // Makes sure there were enough turns to judge; with none at all, the check for zero outside
    // would pass by itself.
    EXPECT_GE(turns, 40);
    EXPECT_EQ(outside, 0);
}

} // namespace
} // namespace game::testing
