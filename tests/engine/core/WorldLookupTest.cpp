/*
 * Checks the world's type lookups against a plain walk over its objects and components, which
 * serves as the reference answer. One test applies a list of changes to the world in order and
 * compares both answers after each change; the other pins down the list of objects that hold a
 * type. The world is a singleton shared by the tests, so the fixture resets it before and after
 * each one.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/World.h"

namespace engine {
namespace {

// A lookup for the base type must gather both derived types in one list, while Other shares only
// Component with them and must stay out of it.
class Shape : public Component {};
class Round : public Shape {};
class Square : public Shape {};
class Other : public Component {};

// Looks the world up while it is being torn down, so the lists behind the lookups are filled
// with objects that are about to go.
class LooksOnDestroy : public Component {
public:
    // The results are dropped on purpose: what counts is that the lookups run in the middle of a
    // teardown, so anything they remember about dying objects would show up in the comparison
    // after that step.
    void OnDestroy() override {
        World::Get().FindObjectsOfType<Shape>(true);
        World::Get().FindObjectsOfType<Round>(true);
    }
};

// What a lookup must answer: every object in creation order, every component in its order.
template <typename T> std::vector<T*> Scan(bool includeInactive) {
    std::vector<T*> out;
    for (const auto& o : World::Get().Objects()) {
        if (o->IsDestroying() || (!includeInactive && !o->activeInHierarchy())) {
            continue;
        }
        for (const auto& c : o->components()) {
            if (auto* t = dynamic_cast<T*>(c.get())) { // a destroyed one is gone by the time it counts
                out.push_back(t);
            }
        }
    }
    return out;
}

template <typename T> void ExpectLookupsMatchAScan(const std::string& step) {
    for (const bool inactive : {false, true}) {
        EXPECT_EQ(World::Get().FindObjectsOfType<T>(inactive), Scan<T>(inactive))
            << step << ", inactive " << inactive;
        // The single-object lookup has to agree with the front of the full list, and has to give
        // null when the scan finds nothing.
        const std::vector<T*> all = Scan<T>(inactive);
        EXPECT_EQ(World::Get().FindObjectOfType<T>(inactive), all.empty() ? nullptr : all.front())
            << step << ", inactive " << inactive;
    }
}

class WorldLookupTest : public ::testing::Test {
protected:
    void SetUp() override { World::Reset(); }
    void TearDown() override { World::Reset(); }
};

TEST_F(WorldLookupTest, LookupsAnswerAsAScanOfTheWholeWorldWhateverChanges) {
    // The steps share these pointers by reference. Once a step has destroyed an object its pointer
    // dangles, so no later step may use it.
    GameObject* a = nullptr;
    GameObject* b = nullptr;
    GameObject* c = nullptr;
    GameObject* tree = nullptr;
    Round* aRound = nullptr;
    const auto frame = [] { World::Get().Step(1.0f / 60.0f); };
    struct Step {
        std::string what;
        std::function<void()> change;
    };
    // The steps build on each other and can't be reordered. For example, b gains its Round after c
    // already has a Square, yet the expected Shape order is a's Round, b's Round, c's Square,
    // because objects are walked by creation; a list that merely appended new components would put
    // b's last.
    const Step steps[] = {
        {"empty world", [] {}},
        {"three objects",
         [&] {
             a = GameObject::Create("A");
             aRound = a->AddComponent<Round>();
             b = GameObject::Create("B");
             b->AddComponent<Other>();
             c = GameObject::Create("C");
             c->AddComponent<Square>();
         }},
        {"an older object gains a shape after a newer one", [&] { b->AddComponent<Round>(); }},
        {"a second shape on one object", [&] { a->AddComponent<Square>(); }},
        {"an object made inactive", [&] { a->SetActive(false); }},
        {"and active again", [&] { a->SetActive(true); }},
        {"a component destroyed, before its frame ends", [&] { Destroy(aRound); }},
        {"and after", [&] { frame(); }},
        {"the object that had it destroyed", [&] { DestroyImmediate(a); }},
        {"an object destroyed, before its frame ends", [&] { Destroy(c); }},
        {"and after", [&] { frame(); }},
        {"a tree that looks the world up as it goes",
         [&] {
             tree = GameObject::Create("Tree");
             tree->AddComponent<LooksOnDestroy>();
             GameObject* child = GameObject::Create("Child", &tree->transform());
             child->AddComponent<Round>();
             child->AddComponent<LooksOnDestroy>();
             GameObject::Create("Grandchild", &child->transform())->AddComponent<Square>();
         }},
        {"deleted at once", [&] { DestroyImmediate(tree); }},
        {"objects made after it", [&] { GameObject::Create("D")->AddComponent<Round>(); }},
        {"a reset", [] { World::Reset(); }},
        {"objects after the reset", [&] { GameObject::Create("E")->AddComponent<Square>(); }},
    };
    for (const Step& step : steps) {
        step.change();
        ExpectLookupsMatchAScan<Shape>(step.what);
        ExpectLookupsMatchAScan<Round>(step.what);
        ExpectLookupsMatchAScan<Square>(step.what);
        ExpectLookupsMatchAScan<Other>(step.what);
    }
}

TEST_F(WorldLookupTest, HoldersAreTheObjectsWithTheTypeInCreationOrder) {
    GameObject* a = GameObject::Create("A");
    GameObject* b = GameObject::Create("B");
    GameObject* c = GameObject::Create("C");
    c->AddComponent<Round>();
    // c is the youngest object but gets its shape first. Once a has shapes too, the order of
    // adding would give c, a, while creation order gives a, c.
    EXPECT_EQ(World::Get().ObjectsHolding<Shape>(), (std::vector<GameObject*>{c}));
    a->AddComponent<Square>();
    a->AddComponent<Round>(); // two shapes: listed once
    b->AddComponent<Other>();
    EXPECT_EQ(World::Get().ObjectsHolding<Shape>(), (std::vector<GameObject*>{a, c}));
    EXPECT_EQ(World::Get().ObjectsHolding<Other>(), (std::vector<GameObject*>{b}));
}

} // namespace
} // namespace engine
