// Cost of the pen itself: one frame of N wandering pets (routines, tweens, animators) and one
// drop test in a full pen. Goals: BM_PenFrame/1000 under 1 ms, BM_CheckMerge/1000 under 50 µs.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <memory>
#include <string>

#include "engine/anim/AnimationClip.h"
#include "engine/anim/Animator.h"
#include "engine/core/GameObject.h"
#include "engine/core/Prefab.h"
#include "engine/core/Random.h"
#include "engine/core/World.h"
#include "engine/physics/Layers.h"
#include "engine/physics/SphereCollider.h"
#include "engine/prefs/MemoryPrefsStore.h"
#include "engine/prefs/Prefs.h"
#include "engine/render/MeshRenderer.h"
#include "engine/resources/Resources.h"
#include "game/core/GameLayers.h"
#include "game/data/AnimalListObject.h"
#include "game/profile/UserManager.h"
#include "game/world/AnimalComponent.h"
#include "game/world/CameraSizeController.h"
#include "game/world/TumbleAnimalSystem.h"

namespace {

using namespace game;

// A pet with the parts the pen touches every frame: collider, animator with every state, renderer.
void BuildPet(engine::GameObject& root) {
    root.SetTag("Animal");
    auto* sphere = root.AddComponent<engine::SphereCollider>();
    sphere->radius = 0.5f;
    sphere->center = {0.0f, 0.5f, 0.0f};
    auto* animator = root.AddComponent<engine::Animator>();
    for (const char* state :
         {AnimalComponent::kBounce, AnimalComponent::kIdleA, AnimalComponent::kWalk, AnimalComponent::kIdleB,
          AnimalComponent::kIdleC, AnimalComponent::kClicked, AnimalComponent::kSwimFly,
          AnimalComponent::kRun, AnimalComponent::kSpin, AnimalComponent::kRoll, AnimalComponent::kJump}) {
        animator->AddState(state, engine::AnimationClip::Bob(state, 0.1f, 0.8f));
    }
    auto* renderer = root.AddComponent<engine::MeshRenderer>();
    root.AddComponent<AnimalComponent>()->renderer = renderer;
}

// A fresh world with the packaged configuration, plain pet templates for every kind and a pen.
TumbleAnimalSystem* MakePen() {
    engine::World::Reset();
    engine::Prefs::SetStore(std::make_unique<engine::MemoryPrefsStore>());
    engine::Resources::SetRoot(
        (std::filesystem::path(__FILE__).parent_path().parent_path() / "assets").string());
    engine::Random::InitState(7);
    CameraSizeController::CameraSize = 20.0f;
    const AnimalListObject& list = AnimalListObject::Instance();
    for (int k = 1; k <= list.KindCount(); ++k) {
        engine::Prefab::Register(list.Kind(k)->model, engine::Prefab("Pet", BuildPet));
    }
    UserManager::Create()->SetMaxPetID(list.KindCount());
    engine::GameObject* parent = engine::GameObject::Create("AnimalParent");
    parent->SetLayer(game::GameLayers::kAnimal);
    TumbleAnimalSystem* pen = engine::GameObject::Create("Pen")->AddComponent<TumbleAnimalSystem>();
    pen->animalParent = parent;
    pen->SetRandomSpawnPositions(true);
    return pen;
}

void Finish() {
    engine::World::Reset();
    CameraSizeController::CameraSize = 0.0f;
    engine::Prefs::SetStore(nullptr);
}

void BM_PenFrame(benchmark::State& state) {
    TumbleAnimalSystem* pen = MakePen();
    const int kinds = AnimalListObject::Instance().KindCount() - 1;
    for (int i = 0; i < state.range(0); ++i) {
        pen->SummonAnimal(1 + i % kinds, false);
    }
    // Let the routines spread out into walks, idles and turns.
    for (int i = 0; i < 600; ++i) {
        engine::World::Get().Step(1.0f / 60.0f);
    }
    for (auto _ : state) {
        engine::World::Get().Step(1.0f / 60.0f);
    }
    Finish();
}
BENCHMARK(BM_PenFrame)->Arg(10)->Arg(100)->Arg(300)->Arg(1000)->Unit(benchmark::kMicrosecond);

void BM_CheckMerge(benchmark::State& state) {
    TumbleAnimalSystem* pen = MakePen();
    pen->State = STATE::GAME;
    const int kinds = AnimalListObject::Instance().KindCount() - 2;
    for (int i = 0; i < state.range(0); ++i) {
        pen->SummonAnimal(1 + i % kinds, false);
    }
    // A kind with no twin: every call sweeps, sorts through the hits and finds nothing.
    AnimalComponent* dropped = pen->SummonAnimal(kinds + 1, {0.5f, 0.0f, -1.0f}, false);
    dropped->PickUp();
    bool merged = false;
    for (auto _ : state) {
        merged = dropped->CheckMerge() || merged;
        benchmark::DoNotOptimize(merged);
    }
    if (merged) {
        state.SkipWithError("the drop test merged");
    }
    Finish();
}
BENCHMARK(BM_CheckMerge)->Arg(1000)->Unit(benchmark::kMicrosecond);

} // namespace
