/*
 * Checks ray queries against results worked out by hand, then the rules for which colliders take
 * part. The table-driven part builds one collider per case, casts one ray and compares collider,
 * object, distance, point and normal. The later tests put several colliders on one line, so that
 * order, layer mask, active state or registry content decides the answer. The fixture-based tests
 * share the global World, Layers and ColliderRegistry, which is why they start from a reset.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <ostream>
#include <string>

#include "engine/physics/ColliderRegistry.h"
#include "engine/physics/Physics.h"
#include "tests/engine/physics/PhysicsTestSupport.h"

namespace engine {
namespace {

using namespace testing_physics;
using Dir = CapsuleCollider::Direction;

// The collider comes from a function, not a pointer, because it has to be created inside the test
// body, after SetUp has reset the world. When hits is false, the distance, point and normal are
// placeholders that are not compared.
struct RayCase {
    std::string name;
    std::function<Collider*()> build;
    Ray ray;
    float maxDistance;
    bool hits;
    float distance;
    Vector3 point;
    Vector3 normal;
};

// gtest prints the case by its name instead of its bytes.
void PrintTo(const RayCase& c, std::ostream* os) {
    *os << c.name;
}

class RaycastShapes : public PhysicsTest, public ::testing::WithParamInterface<RayCase> {};

// The ASSERT on has_value stops a wrong miss before the result is dereferenced, and an expected
// miss returns early for the same reason. Each case has a single collider, so the hit must be
// exactly the one that build returned.
TEST_P(RaycastShapes, HitsWhereWorkedOutByHand) {
    const RayCase& c = GetParam();
    Collider* target = c.build();
    const auto hit = Physics::Raycast(c.ray, c.maxDistance);
    ASSERT_EQ(hit.has_value(), c.hits);
    if (!c.hits) {
        return;
    }
    EXPECT_EQ(hit->collider, target);
    EXPECT_EQ(hit->gameObject, &target->gameObject());
    EXPECT_NEAR(hit->distance, c.distance, 1e-4f);
    ExpectNear(hit->point, c.point);
    ExpectNear(hit->normal, c.normal);
}

// For a box of size 2 turned 45°, √2 is the distance from its centre to a vertical edge, and √½ is
// the size of each non-zero component of a face's unit normal.
const float kRoot2 = std::sqrt(2.0f);
const float kHalfRoot2 = std::sqrt(0.5f);

// SphereTangent passes a direction of length 2 and still expects distance 5, so distances are in
// world units, not multiples of the direction. The maximum distance is inclusive: a surface at 4
// is hit with a limit of 4 and missed with 3.99. In CapsuleCap the ray runs 0.3 above the core's
// end at y = 1, so it enters √(0.25 − 0.09) = 0.4 before z = 5, at 4.6, with normal (0, 0.3, −0.4)
// / 0.5. Case names become test names, so they must be unique and free of spaces and punctuation.
INSTANTIATE_TEST_SUITE_P(
    Shapes, RaycastShapes,
    ::testing::Values(
        RayCase{"SphereHead", [] { return MakeSphere({0, 0, 5}, 1.0f); }, Ray({0, 0, 0}, {0, 0, 1}), Physics::Infinity,
                true, 4.0f, {0, 0, 4}, {0, 0, -1}},
        RayCase{"SphereTangent", [] { return MakeSphere({0, 0, 5}, 1.0f); }, Ray({0, 1, 0}, {0, 0, 2}),
                Physics::Infinity, true, 5.0f, {0, 1, 5}, {0, 1, 0}},
        RayCase{"SphereMissJustAbove", [] { return MakeSphere({0, 0, 5}, 1.0f); }, Ray({0, 1.01f, 0}, {0, 0, 1}),
                Physics::Infinity, false, 0, {}, {}},
        // Radius scales with the largest axis: 1 × 2.
        RayCase{"SphereScaled",
                [] {
                    auto* s = MakeSphere({0, 0, 10}, 1.0f);
                    // The three axes differ, and one is negative, so that only the largest scale
                    // can give the expected radius of 2 and the entry at 10 − 2 = 8.
                    s->transform().SetLocalScale({2, 0.5f, -1});
                    return s;
                },
                Ray({0, 0, 0}, {0, 0, 1}), Physics::Infinity, true, 8.0f, {0, 0, 8}, {0, 0, -1}},
        // The centre offset (0, 0, 1) turns with the object's yaw of 90° to (1, 0, 0).
        RayCase{"SphereOffsetCentreTurns",
                [] {
                    auto* s = MakeSphere({0, 0, 5}, 0.5f);
                    // The ray runs along x = 1 to meet the turned centre at (1, 0, 5). Left
                    // unturned, the centre would be (0, 0, 6), a full 1 from the ray, and a radius
                    // of 0.5 would miss.
                    s->center = {0, 0, 1};
                    s->transform().SetEulerAngles({0, 90, 0});
                    return s;
                },
                Ray({1, 0, 0}, {0, 0, 1}), Physics::Infinity, true, 4.5f, {1, 0, 4.5f}, {0, 0, -1}},
        RayCase{"SphereBeyondMaxDistance", [] { return MakeSphere({0, 0, 5}, 1.0f); }, Ray({0, 0, 0}, {0, 0, 1}),
                3.99f, false, 0, {}, {}},
        RayCase{"SphereAtMaxDistance", [] { return MakeSphere({0, 0, 5}, 1.0f); }, Ray({0, 0, 0}, {0, 0, 1}), 4.0f,
                true, 4.0f, {0, 0, 4}, {0, 0, -1}},
        RayCase{"SphereFromInside", [] { return MakeSphere({0, 0, 0}, 1.0f); }, Ray({0, 0, 0.5f}, {0, 0, 1}),
                Physics::Infinity, false, 0, {}, {}},
        RayCase{"SphereBehind", [] { return MakeSphere({0, 0, -5}, 1.0f); }, Ray({0, 0, 0}, {0, 0, 1}),
                Physics::Infinity, false, 0, {}, {}},
        RayCase{"BoxFace", [] { return MakeBox({0, 0, 5}, {2, 2, 2}); }, Ray({0.5f, 0.5f, 0}, {0, 0, 1}),
                Physics::Infinity, true, 4.0f, {0.5f, 0.5f, 4}, {0, 0, -1}},
        RayCase{"BoxFromAbove", [] { return MakeBox({0, 0, 0}, {4, 1, 4}); }, Ray({1, 10, -1}, {0, -1, 0}),
                Physics::Infinity, true, 9.5f, {1, 0.5f, -1}, {0, 1, 0}},
        // Yaw 45°: the face whose normal is the box's right, (√½, 0, −√½), is entered at z = 5.5 − √2.
        RayCase{"BoxTurned", [] { return MakeBox({0, 0, 5}, {2, 2, 2}, {0, 45, 0}); }, Ray({0.5f, 0, 0}, {0, 0, 1}),
                Physics::Infinity, true, 5.5f - kRoot2, {0.5f, 0, 5.5f - kRoot2}, {kHalfRoot2, 0, -kHalfRoot2}},
        // Turned 45°, a ray at x = 1.5 passes the corner that only reaches √2 ≈ 1.414.
        RayCase{"BoxTurnedMissesPastTheCorner", [] { return MakeBox({0, 0, 5}, {2, 2, 2}, {0, 45, 0}); },
                Ray({1.5f, 0, 0}, {0, 0, 1}), Physics::Infinity, false, 0, {}, {}},
        RayCase{"BoxScaled", [] { return MakeBox({0, 0, 10}, {1, 1, 1}, {}, {1, 1, 4}); }, Ray({0, 0, 0}, {0, 0, 1}),
                Physics::Infinity, true, 8.0f, {0, 0, 8}, {0, 0, -1}},
        RayCase{"BoxUnderScaledParent",
                [] {
                    // The parent's scale must reach both the child's offset and its box: the
                    // centre is 10 + 2 × (−1) = 8 and the half size 1, so the front face is at 7.
                    // Without the scale on the offset the centre would be at 9.
                    GameObject* parent = GameObject::Create("parent");
                    parent->transform().SetPosition({0, 0, 10});
                    parent->transform().SetLocalScale({2, 2, 2});
                    GameObject* child = GameObject::Create("child", &parent->transform());
                    child->transform().SetLocalPosition({0, 0, -1}); // world (0, 0, 8)
                    return child->AddComponent<BoxCollider>();   // world size 2
                },
                Ray({0, 0, 0}, {0, 0, 1}), Physics::Infinity, true, 7.0f, {0, 0, 7}, {0, 0, -1}},
        RayCase{"BoxFromInside", [] { return MakeBox({0, 0, 0}, {2, 2, 2}); }, Ray({0, 0, 0}, {1, 0, 0}),
                Physics::Infinity, false, 0, {}, {}},
        // Capsule along Y at (0, 0, 5), radius 0.5, height 3: core segment y in [-1, 1].
        RayCase{"CapsuleBody", [] { return MakeCapsule({0, 0, 5}, 0.5f, 3.0f); }, Ray({0, 1, 0}, {0, 0, 1}),
                Physics::Infinity, true, 4.5f, {0, 1, 4.5f}, {0, 0, -1}},
        RayCase{"CapsuleCap", [] { return MakeCapsule({0, 0, 5}, 0.5f, 3.0f); }, Ray({0, 1.3f, 0}, {0, 0, 1}),
                Physics::Infinity, true, 4.6f, {0, 1.3f, 4.6f}, {0, 0.6f, -0.8f}},
        RayCase{"CapsuleOverTheTip", [] { return MakeCapsule({0, 0, 5}, 0.5f, 3.0f); }, Ray({0, 1.6f, 0}, {0, 0, 1}),
                Physics::Infinity, false, 0, {}, {}},
        RayCase{"CapsuleAlongItsAxis", [] { return MakeCapsule({0, 0, 5}, 0.5f, 3.0f); }, Ray({0, -5, 5}, {0, 1, 0}),
                Physics::Infinity, true, 3.5f, {0, -1.5f, 5}, {0, -1, 0}},
        // Along X with scale 3 on that axis: height 6, radius 0.5 (the other axes are 1): tip at x = −3.
        RayCase{"CapsuleAlongXScaled", [] { return MakeCapsule({0, 0, 5}, 0.5f, 2.0f, Dir::X, {3, 1, 1}); },
                Ray({-10, 0, 5}, {1, 0, 0}), Physics::Infinity, true, 7.0f, {-3, 0, 5}, {-1, 0, 0}},
        // Shorter than its caps: a sphere of radius 1.
        RayCase{"CapsuleShorterThanCaps", [] { return MakeCapsule({0, 0, 5}, 1.0f, 1.0f, Dir::Z); },
                Ray({0, 0, 0}, {0, 0, 1}), Physics::Infinity, true, 4.0f, {0, 0, 4}, {0, 0, -1}},
        RayCase{"CapsuleFromInside", [] { return MakeCapsule({0, 0, 0}, 0.5f, 3.0f); }, Ray({0, 1.2f, 0}, {0, 0, 1}),
                Physics::Infinity, false, 0, {}, {}}),
    [](const ::testing::TestParamInfo<RayCase>& info) { return info.param.name; });

// The nearest collider is created second of three, so neither the first nor the last one found
// would pass by luck. The front surfaces lie at 19, 9 and 14.5, which is why a limit of 14 leaves
// only the box in RaycastAll.
TEST_F(PhysicsTest, RaycastReportsTheNearestHitWhateverTheOrder) {
    MakeSphere({0, 0, 20}, 1.0f);
    Collider* near = MakeBox({0, 0, 10}, {2, 2, 2});
    MakeCapsule({0, 0, 15}, 0.5f, 2.0f);
    const auto hit = Physics::Raycast(Ray({0, 0, 0}, {0, 0, 1}));
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit->collider, near);
    EXPECT_NEAR(hit->distance, 9.0f, 1e-5f);
    EXPECT_EQ(Physics::RaycastAll(Ray({0, 0, 0}, {0, 0, 1})).size(), 3u);
    EXPECT_EQ(Physics::RaycastAll(Ray({0, 0, 0}, {0, 0, 1}), 14.0f).size(), 1u);
}

// The box spans −2 to 2 around the origin, so the ray starts inside it. It must be skipped without
// ending the search, leaving the sphere's front at 6 − 1 = 5.
TEST_F(PhysicsTest, RayStartingInsideOneColliderFindsTheNextOne) {
    MakeBox({0, 0, 0}, {4, 4, 4});
    Collider* ahead = MakeSphere({0, 0, 6}, 1.0f);
    const auto hit = Physics::Raycast(Ray({0, 0, 0}, {0, 0, 1}));
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit->collider, ahead);
    EXPECT_NEAR(hit->distance, 5.0f, 1e-5f);
}

TEST_F(PhysicsTest, LayerMasksChooseWhatARayCanHit) {
    ASSERT_TRUE(Layers::Define(8, "Background"));
    ASSERT_TRUE(Layers::Define(9, "Animal"));
    const int background = LayerMask::NameToLayer("Background");
    ASSERT_EQ(background, 8);
    // All three spheres sit on the ray at 3, 6 and 9, so the nearest one whose layer is in the
    // mask wins and the expected collider shows which layers were let through.
    Collider* ignored = MakeSphere({0, 0, 3}, 1.0f, Layers::IgnoreRaycast);
    Collider* ground = MakeSphere({0, 0, 6}, 1.0f, background);
    Collider* animal = MakeSphere({0, 0, 9}, 1.0f, LayerMask::NameToLayer("Animal"));
    const Ray ray({0, 0, 0}, {0, 0, 1});

    EXPECT_EQ(Physics::Raycast(ray)->collider, ground); // default: all but "Ignore Raycast"
    EXPECT_EQ(Physics::Raycast(ray, Physics::Infinity, Physics::AllLayers)->collider, ignored);
    EXPECT_EQ(Physics::Raycast(ray, Physics::Infinity, LayerMask::GetMask({"Animal"}))->collider, animal);
    EXPECT_EQ(
        Physics::Raycast(ray, Physics::Infinity, LayerMask::GetMask({"Animal", "Background"}))->collider,
        ground);
    // No sphere is on "Water", and an unknown name must add no layer to the mask; it must not
    // widen it to everything. A default-built mask likewise selects nothing.
    EXPECT_FALSE(Physics::Raycast(ray, Physics::Infinity, LayerMask::GetMask({"Water", "NoSuchLayer"})));
    EXPECT_FALSE(Physics::Raycast(ray, Physics::Infinity, LayerMask()));
}

TEST_F(PhysicsTest, OnlyEnabledCollidersOnActiveObjectsCount) {
    GameObject* parent = GameObject::Create("parent");
    GameObject* child = GameObject::Create("child", &parent->transform());
    // The child is placed nearest, at 4, with spheres behind it at 7 and 10. Taking them out from
    // front to back makes each step reveal the next one.
    child->transform().SetPosition({0, 0, 4});
    auto* childCollider = child->AddComponent<SphereCollider>();
    SphereCollider* far = MakeSphere({0, 0, 10}, 1.0f);
    SphereCollider* nearer = MakeSphere({0, 0, 7}, 1.0f);
    const Ray ray({0, 0, 0}, {0, 0, 1});
    EXPECT_EQ(Physics::Raycast(ray)->collider, childCollider);

    // Only the parent is switched off. The child's own flag is untouched, yet its collider must
    // drop out because an ancestor is inactive.
    parent->SetActive(false);
    EXPECT_EQ(Physics::Raycast(ray)->collider, nearer);
    nearer->SetEnabled(false);
    EXPECT_EQ(Physics::Raycast(ray)->collider, far);
    // From here on far points to a destroyed collider and must not be used again.
    DestroyImmediate(&far->gameObject());
    EXPECT_FALSE(Physics::Raycast(ray));
    // Inactive, disabled and destroyed colliders all leave the registry; they are not merely
    // skipped by the query.
    EXPECT_EQ(ColliderRegistry::Get().Colliders().size(), 0u);

    // Switching back on must register the two surviving colliders again, one through its parent
    // and one through its own flag. The destroyed one stays gone, hence a count of 2.
    parent->SetActive(true);
    nearer->SetEnabled(true);
    EXPECT_EQ(Physics::Raycast(ray)->collider, childCollider);
    EXPECT_EQ(ColliderRegistry::Get().Colliders().size(), 2u);
}

TEST_F(PhysicsTest, WorldResetEmptiesTheRegistry) {
    MakeSphere({0, 0, 5}, 1.0f);
    MakeBox({0, 0, 5}, {1, 1, 1});
    EXPECT_EQ(ColliderRegistry::Get().Colliders().size(), 2u);
    World::Reset();
    EXPECT_TRUE(ColliderRegistry::Get().Colliders().empty());
    EXPECT_FALSE(Physics::Raycast(Ray({0, 0, 0}, {0, 0, 1})));
}

// The sphere is straight ahead and not touching the start, so a sound query would hit it. Only the
// zero direction or the negative distance can account for the empty results.
TEST_F(PhysicsTest, DegenerateQueriesFindNothing) {
    MakeSphere({0, 0, 5}, 1.0f);
    EXPECT_FALSE(Physics::Raycast(Ray({0, 0, 0}, {0, 0, 0})));
    EXPECT_FALSE(Physics::Raycast(Ray({0, 0, 0}, {0, 0, 1}), -1.0f));
    EXPECT_TRUE(Physics::SphereCastAll({0, 0, 0}, 1.0f, {0, 0, 0}, 10.0f).empty());
}

// This is a plain TEST without the fixture, so nothing resets the layers around it; the Reset near
// the end also clears the names it defined.
TEST(LayersTest, NamesAndMasks) {
    EXPECT_EQ(Layers::NameToLayer("Default"), 0);
    EXPECT_EQ(Layers::NameToLayer("TransparentFX"), 1);
    EXPECT_EQ(Layers::NameToLayer("Ignore Raycast"), 2);
    EXPECT_EQ(Layers::NameToLayer("Water"), 4);
    EXPECT_EQ(Layers::NameToLayer("UI"), 5);
    EXPECT_EQ(Layers::LayerToName(10), "") << "the engine names none of the game's layers";
    EXPECT_EQ(Layers::NameToLayer(""), -1);
    EXPECT_EQ(Layers::NameToLayer("Nope"), -1);
    EXPECT_EQ(LayerMask::GetMask({"Default", "Water"}).value, (1u << 0) | (1u << 4));
    // Each layer is one bit of a 32-bit mask, so the default is every bit but bit 2, and 31 is the
    // highest layer it can hold.
    EXPECT_EQ(Physics::DefaultRaycastLayers.value, ~(1u << 2));
    EXPECT_FALSE(Physics::DefaultRaycastLayers.Contains(Layers::IgnoreRaycast));
    EXPECT_TRUE(Physics::DefaultRaycastLayers.Contains(31));

    // Define refuses both ends: 3 belongs to the engine even though it lies between named layers,
    // and 32 is one past the last bit.
    EXPECT_FALSE(Layers::Define(3, "Mine")); // built-in range
    EXPECT_FALSE(Layers::Define(32, "Mine"));
    EXPECT_TRUE(Layers::Define(20, "Props"));
    EXPECT_EQ(Layers::NameToLayer("Props"), 20);
    EXPECT_EQ(Layers::LayerToName(20), "Props");
    EXPECT_TRUE(Layers::Define(21, "Props")); // a name moves, it never names two layers
    EXPECT_EQ(Layers::NameToLayer("Props"), 21);
    EXPECT_EQ(Layers::LayerToName(20), "");
    // An empty name is refused, since "" is what LayerToName gives for an unnamed layer or an
    // index out of range.
    EXPECT_FALSE(Layers::Define(21, ""));
    EXPECT_EQ(Layers::LayerToName(-1), "");

    Layers::Reset(); // the game's names go, the built-in ones stay
    EXPECT_EQ(Layers::NameToLayer("Props"), -1);
    EXPECT_EQ(Layers::NameToLayer("UI"), 5);
}

} // namespace
} // namespace engine
