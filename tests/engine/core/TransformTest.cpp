/*
 * Checks that the world values a `Transform` caches stay right after a change to itself, to an
 * ancestor or to its parent link. `Walk` works the same values out afresh from the local ones, and
 * `ExpectFresh` compares the two. The fixture builds a chain of `top`, `middle` and `leaf` plus a
 * separate root, `other`. Tests call `Touch()` before a change, since a value that was never read
 * cannot be stale.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Matrix4x4.h"
#include "engine/core/Quaternion.h"
#include "engine/core/World.h"

namespace engine {
namespace {

// World values worked out from the local ones up the chain, with nothing cached.
struct Reference {
    Matrix4x4 matrix;
    Quaternion rotation;
    Vector3 scale;
    Vector3 position;
};

Reference Walk(const Transform& t) {
    const Matrix4x4 local = Matrix4x4::TRS(t.localPosition(), t.localRotation(), t.localScale());
    // A root's local values are its world values, which ends the recursion.
    if (t.parent() == nullptr) {
        return {local, t.localRotation(), t.localScale(), t.localPosition()};
    }
    const Reference up = Walk(*t.parent());
    // The parent stands on the left, so the local transform applies first and swapping the factors
    // would give a wrong pose. Rotation and scale are combined on their own, not taken out of the
    // matrix, because an uneven scale above a turned child shears the matrix. `Normalized()` keeps
    // rounding errors from piling up along the chain.
    return {up.matrix * local, (up.rotation * t.localRotation()).Normalized(),
            Vector3::Scale(t.localScale(), up.scale), up.matrix.MultiplyPoint3x4(t.localPosition())};
}

void ExpectNear(Vector3 actual, Vector3 expected, const std::string& what) {
    EXPECT_NEAR(actual.x, expected.x, 1e-4f) << what;
    EXPECT_NEAR(actual.y, expected.y, 1e-4f) << what;
    EXPECT_NEAR(actual.z, expected.z, 1e-4f) << what;
}

// Every world value of `t` matches the uncached walk.
void ExpectFresh(const Transform& t, const std::string& what) {
    const Reference r = Walk(t);
    ExpectNear(t.position(), r.position, what + ": position of " + t.gameObject().name());
    EXPECT_LT(Quaternion::Angle(t.rotation(), r.rotation), 0.01f)
        << what << ": rotation of " << t.gameObject().name();
    ExpectNear(t.lossyScale(), r.scale, what + ": scale of " + t.gameObject().name());
    // Three different, nonzero components, so a mistake in any one axis shows in the result.
    const Vector3 probe{0.3f, -1.2f, 2.5f};
    ExpectNear(t.TransformPoint(probe), r.matrix.MultiplyPoint3x4(probe),
               what + ": matrix of " + t.gameObject().name());
    // Sends the expected world point back and must land on `probe`. This catches an inverse gone
    // stale while the forward matrix is right. It needs nonzero scales all the way up, as a
    // flattened axis cannot be undone.
    ExpectNear(t.InverseTransformPoint(r.matrix.MultiplyPoint3x4(probe)), probe,
               what + ": inverse of " + t.gameObject().name());
}

// Public: the table of changes below reaches the objects through the fixture.
class TransformTest : public ::testing::Test {
public:
    // Also called by hand for each row of the change table, so it has to rebuild everything: the
    // reset drops the old objects and all four pointers are assigned anew.
    void SetUp() override {
        World::Reset();
        top = &GameObject::Create("top")->transform();
        middle = &GameObject::Create("middle", top)->transform();
        leaf = &GameObject::Create("leaf", middle)->transform();
        other = &GameObject::Create("other")->transform();
        top->SetLocalPosition({1, 2, 3});
        top->SetLocalEulerAngles({0, 30, 0});
        top->SetLocalScale({2, 2, 2});
        middle->SetLocalPosition({0, 1, -2});
        middle->SetLocalEulerAngles({10, 0, 20});
        leaf->SetLocalPosition({0.5f, 0, 0});
        // `other` is moved, turned and shrunk, so a transform put under it with its local values
        // kept gets a clearly different world pose.
        other->SetLocalPosition({-4, 0, 1});
        other->SetLocalEulerAngles({0, -45, 0});
        other->SetLocalScale({0.5f, 0.5f, 0.5f});
    }
    void TearDown() override { World::Reset(); }

    // Reads every world value, so later reads come from the cache unless it was marked stale.
    void Touch() const {
        for (const Transform* t : {top, middle, leaf, other}) {
            (void)t->position();
            (void)t->rotation();
            (void)t->lossyScale();
            (void)t->worldToLocalMatrix();
        }
    }

    // Not owned: the world holds the objects, so these pointers dangle after `World::Reset()`
    // until `SetUp()` assigns them again.
    Transform* top = nullptr;
    Transform* middle = nullptr;
    Transform* leaf = nullptr;
    Transform* other = nullptr;
};

TEST_F(TransformTest, WorldValuesFollowEveryChangeHereOrUpTheChain) {
    struct Change {
        const char* what;
        // Takes the fixture as an argument because `SetUp()` replaces the transforms for every
        // row; pointers captured while the table is built would be out of date.
        std::function<void(TransformTest&)> apply;
    };
    const std::vector<Change> changes = {
        {"top local position",
         [](TransformTest& f) {
             f.top->SetLocalPosition({5, 0, -1});
         }},
        {"top local rotation",
         [](TransformTest& f) { f.top->SetLocalRotation(Quaternion::Euler(0, 90, 0)); }},
        {"top local euler",
         [](TransformTest& f) {
             f.top->SetLocalEulerAngles({15, 0, 0});
         }},
        {"top local scale",
         [](TransformTest& f) {
             // Uneven on purpose: `middle` is turned below it, so the matrices of `middle` and
             // `leaf` are sheared and their inverses must cope with that.
             f.top->SetLocalScale({1, 3, 0.5f});
         }},
        {"top position",
         [](TransformTest& f) {
             f.top->SetPosition({-2, 1, 0});
         }},
        {"top rotation", [](TransformTest& f) { f.top->SetRotation(Quaternion::Euler(0, 0, 40)); }},
        {"top euler",
         [](TransformTest& f) {
             f.top->SetEulerAngles({0, 200, 0});
         }},
        {"top translate",
         [](TransformTest& f) {
             f.top->Translate({0, 0, 3});
         }},
        {"top rotate",
         [](TransformTest& f) {
             f.top->Rotate({0, 25, 0});
         }},
        {"top look at",
         [](TransformTest& f) {
             f.top->LookAt({10, 0, 10});
         }},
        {"middle local position",
         [](TransformTest& f) {
             f.middle->SetLocalPosition({1, 1, 1});
         }},
        {"middle rotation", [](TransformTest& f) { f.middle->SetRotation(Quaternion::Euler(30, 60, 0)); }},
        {"middle position",
         [](TransformTest& f) {
             f.middle->SetPosition({0, 4, 0});
         }},
        {"middle scale",
         [](TransformTest& f) {
             f.middle->SetLocalScale({3, 3, 3});
         }},
        {"leaf position",
         [](TransformTest& f) {
             f.leaf->SetPosition({7, 7, 7});
         }},
        {"leaf moved under other, pose kept", [](TransformTest& f) { f.leaf->SetParent(f.other, true); }},
        {"leaf moved under other, locals kept", [](TransformTest& f) { f.leaf->SetParent(f.other, false); }},
        {"middle moved under other", [](TransformTest& f) { f.middle->SetParent(f.other, false); }},
        {"middle made a root, locals kept", [](TransformTest& f) { f.middle->SetParent(nullptr, false); }},
        {"other put above top", [](TransformTest& f) { f.top->SetParent(f.other, false); }},
    };
    for (const Change& change : changes) {
        SetUp();
        // Fills the caches first. Without it the values could be worked out for the first time
        // after the change and come out right even if the change failed to mark them stale.
        Touch();
        change.apply(*this);
        for (const Transform* t : {top, middle, leaf, other}) {
            ExpectFresh(*t, change.what);
        }
        // A second change after the caches were filled again.
        Touch();
        // After a reparenting row this tells whether staleness follows the new links. With `leaf`
        // under `other`, turning `other` must carry it along and moving `top` must not; with
        // `middle` made a root, neither may touch it.
        top->SetLocalPosition(top->localPosition() + Vector3{0, 1, 0});
        other->Rotate({0, 10, 0});
        for (const Transform* t : {top, middle, leaf, other}) {
            ExpectFresh(*t, std::string(change.what) + ", then top and other moved");
        }
    }
}

TEST_F(TransformTest, ReparentingKeepsTheWorldPoseOrTheLocalValuesAsAsked) {
    Touch();
    const Vector3 worldPosition = leaf->position();
    const Quaternion worldRotation = leaf->rotation();
    // With `true` the local values are rewritten so that position and rotation in the world stay
    // as saved above; scale is not compared here.
    leaf->SetParent(other, true);
    ExpectNear(leaf->position(), worldPosition, "pose kept");
    EXPECT_LT(Quaternion::Angle(leaf->rotation(), worldRotation), 0.01f);
    EXPECT_EQ(leaf->parent(), other);

    Touch();
    const Vector3 local = leaf->localPosition();
    // With `false` it is the other way round: the local position stays, and the world position
    // becomes that same point seen from `top`.
    leaf->SetParent(top, false);
    EXPECT_EQ(leaf->localPosition(), local);
    ExpectNear(leaf->position(), top->TransformPoint(local), "locals kept");
}

TEST_F(TransformTest, ChildrenMadeUnderAMovedParentStartFromItsCurrentPose) {
    Touch();
    // Makes the cached values of `middle` stale just before a child is created under it, so the
    // child must not start from the old pose.
    top->SetPosition({10, 0, 0});
    Transform* late = &GameObject::Create("late", middle)->transform();
    late->SetLocalPosition({0, 0, 1});
    ExpectFresh(*late, "new child");
    // The check above has filled the new child's cache, so this move shows that a child added late
    // is also marked stale through its parent.
    middle->SetLocalPosition({0, -3, 0});
    ExpectFresh(*late, "new child after its parent moved");
}

} // namespace
} // namespace engine
