// Cost of the pen's physics queries with many colliders: the merge sweep (SphereCastAll) and
// the touch ray (Raycast). Goal: SphereCastAll over 1000 colliders under 20 µs.
#include <benchmark/benchmark.h>

#include <random>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/SphereCollider.h"

namespace {

using namespace engine;

// Spheres, turned boxes and capsules spread over a 60 × 60 pen, a third of them on layer 9.
void FillPen(int count) {
    World::Reset();
    std::mt19937 rng(1234);
    std::uniform_real_distribution<float> across(-30.0f, 30.0f);
    std::uniform_real_distribution<float> yaw(0.0f, 360.0f);
    for (int i = 0; i < count; ++i) {
        GameObject* go = GameObject::Create("thing");
        go->transform().SetPosition({across(rng), 0.5f, across(rng)});
        go->transform().SetEulerAngles({0, yaw(rng), 0});
        go->SetLayer(i % 3 == 0 ? 9 : 0);
        switch (i % 3) {
        case 0:
            go->AddComponent<SphereCollider>()->radius = 0.6f;
            break;
        case 1:
            go->AddComponent<BoxCollider>()->size = {1.0f, 1.0f, 1.4f};
            break;
        default: {
            auto* c = go->AddComponent<CapsuleCollider>();
            c->radius = 0.4f;
            c->height = 1.6f;
            c->direction = CapsuleCollider::Direction::Z;
            break;
        }
        }
    }
}

void BM_SphereCastAll(benchmark::State& state) {
    FillPen(static_cast<int>(state.range(0)));
    std::vector<RaycastHit> hits;
    std::size_t found = 0;
    for (auto _ : state) {
        // The merge query: radius 3, straight down from 10 above the pet, over 20 units.
        Physics::SphereCastAll({1.0f, 10.5f, -2.0f}, 3.0f, {0, -1, 0}, 20.0f, Physics::AllLayers, hits);
        found += hits.size();
        benchmark::DoNotOptimize(hits.data());
    }
    state.counters["hits"] = static_cast<double>(found) / static_cast<double>(state.iterations());
    World::Reset();
}
BENCHMARK(BM_SphereCastAll)->Arg(100)->Arg(1000)->Unit(benchmark::kMicrosecond);

void BM_Raycast(benchmark::State& state) {
    FillPen(static_cast<int>(state.range(0)));
    const Ray ray({0, 30, -40}, {0.1f, -0.6f, 0.8f});
    for (auto _ : state) {
        auto hit = Physics::Raycast(ray);
        benchmark::DoNotOptimize(hit);
    }
    World::Reset();
}
BENCHMARK(BM_Raycast)->Arg(1000)->Unit(benchmark::kMicrosecond);

} // namespace
