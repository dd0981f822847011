// Cost of one engine frame with a pen-sized world: objects with per-frame work and routines.
#include <benchmark/benchmark.h>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/routine/Routine.h"

namespace {

class Wanderer : public engine::Component {
public:
    void Update() override {
        engine::Vector3 p = transform().localPosition();
        p.x += 0.001f;
        transform().SetLocalPosition(p);
    }
};

engine::Routine Idle() {
    for (;;) {
        co_await engine::WaitSeconds{0.25f};
    }
}

void BM_EngineFrame(benchmark::State& state) {
    engine::World::Reset();
    for (int i = 0; i < state.range(0); ++i) {
        auto* go = engine::GameObject::Create("Pet");
        engine::GameObject::Create("Body", &go->transform());
        go->AddComponent<Wanderer>()->StartRoutine("AIRoutine", Idle());
    }
    for (auto _ : state) {
        engine::World::Get().Step(1.0f / 60.0f);
    }
    engine::World::Reset();
}
BENCHMARK(BM_EngineFrame)->Arg(60)->Arg(200);

} // namespace
