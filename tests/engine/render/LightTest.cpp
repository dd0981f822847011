#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/render/Light.h"

namespace engine {
namespace {

TEST(LightTest, ShinesAlongItsForwardAndTheFirstEnabledOneLeads) {
    World::Reset();
    EXPECT_EQ(Light::Main(), nullptr);
    // Without a light the default still comes from above, so shadows fall on the ground.
    EXPECT_LT(Light::MainDirection().y, -0.5f);
    EXPECT_NEAR(Light::MainDirection().Magnitude(), 1.0f, 1e-5f);

    GameObject* a = GameObject::Create("Sun");
    a->transform().SetEulerAngles({90, 0, 0});
    auto* sun = a->AddComponent<Light>();
    GameObject* b = GameObject::Create("Fill");
    b->transform().SetEulerAngles({30, 90, 0});
    auto* fill = b->AddComponent<Light>();
    EXPECT_EQ(Light::Main(), sun);
    const Vector3 down = Light::MainDirection();
    EXPECT_NEAR(down.x, 0, 1e-5f);
    EXPECT_NEAR(down.y, -1, 1e-5f);
    EXPECT_NEAR(down.z, 0, 1e-5f);

    sun->SetEnabled(false);
    EXPECT_EQ(Light::Main(), fill);
    // Pitched 30° down, turned to face +X.
    const Vector3 d = fill->direction();
    EXPECT_NEAR(d.x, std::cos(30.0f * 3.14159265f / 180.0f), 1e-4f);
    EXPECT_NEAR(d.y, -0.5f, 1e-4f);
    EXPECT_NEAR(d.z, 0.0f, 1e-4f);
    World::Reset();
}

} // namespace
} // namespace engine
