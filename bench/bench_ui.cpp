// Interface hit testing and draw-list collection over a main-screen-sized tree, and telling
// the pen's pets from the interface models.
#include <benchmark/benchmark.h>

#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/input/Screen.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ModelBuilder.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/GraphicRaycaster.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UIDrawList.h"

namespace {

// `panels` panels of 10 buttons each on one canvas.
void BuildScreen(int panels) {
    // The world is emptied first, so objects left by an earlier benchmark in the same process
    // cannot add to the measured tree.
    engine::World::Reset();
    engine::Screen::Set(1080, 2340, 400);
    engine::GameObject* root = engine::GameObject::Create("Canvas");
    root->AddComponent<engine::RectTransform>();
    root->AddComponent<engine::Canvas>();
    root->AddComponent<engine::CanvasScaler>();
    root->AddComponent<engine::GraphicRaycaster>();
    // Each panel adds 11 objects, itself and its 10 buttons, so 5 panels make 56 objects with the
    // root and 50 panels make 551.
    for (int p = 0; p < panels; ++p) {
        engine::GameObject* panel =
            engine::GameObject::Create("Panel" + std::to_string(p), &root->transform());
        auto* prt = panel->AddComponent<engine::RectTransform>();
        prt->SetSizeDelta({700, 1200});
        panel->AddComponent<engine::Image>();
        for (int b = 0; b < 10; ++b) {
            engine::GameObject* button = engine::GameObject::Create("Button", &panel->transform());
            auto* rt = button->AddComponent<engine::RectTransform>();
            // Buttons sit 100 units apart, from -500 for b = 0 to 400 for b = 9, so those of one
            // panel differ in position.
            rt->SetAnchoredPosition({0, static_cast<float>(b * 100 - 500)});
            button->AddComponent<engine::Image>();
            button->AddComponent<engine::Button>();
        }
    }
}

// The tree is built before the timed loop and torn down after it, so only the raycast is timed.
// The point (540, 1170) is the centre of the 1080 by 2340 screen set in BuildScreen.
void BM_RaycastAll(benchmark::State& state) {
    BuildScreen(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        benchmark::DoNotOptimize(engine::EventSystem::Get().RaycastAll({540, 1170}));
    }
    engine::World::Reset();
}
BENCHMARK(BM_RaycastAll)->Arg(5)->Arg(50);

// Collects the whole list anew in each iteration over an unchanged tree; DoNotOptimize keeps the
// compiler from dropping the unused result.
void BM_UIDrawList(benchmark::State& state) {
    BuildScreen(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        benchmark::DoNotOptimize(engine::UIDrawList::Collect());
    }
    engine::World::Reset();
}
BENCHMARK(BM_UIDrawList)->Arg(5)->Arg(50);

// What the 3D renderer asks of every MeshRenderer each frame, over a pen of `pets` cats.
void BM_IsInterfaceModel(benchmark::State& state) {
    engine::World::Reset();
    for (int i = 0; i < state.range(0); ++i) {
        engine::ModelBuilder::Load("Models/Cat");
    }
    // The search runs once, outside the timed loop. The raw pointers stay usable because the world
    // is not reset until the loop has ended.
    const auto renderers = engine::World::Get().FindObjectsOfType<engine::MeshRenderer>();
    for (auto _ : state) {
        int count = 0;
        for (const engine::MeshRenderer* r : renderers) {
            count += engine::UIDrawList::IsInterfaceModel(r->gameObject()) ? 1 : 0;
        }
        benchmark::DoNotOptimize(count);
    }
    // Reports how many renderers one iteration visits, as that need not equal the number of models
    // loaded.
    state.counters["renderers"] = static_cast<double>(renderers.size());
    engine::World::Reset();
}
BENCHMARK(BM_IsInterfaceModel)->Arg(100)->Arg(300);

} // namespace
