/*
 * Checks how copies of a template and existing objects are placed in the scene: name, parent,
 * local placement and layers. The tests share one small template whose three levels carry
 * different layers, and a moved, scaled and turned pen to act as the parent. Neither has default
 * values, so a placement that was kept can be told from one that was reset, and a layer that was
 * taken from one left alone. Objects live in a global world, so state is reset around each test.
 */
#include "game/world/InstantiationHelper.h"

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Prefab.h"
#include "engine/core/World.h"
#include "game/app/GameReset.h"

#include <gtest/gtest.h>

namespace game {
namespace {

using engine::GameObject;
using engine::Vector3;

// Sits on the template's root, so the typed copy has a component to find.
class Marker : public engine::Component {};

// Is never added to the template, which gives the typed copy a component type it cannot find.
class Unused : public engine::Component {};

// "Cat": a root on layer 3 with a child on layer 4 that has a grandchild on layer 5.
engine::Prefab CatTemplate() {
    return engine::Prefab("Cat", [](GameObject& root) {
        root.SetLayer(3);
        root.AddComponent<Marker>();
        root.transform().SetLocalPosition({1, 2, 3});
        root.transform().SetLocalScale({2, 2, 2});
        root.transform().SetLocalEulerAngles({0, 45, 0});
        GameObject* body = GameObject::Create("Body", &root.transform());
        body->SetLayer(4);
        GameObject::Create("Tail", &body->transform())->SetLayer(5);
    });
}

// Walks depth first, a parent before its children, so an untouched copy of the template reads {3,
// 4, 5} and one comparison covers the whole tree.
std::vector<int> Layers(GameObject& go) {
    std::vector<int> layers{go.layer()};
    for (engine::Transform* child : go.transform().children()) {
        for (int layer : Layers(child->gameObject())) {
            layers.push_back(layer);
        }
    }
    return layers;
}

void ExpectNear(Vector3 actual, Vector3 expected) {
    EXPECT_NEAR(actual.x, expected.x, 1e-4f);
    EXPECT_NEAR(actual.y, expected.y, 1e-4f);
    EXPECT_NEAR(actual.z, expected.z, 1e-4f);
}

class InstantiationHelperTest : public ::testing::Test {
protected:
    void SetUp() override { game::GameReset::All(); }
    void TearDown() override { game::GameReset::All(); }

    // Offset, scale and turn all differ from the identity, so a child's local and world placement
    // cannot match by accident.
    GameObject* Pen(int layer) {
        GameObject* pen = GameObject::Create("Pen");
        pen->SetLayer(layer);
        pen->transform().SetPosition({10, 0, -4});
        pen->transform().SetLocalScale({3, 3, 3});
        pen->transform().SetEulerAngles({0, 90, 0});
        return pen;
    }
};

TEST_F(InstantiationHelperTest, CopyKeepsTheTemplatesExactName) {
    const engine::Prefab cat = CatTemplate();
    GameObject* copy = InstantiationHelper::Instantiate(&cat);
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->name(), "Cat");
    EXPECT_EQ(copy->transform().parent(), nullptr);
    EXPECT_EQ(Layers(*copy), (std::vector<int>{3, 4, 5}));
    // A second call must make another object, not hand back the first.
    EXPECT_NE(InstantiationHelper::Instantiate(&cat), copy);
}

TEST_F(InstantiationHelperTest, NoTemplateMakesNothing) {
    // Counted before the calls because the second one creates a pen while its arguments are
    // evaluated; that pen is the one extra object allowed below.
    const std::size_t before = engine::World::Get().Objects().size();
    EXPECT_EQ(InstantiationHelper::Instantiate(nullptr), nullptr);
    EXPECT_EQ(InstantiationHelper::Instantiate(nullptr, &Pen(8)->transform(), true), nullptr);
    EXPECT_EQ(InstantiationHelper::Instantiate<Marker>(nullptr, nullptr, false), nullptr);
    EXPECT_EQ(engine::World::Get().Objects().size(), before + 1); // only the pen
    EXPECT_EQ(InstantiationHelper::SetParent(nullptr, nullptr, true), nullptr);
    // Nothing is returned to check here: the call only has to come back from a null object.
    InstantiationHelper::SetLayerRecursively(nullptr, 8);
}

TEST_F(InstantiationHelperTest, CopyUnderAParentStartsAtItsOriginAndCanTakeItsLayer) {
    const engine::Prefab cat = CatTemplate();
    GameObject* pen = Pen(8);
    for (bool applyLayer : {true, false}) {
        SCOPED_TRACE(applyLayer ? "layer applied" : "template layers kept");
        GameObject* copy = InstantiationHelper::Instantiate(&cat, &pen->transform(), applyLayer);
        ASSERT_NE(copy, nullptr);
        EXPECT_EQ(copy->name(), "Cat");
        EXPECT_EQ(copy->transform().parent(), &pen->transform());
        // The template's own position (1, 2, 3), scale 2 and 45 degree turn must give way to the
        // identity under a parent.
        ExpectNear(copy->transform().localPosition(), Vector3::Zero());
        ExpectNear(copy->transform().localScale(), Vector3::One());
        ExpectNear(copy->transform().position(), pen->transform().position());
        EXPECT_NEAR(
            engine::Quaternion::Angle(copy->transform().localRotation(), engine::Quaternion::Identity()),
            0.0f, 1e-3f);
        const std::vector<int> expected = applyLayer ? std::vector<int>{8, 8, 8} : std::vector<int>{3, 4, 5};
        EXPECT_EQ(Layers(*copy), expected);
    }
}

TEST_F(InstantiationHelperTest, TypedCopyReturnsTheTemplatesComponent) {
    const engine::Prefab cat = CatTemplate();
    GameObject* pen = Pen(8);
    Marker* marker = InstantiationHelper::Instantiate<Marker>(&cat, &pen->transform(), true);
    ASSERT_NE(marker, nullptr);
    EXPECT_EQ(marker->gameObject().name(), "Cat");
    EXPECT_EQ(marker->gameObject().transform().parent(), &pen->transform());
    // Template and parent are both valid here; the result is null only because the copy has no
    // such component.
    EXPECT_EQ(InstantiationHelper::Instantiate<Unused>(&cat, &pen->transform(), true), nullptr);
}

TEST_F(InstantiationHelperTest, SetParentKeepsOrResetsThePlacement) {
    GameObject* pen = Pen(8);
    GameObject* go = GameObject::Create("Loose");
    go->transform().SetPosition({1, 2, 3});
    go->transform().SetLocalScale({2, 2, 2});
    // A layer unlike its parent's shows whether the change reaches below the moved object.
    GameObject::Create("Child", &go->transform())->SetLayer(6);

    // Keeping the world placement.
    EXPECT_EQ(InstantiationHelper::SetParent(go, &pen->transform(), true, false), go);
    EXPECT_EQ(go->transform().parent(), &pen->transform());
    ExpectNear(go->transform().position(), {1, 2, 3});
    // In the four-argument form the first flag keeps the world placement and the second applies
    // the layer. Here the layer flag is false, so the root keeps its default 0 and the child its
    // 6.
    EXPECT_EQ(Layers(*go), (std::vector<int>{0, 6}));

    // The three-argument form resets it and here takes the layer.
    EXPECT_EQ(InstantiationHelper::SetParent(go, &pen->transform(), true), go);
    ExpectNear(go->transform().localPosition(), Vector3::Zero());
    ExpectNear(go->transform().localScale(), Vector3::One());
    EXPECT_EQ(Layers(*go), (std::vector<int>{8, 8}));

    // Back to the root: no parent layer to take.
    InstantiationHelper::SetParent(go, nullptr, true);
    EXPECT_EQ(go->transform().parent(), nullptr);
    // Without a parent, local and world space are the same, so the reset puts the object at the
    // world's origin.
    ExpectNear(go->transform().position(), Vector3::Zero());
    // The layer flag was true, yet both objects keep the 8 they took from the pen.
    EXPECT_EQ(Layers(*go), (std::vector<int>{8, 8}));
}

TEST_F(InstantiationHelperTest, LayerIsSetOnEveryDescendant) {
    const engine::Prefab cat = CatTemplate();
    GameObject* copy = InstantiationHelper::Instantiate(&cat);
    InstantiationHelper::SetLayerRecursively(copy, 12);
    // Starting from 3, 4 and 5, three equal values prove that the root, child and grandchild were
    // all changed.
    EXPECT_EQ(Layers(*copy), (std::vector<int>{12, 12, 12}));
}

} // namespace
} // namespace game
