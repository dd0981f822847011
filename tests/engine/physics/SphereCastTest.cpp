#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <ostream>
#include <string>

#include "engine/physics/Physics.h"
#include "tests/engine/physics/PhysicsTestSupport.h"

namespace engine {
namespace {

using namespace testing_physics;
using Dir = CapsuleCollider::Direction;

// The pen's merge query: a sphere of radius 3 swept straight down from 10 units above the
// dropped pet (at the origin) over 20 units.
const Vector3 kFrom{0, 10, 0};
constexpr float kRadius = 3.0f;
const Vector3 kDown{0, -1, 0};
constexpr float kReach = 20.0f;

struct SweepCase {
    std::string name;
    std::function<Collider*()> build;
    bool hits;
    float distance; // of the sweep centre
    Vector3 point;
    Vector3 normal;
};

// gtest prints the case by its name instead of its bytes.
void PrintTo(const SweepCase& c, std::ostream* os) {
    *os << c.name;
}

class SphereCastShapes : public PhysicsTest, public ::testing::WithParamInterface<SweepCase> {};

TEST_P(SphereCastShapes, TouchesWhereWorkedOutByHand) {
    const SweepCase& c = GetParam();
    Collider* target = c.build();
    const auto hits = Physics::SphereCastAll(kFrom, kRadius, kDown, kReach);
    ASSERT_EQ(hits.size(), c.hits ? 1u : 0u);
    if (!c.hits) {
        return;
    }
    EXPECT_EQ(hits[0].collider, target);
    EXPECT_NEAR(hits[0].distance, c.distance, 1e-4f);
    ExpectNear(hits[0].point, c.point);
    ExpectNear(hits[0].normal, c.normal);
    // The swept sphere just touches: the contact is one radius from the centre at that distance.
    EXPECT_NEAR(Vector3::Distance(kFrom + kDown * c.distance, hits[0].point), kRadius, 1e-4f);
}

// Sweep centre (0, y, 0) touches a sphere (x0, 0, 0) of radius r when x0² + y² = (3 + r)².
float SphereTouchY(float x0, float r) {
    return std::sqrt((kRadius + r) * (kRadius + r) - x0 * x0);
}
// ... and a point (x0, y0, 0) when x0² + (y − y0)² = 3².
float PointTouchY(float x0, float y0) {
    return y0 + std::sqrt(kRadius * kRadius - x0 * x0);
}

const float kEdge45 = 3.6f - std::sqrt(0.5f); // corner of a unit box turned 45°, centred at x = 3.6

INSTANTIATE_TEST_SUITE_P(
    Shapes, SphereCastShapes,
    ::testing::Values(
        SweepCase{"SphereStraightBelow",
                  [] {
                      return MakeSphere({0, -2, 0}, 0.5f);
                  },
                  true,
                  8.5f,
                  {0, -1.5f, 0},
                  {0, 1, 0}},
        SweepCase{"SphereJustInside",
                  [] {
                      return MakeSphere({3.4f, 0, 0}, 0.5f);
                  },
                  true, 10.0f - SphereTouchY(3.4f, 0.5f),
                  Vector3(3.4f, 0, 0) + Vector3(-3.4f, SphereTouchY(3.4f, 0.5f), 0) / 3.5f * 0.5f,
                  Vector3(-3.4f, SphereTouchY(3.4f, 0.5f), 0) / 3.5f},
        SweepCase{"SphereJustOutside",
                  [] {
                      return MakeSphere({3.6f, 0, 0}, 0.5f);
                  },
                  false,
                  0,
                  {},
                  {}},
        SweepCase{"SphereAtTheFarEnd",
                  [] {
                      return MakeSphere({0, -12, 0}, 0.5f);
                  },
                  true,
                  18.5f,
                  {0, -11.5f, 0},
                  {0, 1, 0}},
        SweepCase{"SphereBeyondTheFarEnd",
                  [] {
                      return MakeSphere({0, -14, 0}, 0.5f);
                  },
                  false,
                  0,
                  {},
                  {}},
        SweepCase{"SphereBehindTheStart",
                  [] {
                      return MakeSphere({0, 13.6f, 0}, 0.5f);
                  },
                  false,
                  0,
                  {},
                  {}},
        // Faces of a box under the whole sweep: the centre stops 3 above the top face.
        SweepCase{"BoxFace",
                  [] {
                      return MakeBox({0, -5, 0}, {10, 1, 10});
                  },
                  true,
                  11.5f,
                  {0, -4.5f, 0},
                  {0, 1, 0}},
        // A unit box with its near face at x = 2.9 is first touched on its top edge (2.9, 0.5).
        SweepCase{"BoxEdge",
                  [] {
                      return MakeBox({3.4f, 0, 0}, {1, 1, 1});
                  },
                  true,
                  10.0f - PointTouchY(2.9f, 0.5f),
                  {2.9f, 0.5f, 0},
                  Vector3(-2.9f, PointTouchY(2.9f, 0.5f) - 0.5f, 0) / 3.0f},
        SweepCase{"BoxFaceJustOutside",
                  [] {
                      return MakeBox({3.6f, 0, 0}, {1, 1, 1});
                  },
                  false,
                  0,
                  {},
                  {}},
        // The same box turned 45°: its vertical edge reaches x = 3.6 − √½ and is touched at its top.
        SweepCase{"BoxTurnedCorner",
                  [] {
                      return MakeBox({3.6f, 0, 0}, {1, 1, 1}, {0, 45, 0});
                  },
                  true,
                  10.0f - PointTouchY(kEdge45, 0.5f),
                  {kEdge45, 0.5f, 0},
                  Vector3(-kEdge45, PointTouchY(kEdge45, 0.5f) - 0.5f, 0) / 3.0f},
        // Scaled to 4 along x, its near face moves to x = 3.6 − 2 = 1.6: the top edge is met there.
        SweepCase{"BoxScaledEdge",
                  [] {
                      return MakeBox({3.6f, 0, 0}, {1, 1, 1}, {}, {4, 1, 1});
                  },
                  true,
                  10.0f - PointTouchY(1.6f, 0.5f),
                  {1.6f, 0.5f, 0},
                  Vector3(-1.6f, PointTouchY(1.6f, 0.5f) - 0.5f, 0) / 3.0f},
        // Capsule along Y (core y in [-1, 1]) at x = 3.3, radius 0.5: touched at its upper cap.
        SweepCase{"CapsuleCap",
                  [] {
                      return MakeCapsule({3.3f, 0, 0}, 0.5f, 3.0f);
                  },
                  true, 10.0f - (1.0f + SphereTouchY(3.3f, 0.5f)),
                  Vector3(3.3f, 1, 0) + Vector3(-3.3f, SphereTouchY(3.3f, 0.5f), 0) / 3.5f * 0.5f,
                  Vector3(-3.3f, SphereTouchY(3.3f, 0.5f), 0) / 3.5f},
        // Lying along X at (5, 0, 0), height 6: core x in [2.5, 7.5], closest end 2.5 from the line.
        SweepCase{"CapsuleLying", [] { return MakeCapsule({5, 0, 0}, 0.5f, 6.0f, Dir::X); }, true,
                  10.0f - SphereTouchY(2.5f, 0.5f),
                  Vector3(2.5f, 0, 0) + Vector3(-2.5f, SphereTouchY(2.5f, 0.5f), 0) / 3.5f * 0.5f,
                  Vector3(-2.5f, SphereTouchY(2.5f, 0.5f), 0) / 3.5f},
        // Lying along Z right under the sweep: the body is touched, straight from above.
        SweepCase{"CapsuleBody",
                  [] { return MakeCapsule({0, -4, 0}, 0.5f, 6.0f, Dir::Z); },
                  true,
                  10.5f,
                  {0, -3.5f, 0},
                  {0, 1, 0}},
        SweepCase{
            "CapsuleJustOutside",
            [] {
                return MakeCapsule({3.6f, 0, 0}, 0.5f, 3.0f);
            },
            false,
            0,
            {},
            {}}),
    [](const ::testing::TestParamInfo<SweepCase>& info) { return info.param.name; });

TEST_F(PhysicsTest, CollidersOverlappingTheStartAreNotReported) {
    MakeSphere({0, 9, 0}, 0.5f);          // inside the starting sphere
    MakeSphere({3.2f, 10, 0}, 0.5f);      // reaches into it from the side
    MakeBox({0, 12, 0}, {1, 1, 1});       // above, within 3 of the centre
    MakeCapsule({0, 10, 0}, 0.2f, 30.0f); // pierces the whole sweep
    Collider* below = MakeSphere({0, -2, 0}, 0.5f);
    const auto hits = Physics::SphereCastAll(kFrom, kRadius, kDown, kReach);
    ASSERT_EQ(hits.size(), 1u);
    EXPECT_EQ(hits[0].collider, below);
}

TEST_F(PhysicsTest, SweepFromTheCornerOfTheGrownBoxIsExact) {
    // Starting 0.8 off two faces of a box of half size 1, the sphere of radius 1 clears the box
    // (√1.28 > 1) though it lies inside the box grown by 1; moving down it meets the edge (1, 1).
    MakeBox({0, 0, 0}, {2, 2, 2});
    const auto hits = Physics::SphereCastAll({1.8f, 1.8f, 0}, 1.0f, {0, -1, 0}, 5.0f, Physics::AllLayers);
    ASSERT_EQ(hits.size(), 1u);
    EXPECT_NEAR(hits[0].distance, 0.2f, 1e-4f);
    ExpectNear(hits[0].point, {1, 1, 0});
    ExpectNear(hits[0].normal, {0.8f, 0.6f, 0});
    // Moving away along the diagonal it never touches.
    EXPECT_TRUE(Physics::SphereCastAll({1.8f, 1.8f, 0}, 1.0f, {1, 1, 0}, 5.0f, Physics::AllLayers).empty());
}

TEST_F(PhysicsTest, SphereCastFindsEveryTouchedColliderOnTheMaskOnly) {
    ASSERT_TRUE(Layers::Define(9, "Animal"));
    const int animal = LayerMask::NameToLayer("Animal");
    SphereCollider* a = MakeSphere({1, 0, 0}, 0.5f, animal);
    SphereCollider* b = MakeSphere({-2, -3, 1}, 0.5f, animal);
    MakeSphere({0, 0, 2}, 0.5f, 0);       // touched, but on another layer
    MakeSphere({10, 0, 0}, 0.5f, animal); // far to the side
    SphereCollider* hidden = MakeSphere({0, -1, -1}, 0.5f, animal);
    hidden->gameObject().SetActive(false);

    auto hits = Physics::SphereCastAll(kFrom, kRadius, {0, -5, 0}, kReach, LayerMask::Of(animal));
    ASSERT_EQ(hits.size(), 2u);
    EXPECT_EQ(hits[0].collider, a); // in the order the colliders were enabled
    EXPECT_EQ(hits[1].collider, b);

    hidden->gameObject().SetActive(true);
    std::vector<RaycastHit> kept;
    EXPECT_EQ(Physics::SphereCastAll(kFrom, kRadius, kDown, kReach, LayerMask::Of(animal), kept), 3);
    EXPECT_TRUE(
        std::any_of(kept.begin(), kept.end(), [&](const RaycastHit& h) { return h.collider == hidden; }));
    EXPECT_EQ(Physics::SphereCastAll(kFrom, kRadius, kDown, kReach, Physics::DefaultRaycastLayers).size(),
              4u);
}

TEST_F(PhysicsTest, TaggedObjectsAreTellableFromHits) {
    SphereCollider* pet = MakeSphere({0, 0, 5}, 1.0f);
    pet->gameObject().SetTag("Animal");
    BoxCollider* ground = MakeBox({0, 0, 20}, {40, 1, 1});
    ground->gameObject().SetTag("Background");
    const auto hits = Physics::RaycastAll(Ray({0, 0, 0}, {0, 0, 1}));
    ASSERT_EQ(hits.size(), 2u);
    EXPECT_TRUE(hits[0].gameObject->CompareTag("Animal"));
    EXPECT_TRUE(hits[1].gameObject->CompareTag("Background"));
}

} // namespace
} // namespace engine
