/*
 * Gives the physics tests ready-made colliders and a clean engine state around each test. A
 * builder creates a GameObject, sets its transform, adds one collider and fills in its shape, then
 * hands back the collider, through which a test can still reach its object and transform. The
 * fixture resets World and Layers on both sides of a test, so a returned pointer is meant for use
 * within that test alone.
 */
#pragma once
// Builders for physics tests: one object per collider, placed and turned as asked.
#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/Layers.h"
#include "engine/physics/SphereCollider.h"

namespace engine::testing_physics {

inline SphereCollider* MakeSphere(Vector3 position, float radius, int layer = 0) {
    GameObject* go = GameObject::Create("sphere");
    go->transform().SetPosition(position);
    go->SetLayer(layer);
    auto* c = go->AddComponent<SphereCollider>();
    c->radius = radius;
    return c;
}

// The size is in the object's own units and the scale multiplies it: size 1 with scale 4 along z
// reaches 2 either side of the centre.
inline BoxCollider* MakeBox(Vector3 position, Vector3 size, Vector3 euler = {},
                            Vector3 scale = Vector3::One()) {
    GameObject* go = GameObject::Create("box");
    go->transform().SetPosition(position);
    go->transform().SetEulerAngles(euler);
    go->transform().SetLocalScale(scale);
    auto* c = go->AddComponent<BoxCollider>();
    c->size = size;
    return c;
}

// The height counts both caps: height 3 with radius 0.5 leaves a core segment of length 2.
inline CapsuleCollider* MakeCapsule(Vector3 position, float radius, float height,
                                    CapsuleCollider::Direction direction = CapsuleCollider::Direction::Y,
                                    Vector3 scale = Vector3::One()) {
    GameObject* go = GameObject::Create("capsule");
    go->transform().SetPosition(position);
    go->transform().SetLocalScale(scale);
    auto* c = go->AddComponent<CapsuleCollider>();
    c->radius = radius;
    c->height = height;
    c->direction = direction;
    return c;
}

inline void ExpectNear(Vector3 actual, Vector3 expected, float tolerance = 1e-4f) {
    EXPECT_NEAR(actual.x, expected.x, tolerance);
    EXPECT_NEAR(actual.y, expected.y, tolerance);
    EXPECT_NEAR(actual.z, expected.z, tolerance);
}

class PhysicsTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Resetting here as well as in TearDown covers state left by a plain TEST that does not
        // use this fixture.
        World::Reset();
        Layers::Reset();
    }
    void TearDown() override {
        World::Reset();
        Layers::Reset();
    }
};

} // namespace engine::testing_physics
