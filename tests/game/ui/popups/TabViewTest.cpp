// TabView: nothing before Initialize; selecting shows one view and gives each button the selected
// or unselected look; TabChanged carries the index and the re-selected flag.
#include <gtest/gtest.h>

#include <utility>
#include <vector>

#include "engine/core/World.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "game/app/GameReset.h"
#include "game/ui/popups/TabView.h"

namespace game {
namespace {

// Builds a three-tab TabView by hand and checks what a selection does to the views, the buttons'
// look and parent, and the reported events. The fixture fills in the view's fields and subscribes
// a recorder before any test calls Initialize, so even the event of the default tab is caught.
// Tests then select tabs and compare the whole look through ExpectSelected, or the recorded list
// of index and re-selected flag.
constexpr engine::Color kOn = engine::Color::Hex(0xff0000);
constexpr engine::Color kOff = engine::Color::Hex(0x0000ff);

class TabViewTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The reset runs before and after each test, so objects made in the shared world do not
        // carry over.
        game::GameReset::All();
        engine::GameObject* root = engine::GameObject::Create("Tabs");
        root->AddComponent<engine::RectTransform>();
        on = engine::GameObject::Create("On", &root->transform());
        off = engine::GameObject::Create("Off", &root->transform());
        tabs = root->AddComponent<TabView>();
        for (int i = 0; i < 3; ++i) {
            engine::GameObject* go =
                engine::GameObject::Create("Tab " + std::to_string(i), &off->transform());
            // The size of 10 by 10 and the sprite "none" match neither look, so a button that was
            // never styled can be told from a selected or unselected one.
            go->AddComponent<engine::RectTransform>()->SetSizeDelta({10.0f, 10.0f});
            go->AddComponent<engine::Image>()->SetSprite("none");
            tabs->m_tabButtons.emplace_back(go->AddComponent<engine::Button>());
            engine::GameObject* caption = engine::GameObject::Create("Caption", &go->transform());
            tabs->m_text.emplace_back(caption->AddComponent<engine::Text>());
            tabs->m_viewObjects.emplace_back(
                engine::GameObject::Create("View " + std::to_string(i), &root->transform()));
        }
        // The default is the middle tab, so selecting it cannot be mistaken for a plain index of
        // zero.
        tabs->m_defaultTabIndex = 1;
        tabs->m_enableSprite = "pill";
        tabs->m_disableSprite = "round";
        tabs->m_enableTabTextColor = kOn;
        tabs->m_disableTabTextColor = kOff;
        tabs->m_enableParent = on;
        tabs->m_disableParent = off;
        // Only the selected size is set. The unselected one keeps its zero default, which the size
        // checks below rely on.
        tabs->m_enableTabSize = {120.0f, 60.0f};
        tabs->TabChanged.Subscribe([this](int index, bool again) { events.emplace_back(index, again); });
    }
    void TearDown() override { game::GameReset::All(); }

    // Every tab shows the selected look exactly when it is `selected`.
    void ExpectSelected(int selected) {
        // All three tabs are checked, not just the chosen one, so a view left showing from the
        // previous selection is caught.
        for (int i = 0; i < 3; ++i) {
            SCOPED_TRACE("tab " + std::to_string(i));
            const bool chosen = i == selected;
            engine::Button& button = *tabs->m_tabButtons[static_cast<std::size_t>(i)];
            EXPECT_EQ(tabs->m_viewObjects[static_cast<std::size_t>(i)]->activeSelf(), chosen);
            EXPECT_EQ(button.GetComponent<engine::Image>()->sprite(), chosen ? "pill" : "round");
            EXPECT_EQ(tabs->m_text[static_cast<std::size_t>(i)]->color(), chosen ? kOn : kOff);
            // Selecting also moves the button: the chosen one hangs under On, the others under
            // Off.
            EXPECT_EQ(button.transform().parent(), chosen ? &on->transform() : &off->transform());
        }
        EXPECT_EQ(tabs->CurrentActiveTabIndex(), selected);
    }

    TabView* tabs = nullptr;
    engine::GameObject* on = nullptr;
    engine::GameObject* off = nullptr;
    std::vector<std::pair<int, bool>> events;
};

TEST_F(TabViewTest, NothingHappensBeforeInitialize) {
    tabs->Tab(2);
    tabs->DisplayDefaultTabView();
    EXPECT_FALSE(tabs->IsEnable());
    EXPECT_TRUE(events.empty());
    // The views were created active, and an ignored selection must not hide any of them.
    EXPECT_TRUE(tabs->m_viewObjects[2]->activeSelf());
    EXPECT_EQ(tabs->m_tabButtons[2]->GetComponent<engine::Image>()->sprite(), "none");
    // Initialize without the default tab only enables.
    tabs->Initialize(false);
    EXPECT_TRUE(tabs->IsEnable());
    EXPECT_TRUE(events.empty());
}

TEST_F(TabViewTest, SelectingGivesOneTabTheSelectedLook) {
    tabs->Initialize(true);
    ExpectSelected(1);
    tabs->Tab(2, true);
    ExpectSelected(2);
    EXPECT_EQ(tabs->m_tabButtons[2]->GetComponent<engine::RectTransform>()->sizeDelta(),
              (engine::Vector2{120.0f, 60.0f}));
    // Tab 1 grew to this size when Initialize selected it and keeps it after losing the selection.
    EXPECT_EQ(tabs->m_tabButtons[1]->GetComponent<engine::RectTransform>()->sizeDelta(),
              (engine::Vector2{120.0f, 60.0f}))
        << "a zero unselected size leaves the size alone";
    // Tab 0 was never selected, so it still has the size the fixture gave it.
    EXPECT_EQ(tabs->m_tabButtons[0]->GetComponent<engine::RectTransform>()->sizeDelta(),
              (engine::Vector2{10.0f, 10.0f}));
}

TEST_F(TabViewTest, TheEventTellsWhetherTheSameTabWasSelectedAgain) {
    tabs->Initialize(true);
    tabs->Tab(1);
    tabs->TabForDontSendEvent(0);
    ExpectSelected(0);
    tabs->Tab(0);
    tabs->Tab(2);
    // Initialize gives {1, false} and the repeated tap {1, true}. The silent switch to 0 records
    // nothing but still counts as the current tab, so Tab(0) gives {0, true}; moving on to 2 gives
    // {2, false}.
    EXPECT_EQ(events, (std::vector<std::pair<int, bool>>{{1, false}, {1, true}, {0, true}, {2, false}}));
}

TEST_F(TabViewTest, AHandlerThatSelectsAnotherTabIsWhatCountsAsBefore) {
    tabs->Initialize(false);
    bool redirected = false;
    tabs->TabChanged.Subscribe([&](int index, bool) {
        // The flag limits the redirection to the first selection of tab 2.
        if (index == 2 && !redirected) {
            redirected = true;
            tabs->TabForDontSendEvent(0);
        }
    });
    tabs->Tab(2);
    ExpectSelected(0);
    tabs->Tab(0);
    // Tab(2) is reported first, then the handler silently moves to 0, so the next Tab(0) is a
    // repeat. If Tab stored its own index after raising the event, it would overwrite the
    // handler's choice with 2 and report {0, false}.
    EXPECT_EQ(events, (std::vector<std::pair<int, bool>>{{2, false}, {0, true}}));
}

} // namespace
} // namespace game
