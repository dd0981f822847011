/*
 * Spawns pets from their registered templates and checks them as the pen uses them: found by
 * physics queries, dressed through the root's renderer and moved by the animator. Helpers walk the
 * part tree, so most checks look at the model's parts and not only at the root object. Look
 * changes are made on the root and read from the parts after a world step, while animation tests
 * drive the animator by hand with Play and Evaluate and compare poses with the one at rest. The
 * set-up resets the game, empties the model cache, sets the asset root and only then registers the
 * templates, so tests do not see each other's models.
 */
#include "game/world/PetTemplates.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <limits>
#include <set>
#include <string>
#include <vector>

#include "engine/anim/Animator.h"
#include "engine/core/GameObject.h"
#include "engine/core/Prefab.h"
#include "engine/core/World.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/Collider.h"
#include "engine/physics/LayerMask.h"
#include "engine/physics/Layers.h"
#include "engine/physics/Physics.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ModelBuilder.h"
#include "engine/resources/Resources.h"
#include "game/app/GameReset.h"
#include "game/data/AnimalListObject.h"
#include "game/world/AnimalComponent.h"
#include "game/world/GoldfishComponent.h"
#include "game/world/PetLook.h"
#include "tests/engine/prefs/TempDir.h"

namespace game {
namespace {

using engine::GameObject;
using engine::Material;
using engine::MeshRenderer;
using engine::ShaderKind;
using engine::Transform;
using engine::Vector3;

constexpr float kFrame = 1.0f / 60.0f;

// The states each pet's animator must know, whatever its model looks like. The list is built on
// the first call and shared by reference after that.
const std::vector<std::string>& AllStates() {
    static const std::vector<std::string> states{
        AnimalComponent::kBounce,  AnimalComponent::kIdleA, AnimalComponent::kWalk,
        AnimalComponent::kIdleB,   AnimalComponent::kIdleC, AnimalComponent::kClicked,
        AnimalComponent::kSwimFly, AnimalComponent::kRun,   AnimalComponent::kSpin,
        AnimalComponent::kRoll,    AnimalComponent::kJump};
    return states;
}

// A part's local pose, with its rotation kept as two turned axes. Two quaternions of opposite sign
// describe the same rotation, so comparing them directly could show a change where there is none;
// two axes settle the rotation without that trap.
struct Pose {
    Vector3 position, scale, forward, up;
};

Pose PoseOf(const Transform& t) {
    return {t.localPosition(), t.localScale(), t.localRotation() * Vector3::Forward(),
            t.localRotation() * Vector3::Up()};
}

// The largest of the four differences, so movement, stretching or turning alone is enough to
// count. Axes are unit vectors: a quarter turn about the vertical moves forward by about 1.41 and
// leaves up alone, and a half turn gives the maximum of 2.
float Distance(const Pose& a, const Pose& b) {
    return std::max({Vector3::Distance(a.position, b.position), Vector3::Distance(a.scale, b.scale),
                     Vector3::Distance(a.forward, b.forward), Vector3::Distance(a.up, b.up)});
}

// Renderers with a mesh under t (the parts); the root's mesh-less renderer is left out.
void Parts(const Transform& t, std::vector<MeshRenderer*>& out) {
    for (const Transform* child : t.children()) {
        if (auto* r = child->gameObject().GetComponent<MeshRenderer>(); r != nullptr && r->mesh) {
            out.push_back(r);
        }
        // Goes on below a child without a mesh as well, since a part such as an empty Body only
        // groups the parts under it. Results are added to out, which is never cleared here.
        Parts(*child, out);
    }
}

bool HasShader(const MeshRenderer& r, ShaderKind kind) {
    // Empty material slots are passed over and do not count as a match.
    return std::any_of(r.sharedMaterials().begin(), r.sharedMaterials().end(),
                       [kind](const auto& m) { return m && m->shader == kind; });
}

// Checks the whole tree, because the layer belongs to each object, and a part left on another
// layer would escape the masks used for queries and cameras.
void ExpectLayer(const Transform& t, int layer) {
    EXPECT_EQ(t.gameObject().layer(), layer) << t.gameObject().name();
    for (const Transform* child : t.children()) {
        ExpectLayer(*child, layer);
    }
}

// Loads the real assets for every test. Both ends reset the game and drop cached models, so a test
// that points the resources at another folder leaves nothing behind for the next.
class PetTemplatesTest : public ::testing::Test {
protected:
    void SetUp() override {
        game::GameReset::All();
        engine::ModelBuilder::ClearCache();
        engine::Resources::SetRoot(PETPEN_ASSETS_DIR);
        PetTemplates::RegisterAll();
    }
    void TearDown() override {
        game::GameReset::All();
        engine::ModelBuilder::ClearCache();
    }

    // Gives null for a path without a template, which is why callers assert on the result before
    // using it.
    static GameObject* Spawn(const std::string& path) {
        const engine::Prefab* prefab = engine::Prefab::Find(path);
        return prefab != nullptr ? prefab->Instantiate() : nullptr;
    }
    // Looks a part up by its path below the model object. A missing part is reported as a failure,
    // but the pet's own transform is returned so that the caller still has a valid reference to go
    // on with.
    static Transform& Part(GameObject& pet, const std::string& path) {
        Transform* t = pet.transform().Find(std::string(PetTemplates::kModelName) + "/" + path);
        EXPECT_NE(t, nullptr) << path;
        return t != nullptr ? *t : pet.transform();
    }
    // Only the models in the animalObjects list. The goldfish has an entry of its own in the list
    // object and is tested by itself.
    static std::vector<std::string> PenPaths() {
        std::vector<std::string> paths;
        for (const AnimalObject& entry : AnimalListObject::Instance().animalObjects) {
            paths.push_back(entry.model);
        }
        return paths;
    }
};

TEST_F(PetTemplatesTest, EveryPathOfThePetListHasATemplateAndRegisteringAgainKeepsThem) {
    const AnimalListObject& list = AnimalListObject::Instance();
    ASSERT_GE(list.KindCount(), 30);
    // The first pass sees the templates from the set-up, the second those left after registering
    // once more, so a second registration must not lose any path.
    for (int pass = 0; pass < 2; ++pass) {
        for (const AnimalObject& entry : list.animalObjects) {
            EXPECT_NE(engine::Prefab::Find(entry.model), nullptr) << entry.model;
            EXPECT_NE(engine::Prefab::Find(entry.modelOnUI), nullptr) << entry.modelOnUI;
        }
        EXPECT_NE(engine::Prefab::Find(list.goldfish.model), nullptr);
        PetTemplates::RegisterAll();
    }
}

// Every pen pet: tag, layer, a collider the pen's queries find, both materials, every state.
TEST_F(PetTemplatesTest, EveryPenPetIsAnAnimalThatThePenCanPickMergeAndAnimate) {
    const int animalLayer = engine::Layers::NameToLayer("Animal");
    const auto mask = engine::LayerMask::Of(animalLayer);
    float x = 0.0f;
    for (const std::string& path : PenPaths()) {
        SCOPED_TRACE(path);
        GameObject* pet = Spawn(path);
        ASSERT_NE(pet, nullptr);
        x += 20.0f; // apart, so each query meets only this pet
        pet->transform().SetPosition({x, 0.0f, 0.0f});
        EXPECT_EQ(pet->tag(), "Animal");
        ExpectLayer(pet->transform(), animalLayer);

        auto* pen = pet->GetComponent<AnimalComponent>();
        ASSERT_NE(pen, nullptr);
        // The renderer and its count are asserted before the materials are read, so a badly made
        // pet stops the test here and not in a later access.
        ASSERT_TRUE(pen->renderer);
        ASSERT_EQ(pen->renderer->sharedMaterials().size(), 2u);
        EXPECT_EQ(pen->textureMaterial->shader, ShaderKind::Toon);
        EXPECT_EQ(pen->shadowMaterial->shader, ShaderKind::PlanarShadow);
        ASSERT_TRUE(pen->animator);
        for (const std::string& state : AllStates()) {
            EXPECT_TRUE(pen->animator->HasState(state, 0)) << state;
        }

        // A touch ray from above lands on the pet near the top of its model, and the drop test's
        // sweep from high above finds it.
        ASSERT_TRUE(pen->collider);
        // Starts at height 50 and runs 100 down, so it passes the ground at y = 0 and misses only
        // if the collider is not under it.
        const auto hit = engine::Physics::Raycast({{x, 50.0f, 0.0f}, Vector3::Down()}, 100.0f, mask);
        ASSERT_TRUE(hit.has_value());
        EXPECT_EQ(hit->gameObject, pet);
        // The hit must lie between 0.3 and 2.6 times the pet scale, the lower bound being 0.5 *
        // 0.6. A collider lying flat on the ground or towering over the model falls outside.
        EXPECT_GT(hit->point.y, 0.5f * PetTemplates::kPetScale * 0.6f);
        EXPECT_LT(hit->point.y, 2.6f * PetTemplates::kPetScale);
        // The drop test sweeps from 10 above the dropped pet; a twin standing beside it must be found.
        const auto swept = engine::Physics::SphereCastAll({x + PetTemplates::kPetScale, 10.0f, 0.0f}, 3.0f,
                                                          Vector3::Down(), 20.0f, mask);
        ASSERT_EQ(swept.size(), 1u);
        EXPECT_EQ(swept.front().gameObject, pet);

        // Every part wears its own colour and the pen's shadow.
        std::vector<MeshRenderer*> parts;
        Parts(pet->transform(), parts);
        // Fewer than eight parts would mean that the model file was not read properly or that the
        // part tree was cut short.
        ASSERT_GE(parts.size(), 8u);
        EXPECT_TRUE(std::any_of(parts.begin(), parts.end(), [](MeshRenderer* r) {
            return r->sharedMaterials().size() == 2 &&
                   r->sharedMaterials()[1]->shader == ShaderKind::PlanarShadow;
        }));
    }
}

// Pets are made to one scale: about as wide as the merge sweep's radius, so twins side by side merge.
TEST_F(PetTemplatesTest, PetsFitTheMergeSweepAndStandOnTheGround) {
    // Measures the drawn shape and not the collider, vertex by vertex.
    for (const std::string& path : PenPaths()) {
        SCOPED_TRACE(path);
        GameObject* pet = Spawn(path);
        ASSERT_NE(pet, nullptr);
        // The bounds start inside out, so the first vertex replaces all three.
        float minX = 1e9f, maxX = -1e9f, minY = 1e9f;
        std::vector<MeshRenderer*> parts;
        Parts(pet->transform(), parts);
        for (MeshRenderer* r : parts) {
            // Mesh positions are in the part's own units. The matrix adds the part's place, its
            // parents and the pet scale, without which the sizes would mean nothing in the pen.
            const auto m = r->transform().localToWorldMatrix();
            for (const Vector3& p : r->mesh->positions) {
                const Vector3 w = m.MultiplyPoint3x4(p);
                minX = std::min(minX, w.x);
                maxX = std::max(maxX, w.x);
                minY = std::min(minY, w.y);
            }
        }
        EXPECT_GT(maxX - minX, 1.5f);
        EXPECT_LT(maxX - minX, 6.0f);
        // The lowest vertex may be a little above or below zero, so a foot can sink slightly but a
        // floating or buried pet fails.
        EXPECT_NEAR(minY, 0.0f, 0.35f);
    }
}

TEST_F(PetTemplatesTest, InterfaceLooksHaveNoShadowAndAStillPose) {
    // A modelOnUI of its own is built without a shadow at all.
    engine::Prefab ui = PetTemplates::Make("Models/Cat", PetTemplates::Kind::Interface);
    // Instantiated straight from the prefab that Make returned, so the test gets the Interface
    // kind and not the pen template registered for the same model.
    GameObject* still = ui.Instantiate();
    ASSERT_NE(still, nullptr);
    auto* pet = still->GetComponent<AnimalComponent>();
    ASSERT_NE(pet, nullptr);
    // One material and not two: the list itself is shorter, with no empty slot where the pen's
    // shadow would be.
    ASSERT_EQ(pet->renderer->sharedMaterials().size(), 1u);
    EXPECT_EQ(pet->renderer->sharedMaterials()[0]->shader, ShaderKind::Toon);
    std::vector<MeshRenderer*> parts;
    Parts(still->transform(), parts);
    for (MeshRenderer* r : parts) {
        EXPECT_FALSE(HasShader(*r, ShaderKind::PlanarShadow)) << r->gameObject().name();
    }

    // A pen model shown in the interface loses its shadow on every part through SetUIMode.
    GameObject* shown = Spawn("Models/Cat");
    ASSERT_NE(shown, nullptr);
    auto* penPet = shown->GetComponent<AnimalComponent>();
    // SetUIMode is called on the component, and the parts are looked at only after a world step,
    // which gives the new look time to reach them from the root.
    penPet->SetUIMode();
    engine::World::Get().Step(kFrame);
    // The list still holds the first pet's parts, and Parts only appends, so it has to be emptied
    // before it is used again.
    parts.clear();
    Parts(shown->transform(), parts);
    for (MeshRenderer* r : parts) {
        EXPECT_FALSE(HasShader(*r, ShaderKind::PlanarShadow)) << r->gameObject().name();
        ASSERT_EQ(r->sharedMaterials().size(), 1u);
    }
    // With the animator off nothing moves the parts any more, which is what keeps a pen model
    // still in the interface.
    EXPECT_FALSE(penPet->animator->enabled());
}

TEST_F(PetTemplatesTest, AGreyLookOnTheRootGreysEveryPartAndTheTextureBringsTheColoursBack) {
    GameObject* pet = Spawn("Models/Dog");
    ASSERT_NE(pet, nullptr);
    auto* component = pet->GetComponent<AnimalComponent>();
    std::vector<MeshRenderer*> parts;
    Parts(pet->transform(), parts);
    // Holds shared pointers to the parts' first materials. They keep the originals alive while the
    // grey look is on and let the end of the test ask for the very same objects.
    std::vector<std::shared_ptr<Material>> own;
    for (MeshRenderer* r : parts) {
        own.push_back(r->sharedMaterials().front());
    }
    // Setting a single material replaces the root's pair, so the shadow goes too and each part is
    // left with one material.
    component->renderer->SetSharedMaterial(std::make_shared<Material>(ShaderKind::Grey));
    engine::World::Get().Step(kFrame);
    for (std::size_t i = 0; i < parts.size(); ++i) {
        ASSERT_EQ(parts[i]->sharedMaterials().size(), 1u);
        EXPECT_EQ(parts[i]->sharedMaterials()[0]->shader, ShaderKind::Grey);
        EXPECT_EQ(parts[i]->sharedMaterials()[0]->color.r, own[i]->color.r); // shades still tell parts apart
    }
    // The pet's own texture material in first place is the sign to undress the look: the parts
    // must return to their stored materials, not to new ones of equal colour.
    component->renderer->SetSharedMaterials({component->textureMaterial, component->shadowMaterial});
    engine::World::Get().Step(kFrame);
    for (std::size_t i = 0; i < parts.size(); ++i) {
        EXPECT_EQ(parts[i]->sharedMaterials()[0], own[i]);
    }
}

TEST_F(PetTemplatesTest, TheGoldfishTemplateLaysFromItsSideAndWearsItsLayingLook) {
    GameObject* fish = Spawn(AnimalListObject::Instance().goldfish.model);
    ASSERT_NE(fish, nullptr);
    EXPECT_EQ(fish->GetComponent<AnimalComponent>(), nullptr); // the pen's factory adds it
    Transform* point = fish->transform().Find(GoldfishComponent::kSpawnPointName);
    ASSERT_NE(point, nullptr);
    // The point must be more than 1.5 units from the fish's centre, so that something laid there
    // does not start inside the body.
    EXPECT_GT(Vector3::Distance(point->position(), fish->transform().position()), 1.5f);

    // The cast goes down to the goldfish type from what AttachTo returns. A null pointer stays
    // null through static_cast, so the assert below still catches it.
    auto* goldfish = static_cast<GoldfishComponent*>(GoldfishComponent::AttachTo(*fish));
    ASSERT_NE(goldfish, nullptr);
    EXPECT_EQ(goldfish->spawnPoint.Get(), &point->gameObject());
    ASSERT_EQ(goldfish->specialMaterials.size(), 2u);
    std::vector<MeshRenderer*> parts;
    Parts(fish->transform(), parts);
    Transform& torso = Part(*fish, "Body/Torso");
    auto* torsoRenderer = torso.gameObject().GetComponent<MeshRenderer>();
    // A copy of the list and not a reference, since the renderer's own list is about to change.
    const auto normal = torsoRenderer->sharedMaterials();

    // The look is set on the root's renderer and read back from the torso. A new first material
    // with a different blue proves a visible change, and the shadow must stay in second place.
    goldfish->renderer->SetSharedMaterials(goldfish->specialMaterials);
    engine::World::Get().Step(kFrame);
    ASSERT_EQ(torsoRenderer->sharedMaterials().size(), 2u);
    EXPECT_NE(torsoRenderer->sharedMaterials()[0], normal[0]);
    EXPECT_NE(torsoRenderer->sharedMaterials()[0]->color.b, normal[0]->color.b);
    EXPECT_EQ(torsoRenderer->sharedMaterials()[1]->shader, ShaderKind::PlanarShadow);

    goldfish->renderer->SetSharedMaterials(goldfish->defaultMaterials);
    engine::World::Get().Step(kFrame);
    // Compares shared pointers, so it passes only if the torso has its original material objects
    // back in the same order.
    EXPECT_EQ(torsoRenderer->sharedMaterials(), normal);
}

// The one-shot states move their parts and come back to rest; states leave no part behind.
struct Motion {
    const char* model;
    const char* state;
    const char* part;
    float minimumChange; // largest pose distance seen while playing
};

TEST_F(PetTemplatesTest, OneShotStatesMoveTheirPartsAndReturnToRest) {
    const Motion motions[] = {
        {"Models/Cat", AnimalComponent::kSpin, "Body", 1.0f},
        {"Models/Cat", AnimalComponent::kJump, "Body", 0.3f},
        {"Models/Frog", AnimalComponent::kSpin, "Body", 1.0f},
        {"Models/Frog", AnimalComponent::kJump, "Body", 0.3f},
        {"Models/Chick", AnimalComponent::kJump, "Body/WingL", 0.3f},
        {"Models/Goldfish", AnimalComponent::kJump, "Body", 0.3f},
        {"Models/Cat", AnimalComponent::kIdleB, "Body/Head", 0.2f},
        {"Models/Rabbit", AnimalComponent::kIdleC, "Body/Head/EarL", 0.2f},
        {"Models/Dog", AnimalComponent::kBounce, "Body", 0.2f},
        {"Models/Cat", AnimalComponent::kClicked, "Body", 0.1f},
    };
    for (const Motion& m : motions) {
        SCOPED_TRACE(std::string(m.model) + " " + m.state);
        // Empties the world so each round has one pet at the start of its life. Templates are not
        // part of the world, and Spawn still finds them afterwards.
        engine::World::Reset();
        GameObject* pet = Spawn(m.model);
        ASSERT_NE(pet, nullptr);
        auto* animator = pet->GetComponent<engine::Animator>();
        Transform& part = Part(*pet, m.part);
        // Taken before the first Play, while no state has touched the part. All later distances
        // are measured from it.
        const Pose rest = PoseOf(part);
        // Something else first, so the state has to put the part back from another pose.
        animator->Play(AnimalComponent::kWalk, 0, 0.0f);
        // The zero-length evaluation applies the walk's start; the next one takes it to 0.13
        // seconds, so the legs are off their rest when the tested state begins.
        animator->Evaluate(0.0f);
        animator->Evaluate(0.13f);
        animator->Play(m.state, 0, 0.0f);
        // Puts the new state in force before its length is read on the next line; the length of
        // the walk would give the wrong number of frames.
        animator->Evaluate(0.0f);
        const float length = animator->GetCurrentAnimatorStateInfo(0).length;
        ASSERT_GT(length, 0.0f);
        float most = 0.0f;
        // Runs one frame beyond the length so the last pose is the one after the state has ended.
        // A state of 0.5 seconds gets about 31 evaluations, 0.517 seconds in all.
        for (float t = 0.0f; t < length + kFrame; t += kFrame) {
            animator->Evaluate(kFrame);
            most = std::max(most, Distance(PoseOf(part), rest));
        }
        // The peak shows that the state moved the part at some moment, and the last pose that it
        // came back. Either check alone would pass a state that never moves or one that never
        // ends.
        EXPECT_GT(most, m.minimumChange);
        EXPECT_LT(Distance(PoseOf(part), rest), 1e-3f);
        // No leg is left mid-stride by the walk.
        for (const char* leg : {"Body/LegFL", "Body/LegBR"}) {
            // Find is used and not Part, because a model without legs of these names is skipped
            // here, where Part would report a failure.
            if (Transform* l = pet->transform().Find(std::string(PetTemplates::kModelName) + "/" + leg)) {
                // A leg at rest is taken to be unturned, so its up axis must equal the world's.
                EXPECT_LT(Vector3::Distance(l->localRotation() * Vector3::Up(), Vector3::Up()), 1e-3f) << leg;
            }
        }
    }
}

TEST_F(PetTemplatesTest, ALoopingWalkSwingsTheLegsInPairs) {
    GameObject* pet = Spawn("Models/Dog");
    ASSERT_NE(pet, nullptr);
    auto* animator = pet->GetComponent<engine::Animator>();
    animator->Play(AnimalComponent::kWalk, 0, 0.0f);
    animator->Evaluate(0.0f);
    // A quarter of the cycle is where an even swing is furthest from the middle; at the start or
    // at half way the legs would pass through upright and show little.
    const float quarter = animator->GetCurrentAnimatorStateInfo(0).length / 4.0f;
    animator->Evaluate(quarter);
    // The z part of the leg's up axis: zero when upright, and the sine of the angle when swung
    // forward or back. The 0.2 asked for below is about 11.5 degrees, and opposite signs mean
    // opposite swings.
    auto pitch = [&](const char* leg) { return (Part(*pet, leg).localRotation() * Vector3::Up()).z; };
    EXPECT_GT(std::abs(pitch("Body/LegFL")), 0.2f);
    // Legs on one diagonal move together, and the two front legs are mirror images of each other
    // in time.
    EXPECT_NEAR(pitch("Body/LegFL"), pitch("Body/LegBR"), 1e-4f);
    EXPECT_NEAR(pitch("Body/LegFL"), -pitch("Body/LegFR"), 1e-4f);
    EXPECT_TRUE(animator->GetCurrentAnimatorStateInfo(0).loop);
}

TEST_F(PetTemplatesTest, ARollTurnsThePetOverAboutItsMiddle) {
    GameObject* pet = Spawn("Models/Cat");
    ASSERT_NE(pet, nullptr);
    auto* animator = pet->GetComponent<engine::Animator>();
    auto* capsule = pet->GetComponent<engine::CapsuleCollider>();
    ASSERT_NE(capsule, nullptr);
    Transform& body = Part(*pet, "Body");
    // The middle of the model in the body's own units (the model object carries the pet scale).
    const Vector3 middleLocal{0.0f, capsule->center.y / PetTemplates::kPetScale, 0.0f};
    // Its world position before the roll, against which each frame is compared.
    const Vector3 middle = body.TransformPoint(middleLocal);
    animator->Play(AnimalComponent::kRoll, 0, 0.0f);
    animator->Evaluate(0.0f);
    const float length = animator->GetCurrentAnimatorStateInfo(0).length;
    float lowestUp = 1.0f;
    for (float t = 0.0f; t < length; t += kFrame) {
        animator->Evaluate(kFrame);
        // The y of the turned up axis is 1 upright and -1 upside down. The roll is sampled once a
        // frame and may step over the exact half turn, so -0.95 is enough, within about 18 degrees
        // of it.
        lowestUp = std::min(lowestUp, (body.rotation() * Vector3::Up()).y);
        // Turning about the feet would swing the middle down below the ground and far past 0.35.
        // The small allowance leaves room for a hop or a wobble on the way round.
        EXPECT_LT(Vector3::Distance(body.TransformPoint(middleLocal), middle), 0.35f) << t;
    }
    EXPECT_LT(lowestUp, -0.95f); // upside down halfway
    EXPECT_TRUE(animator->GetCurrentAnimatorStateInfo(0).loop);
}

TEST_F(PetTemplatesTest, AModelWithoutEarsTailLegsOrEyesStillHoldsEveryState) {
    testutil::TempDir dir;
    std::filesystem::create_directories(dir.File("Models"));
    // The stream is a temporary, closed at the end of this statement, so the text is on disk
    // before the model is read. The model has a body, a torso and a head and no other part.
    std::ofstream(dir.File("Models/Blob.txt")) << "model Blob\n"
                                                  "part Body empty\n"
                                                  "part Torso sphere parent Body pos 0 0.5 0\n"
                                                  "part Head sphere parent Body pos 0 1 0.2 scale 0.6\n";
    // The root moves to the temporary folder first and the cache is emptied after that, so models
    // are read from the new place. SetUp puts the real root back for the next test.
    engine::Resources::SetRoot(dir.Path());
    engine::ModelBuilder::ClearCache();
    // The second path has no file at all: even then a pet with a moving Body and a collider must
    // come out.
    for (const std::string& path : {std::string("Models/Blob"), std::string("Models/Missing")}) {
        SCOPED_TRACE(path);
        engine::Prefab prefab = PetTemplates::Make(path, PetTemplates::Kind::Pet);
        GameObject* pet = prefab.Instantiate();
        ASSERT_NE(pet, nullptr);
        auto* animator = pet->GetComponent<engine::Animator>();
        Transform& body = Part(*pet, "Body");
        // Taken once before any state plays, so every state is measured from the same rest and not
        // from where the last one stopped.
        const Pose rest = PoseOf(body);
        for (const std::string& state : AllStates()) {
            ASSERT_TRUE(animator->HasState(state, 0)) << state;
            animator->Play(state, 0, 0.0f);
            animator->Evaluate(0.0f);
            float most = 0.0f;
            // 20 frames are a third of a second, enough to see a start of movement without playing
            // each state to its end.
            for (int i = 0; i < 20; ++i) {
                animator->Evaluate(kFrame);
                most = std::max(most, Distance(PoseOf(body), rest));
            }
            EXPECT_GT(most, 0.005f) << state; // every state moves the body a little at least
        }
        EXPECT_NE(pet->GetComponent<engine::Collider>(), nullptr);
    }
}

} // namespace
} // namespace game
