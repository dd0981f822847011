// Cost of one engine frame against the floor of a bare loop of virtual calls over the same objects.
#include <benchmark/benchmark.h>

#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/World.h"

namespace {

class Counter : public engine::Component {
public:
    void Update() override { ++ticks; }
    int ticks = 0;
};

void BM_EngineFrame(benchmark::State& state) {
    engine::World::Reset();
    for (int i = 0; i < state.range(0); ++i) {
        engine::GameObject::Create("Pet")->AddComponent<Counter>();
    }
    engine::World::Get().Step(1.0f / 60.0f); // runs every Start once
    for (auto _ : state) {
        engine::World::Get().Step(1.0f / 60.0f);
    }
    engine::World::Reset();
}
BENCHMARK(BM_EngineFrame)->Arg(1000)->Arg(10000);

// The floor: the same components, updated by a bare loop of virtual calls.
void BM_PlainVirtualLoop(benchmark::State& state) {
    engine::World::Reset();
    std::vector<engine::Component*> components;
    for (int i = 0; i < state.range(0); ++i) {
        components.push_back(engine::GameObject::Create("Pet")->AddComponent<Counter>());
    }
    for (auto _ : state) {
        for (engine::Component* c : components) {
            c->Update();
        }
        benchmark::ClobberMemory();
    }
    engine::World::Reset();
}
BENCHMARK(BM_PlainVirtualLoop)->Arg(1000)->Arg(10000);

} // namespace
