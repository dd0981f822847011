#pragma once
// A pen to touch: the registry of PenTest, an orthographic pen camera looking straight down on
// the origin, a ground box on the "Background" layer and tag whose top is y = 0, and the touch
// system. Pointer points are found through the camera, so the tests press where pets stand.
#include "engine/core/GameObject.h"
#include "engine/core/Quaternion.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Layers.h"
#include "engine/render/Camera.h"
#include "game/world/TumbleTouchSystem.h"
#include "tests/game/world/PenTestSupport.h"

namespace game::testing {

class TouchPenTest : public PenTest {
protected:
    // Half the ground's width in x; the screen shows about ±11 units, so the edges are off ground.
    static constexpr float kGroundHalfWidth = 8.0f;

    void SetUp() override {
        PenTest::SetUp();
        MakePen();
        PlugScreens();
        camera = MakeCamera("PenCamera", {0.0f, 50.0f, 0.0f});
        ground = engine::GameObject::Create("Ground");
        ground->SetTag("Background");
        ground->SetLayer(engine::Layers::NameToLayer("Background"));
        auto* box = ground->AddComponent<engine::BoxCollider>();
        box->center = {0.0f, -0.5f, 0.0f};
        box->size = {2.0f * kGroundHalfWidth, 1.0f, 80.0f};
        {
            engine::World::BuildScope scope;
            touch = engine::GameObject::Create("TouchSystem")->AddComponent<TumbleTouchSystem>();
            touch->cam = camera;
        }
    }

    static engine::Camera* MakeCamera(const std::string& name, engine::Vector3 position) {
        engine::GameObject* o = engine::GameObject::Create(name);
        o->transform().SetPosition(position);
        o->transform().SetRotation(engine::Quaternion::Euler(90.0f, 0.0f, 0.0f)); // looking down
        auto* c = o->AddComponent<engine::Camera>();
        c->orthographic = true;
        c->orthographicSize = 20.0f;
        return c;
    }

    // The screen pixel over a point of the ground.
    engine::Vector2 ScreenAt(engine::Vector3 world) const {
        const engine::Vector3 s = camera->WorldToScreenPoint(world);
        return {s.x, s.y};
    }

    static void Press(engine::Vector2 p) {
        engine::Input::QueuePointerDown(0, p);
        Step();
    }
    static void MoveTo(engine::Vector2 p) {
        engine::Input::QueuePointerMove(0, p);
        Step();
    }
    static void Release(engine::Vector2 p) {
        engine::Input::QueuePointerUp(0, p);
        Step();
    }
    void Tap(engine::Vector3 world) {
        Press(ScreenAt(world));
        Release(ScreenAt(world));
    }
    // Press at `from`, move in `steps` frames to `to` (in world units on the ground), release there.
    void Drag(engine::Vector3 from, engine::Vector3 to, int steps = 4) {
        Press(ScreenAt(from));
        for (int i = 1; i <= steps; ++i) {
            const float f = static_cast<float>(i) / static_cast<float>(steps);
            MoveTo(ScreenAt(from + (to - from) * f));
        }
        Release(ScreenAt(to));
    }

    engine::Camera* camera = nullptr;
    engine::GameObject* ground = nullptr;
    TumbleTouchSystem* touch = nullptr;
};

} // namespace game::testing
