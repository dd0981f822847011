/*
 * Checks three small components that act on an object's look while the world steps: an effect that
 * follows a target, a shadow that sets its plane height on a material, and a capture helper that
 * holds an animation at a fixed time. Each test sets the fields first and then steps the world,
 * because the components apply them during a frame. The results are read from the transform, the
 * renderer's material or the animator.
 */
#include "game/world/EffectComponent.h"

#include "engine/anim/AnimationClip.h"
#include "engine/anim/Animator.h"
#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "game/app/GameReset.h"
#include "game/world/CaptureAnimatorController.h"
#include "game/world/PlanarShadow.h"

#include <gtest/gtest.h>

#include <memory>

namespace game {
namespace {

using engine::GameObject;
using engine::Vector3;

// Resets the game on both sides of a test, so objects made in the world by one test do not reach
// the next.
class LookTest : public ::testing::Test {
protected:
    void SetUp() override { game::GameReset::All(); }
    void TearDown() override { game::GameReset::All(); }
    static void Step(int frames = 1) {
        for (int i = 0; i < frames; ++i) {
            engine::World::Get().Step(1.0f / 60.0f);
        }
    }
};

TEST_F(LookTest, EffectWithoutLifetimeStaysAndFollowsFromTheNextLateUpdate) {
    GameObject* pet = GameObject::Create("Pet");
    pet->transform().SetPosition({1, 0, 1});
    engine::Ref<GameObject> effectObject = GameObject::Create("Effect");
    auto* effect = effectObject->AddComponent<EffectComponent>();
    effect->SetTarget(pet, {0, 1, 0}, true);
    // Setting a target to follow moves nothing yet; the first step puts the effect at the pet's
    // position plus the offset, (1, 0, 1) + (0, 1, 0) = (1, 1, 1).
    EXPECT_EQ(effect->transform().position(), Vector3::Zero());
    Step();
    EXPECT_EQ(effect->transform().position(), (Vector3{1, 1, 1}));
    pet->transform().SetPosition({-3, 0, 2});
    // Ten seconds without a lifetime set: the effect must still exist and have followed the pet to
    // its new place.
    Step(600);
    EXPECT_TRUE(effectObject);
    EXPECT_EQ(effect->transform().position(), (Vector3{-3, 1, 2}));
}

TEST_F(LookTest, EffectPlacedOnceOnAMissingTargetStaysPut) {
    auto* effect = GameObject::Create("Effect")->AddComponent<EffectComponent>();
    effect->transform().SetPosition({4, 0, 4});
    // With no target the offset must not be applied to the effect's own position either, or it
    // would end at (4, 1, 4).
    effect->SetTarget(nullptr, {0, 1, 0}, false);
    Step();
    EXPECT_EQ(effect->transform().position(), (Vector3{4, 0, 4}));
}

TEST_F(LookTest, PlanarShadowSetsTheHeightOnItsOwnMaterialOnly) {
    auto shared = std::make_shared<engine::Material>(engine::ShaderKind::PlanarShadow);
    GameObject* a = GameObject::Create("A");
    GameObject* b = GameObject::Create("B");
    for (GameObject* go : {a, b}) {
        // Both objects start on the same material, so a height written straight to it would show
        // on B as well.
        go->AddComponent<engine::MeshRenderer>()->SetSharedMaterial(shared);
    }
    a->AddComponent<PlanarShadow>()->planeHeight = 0.25f;
    Step();
    auto* renderer = a->GetComponent<engine::MeshRenderer>();
    // The height goes to a copy that belongs to A's renderer: 0.25 there, still 0 on the shared
    // one, which B goes on using.
    EXPECT_TRUE(renderer->HasInstancedMaterials());
    EXPECT_FLOAT_EQ(renderer->sharedMaterial()->planeHeight(), 0.25f);
    EXPECT_FLOAT_EQ(shared->planeHeight(), 0.0f);
    EXPECT_EQ(b->GetComponent<engine::MeshRenderer>()->sharedMaterial(), shared.get());
    // Without a renderer there is nothing to set.
    GameObject::Create("Bare")->AddComponent<PlanarShadow>();
    Step();
}

TEST_F(LookTest, CaptureHoldsTheModelInOneFrame) {
    GameObject* go = GameObject::Create("Model");
    auto* animator = go->AddComponent<engine::Animator>();
    animator->AddState("Walk", engine::AnimationClip::Bob("Walk", 1.0f, 2.0f));
    animator->AddState("Idle A", engine::AnimationClip::Bob("Idle A", 0.5f, 1.0f));
    auto* capture = go->AddComponent<CaptureAnimatorController>();
    capture->animator = animator;
    capture->stateName = "Walk";
    capture->time = 0.25f;
    capture->isPlaying = true;
    // Half a second of frames in which a freely running clip would move on; the time must still
    // read 0.25 at the end.
    Step(30);
    const engine::AnimatorStateInfo info = animator->GetCurrentAnimatorStateInfo(0);
    EXPECT_EQ(info.name, "Walk");
    EXPECT_NEAR(info.normalizedTime, 0.25f, 1e-4f);
    EXPECT_NEAR(go->transform().localPosition().y, 0.5f, 1e-3f); // a quarter period: halfway up
    capture->isPlaying = false;
    // Played after the hold is released. If the helper still acted, it would force "Walk" back
    // within the 10 frames.
    animator->Play("Idle A", 0, 0.0f);
    Step(10);
    EXPECT_EQ(animator->GetCurrentAnimatorStateInfo(0).name, "Idle A");
}

} // namespace
} // namespace game
