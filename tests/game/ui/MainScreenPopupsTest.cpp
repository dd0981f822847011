/*
 * Checks the registry that keeps the main screen's popups, using fake popups with a plain open
 * flag instead of a built screen. The tests register the fakes under names, set their flags and
 * then ask the registry which popup a name finds, which one the back key goes to and whether an
 * open one holds the queue. The fakes belong to the tests and the registry is given pointers to
 * them, so each test declares them before the registry.
 */
#include "game/ui/main/MainScreenPopups.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "tests/game/ui/UiTestSupport.h"

namespace game {
namespace testing {
namespace {

using Traits = MainScreenPopups::Traits;

// The names come in the order of Entries, so one comparison checks order, duplicates and removals
// together.
std::vector<std::string> Names(const MainScreenPopups& popups) {
    std::vector<std::string> names;
    for (const MainScreenPopups::Entry& entry : popups.Entries()) {
        names.push_back(entry.traits.name);
    }
    return names;
}

TEST(MainScreenPopupsTest, ANameRegisteredAgainKeepsItsPlaceAndANullPopupTakesItOut) {
    std::vector<std::string> log;
    FakePopup a("a", &log), b("b", &log), c("c", &log);
    MainScreenPopups popups;
    popups.Register(&a, Traits("first", 1));
    popups.Register(&b, Traits("second", 2));
    // The name is taken, so c replaces a in the first place and brings its own traits: the back
    // order goes from 1 to 3.
    popups.Register(&c, Traits("first", 3));
    EXPECT_EQ(Names(popups), (std::vector<std::string>{"first", "second"}));
    EXPECT_EQ(popups.Find("first"), &c);
    EXPECT_EQ(popups.Entries().front().traits.backOrder, 3);
    popups.Register(nullptr, Traits("first", 0));
    EXPECT_EQ(Names(popups), (std::vector<std::string>{"second"}));
    EXPECT_EQ(popups.Find("first"), nullptr);
    EXPECT_EQ(popups.Find("nothing"), nullptr);
}

TEST(MainScreenPopupsTest, TheBackKeyGoesToTheOpenPopupOfTheLowestOrderAndOnlyHoldersHoldTheQueue) {
    std::vector<std::string> log;
    FakePopup low("low", &log), mid("mid", &log), high("high", &log);
    MainScreenPopups popups;
    // Registered out of their order.
    popups.Register(&high, Traits("high", 30));
    // The popup with the lowest order is the one that lets the queue run, so the cases can tell
    // the back key's answer from the queue's.
    popups.Register(&low, Traits("low", 10).NotHoldingQueue());
    popups.Register(&mid, Traits("mid", 20));
    struct Case {
        bool low, mid, high;
        MainScreenPopup* back;
        bool holds;
    };
    const Case cases[] = {
        {false, false, false, nullptr, false},
        {true, false, false, &low, false}, // open, but it lets the queue run
        {false, true, true, &mid, true},
        {true, true, true, &low, true},
        {false, false, true, &high, true},
    };
    // A failure prints the three flags in a row, 011 for mid and high open. In that case mid wins
    // with 20 against 30, although high was registered first.
    for (const Case& k : cases) {
        low.open = k.low;
        mid.open = k.mid;
        high.open = k.high;
        EXPECT_EQ(popups.BackKeyTarget(), k.back) << k.low << k.mid << k.high;
        EXPECT_EQ(popups.AnyOpenHoldingQueue(), k.holds) << k.low << k.mid << k.high;
    }
}

TEST(MainScreenPopupsTest, APopupGoneWithItsLifetimeIsNeitherFoundNorOpen) {
    // The owner lives in the shared world, so the world is reset before and after to keep this
    // test apart from others.
    engine::World::Reset();
    std::vector<std::string> log;
    FakePopup popup("p", &log);
    popup.open = true;
    engine::GameObject* owner = engine::GameObject::Create("Owner");
    MainScreenPopups popups;
    popups.Register(&popup, Traits("p", 0), owner);
    EXPECT_EQ(popups.Find("p"), &popup);
    // Only the owner goes. The fake popup still exists and its flag is still true, so the registry
    // has to notice the end of the owner by itself.
    engine::DestroyImmediate(owner);
    EXPECT_EQ(popups.Find("p"), nullptr);
    EXPECT_FALSE(popups.AnyOpenHoldingQueue());
    EXPECT_EQ(popups.BackKeyTarget(), nullptr);
    engine::World::Reset();
}

} // namespace
} // namespace testing
} // namespace game
