/*
 * Checks which graphics lie under a screen point and in what front-to-back order they are
 * reported. Most tests stack images over the screen centre, ask the event system for its hits
 * through NamesAt and compare the object names, so a wrong order fails as clearly as a missing or
 * extra hit. The last two tests take other routes: one asks a single canvas's raycaster directly,
 * the other steps frames and reads the object under the pointer. The order depends on the sorting
 * layers, which SetUp registers before a canvas can name them.
 */
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "UiTestScene.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/RectMask2D.h"

using namespace engine;

namespace {

class RaycastTest : public ::testing::Test {
protected:
    void SetUp() override {
        World::Reset();
        Screen::Set(750, 1334, 326);
        SortingLayer::SetLayers({"Default", "Tutorial"});
    }
    void TearDown() override {
        World::Reset();
        // The layer list is set through a static call, apart from the World, so it has to be put
        // back separately or the extra layer would remain for later tests.
        SortingLayer::SetLayers({"Default"});
    }

    static std::vector<std::string> NamesAt(Vector2 p) {
        std::vector<std::string> names;
        for (const RaycastResult& r : EventSystem::Get().RaycastAll(p)) {
            names.push_back(r.gameObject->name());
        }
        return names;
    }
    const Vector2 centre{375, 667};
};

using Names = std::vector<std::string>;

TEST_F(RaycastTest, OrdersCanvasesByModeLayerOrderThenHierarchy) {
    Canvas* world = uitest::MakeCanvas("WorldCanvas", "Default", 100);
    world->SetRenderMode(Canvas::RenderMode::ScreenSpaceCamera);
    uitest::MakeFullImage("camera", world);
    Canvas* tutorial = uitest::MakeCanvas("Tutorial", "Tutorial", -10);
    uitest::MakeFullImage("tutorial", tutorial);
    Canvas* low = uitest::MakeCanvas("Low", "Default", 0);
    uitest::MakeFullImage("low", low);
    Canvas* high = uitest::MakeCanvas("High", "Default", 5);
    uitest::MakeFullImage("high", high);
    Canvas* lowTwin = uitest::MakeCanvas("LowTwin", "Default", 0);
    uitest::MakeFullImage("lowTwin", lowTwin);

    // Each neighbouring pair settles one rule. The tutorial layer beats the higher order of "high"
    // (-10 against 5), order 5 beats 0, and between equal canvases the later one is in front. The
    // camera canvas comes last in spite of its order of 100, so the render mode counts before the
    // order.
    EXPECT_EQ(NamesAt(centre), (Names{"tutorial", "high", "lowTwin", "low", "camera"}));

    // Moving a canvas to the tutorial layer lifts it over everything of the default layer.
    low->SetSortingLayerName("Tutorial");
    EXPECT_EQ(NamesAt(centre), (Names{"low", "tutorial", "high", "lowTwin", "camera"}));
}

TEST_F(RaycastTest, WithinACanvasLaterSiblingsAndChildrenAreInFront) {
    Canvas* canvas = uitest::MakeCanvas("Canvas");
    Image* back = uitest::MakeFullImage("back", canvas);
    Image* panel = uitest::MakeImage("panel", canvas, {}, {300, 300});
    uitest::MakeImage("child", panel, {}, {100, 100});
    // A nested canvas without override draws in place; with override it sorts on its own.
    auto* nested = uitest::MakeRect("Nested", back, {}, {200, 200});
    nested->gameObject().AddComponent<Canvas>();
    // The test adds no GraphicRaycaster to this object and still expects it to be hit, both in
    // place and with its own sorting.
    nested->gameObject().AddComponent<Image>();

    EXPECT_EQ(NamesAt(centre), (Names{"child", "panel", "Nested", "back"}));
    nested->GetComponent<Canvas>()->SetOverrideSorting(true);
    nested->GetComponent<Canvas>()->SetSortingOrder(1);
    EXPECT_EQ(NamesAt(centre), (Names{"Nested", "child", "panel", "back"}));

    // Siblings draw in order, so as first sibling the panel falls behind "back" and takes its
    // child along. The nested canvas, no longer sorting on its own, stays just in front of its
    // parent "back".
    panel->transform().SetAsFirstSibling();
    nested->GetComponent<Canvas>()->SetOverrideSorting(false);
    EXPECT_EQ(NamesAt(centre), (Names{"Nested", "back", "child", "panel"}));
    // Only the point decides: outside the panel only the full-screen image is hit.
    EXPECT_EQ(NamesAt({10, 10}), (Names{"back"}));
}

TEST_F(RaycastTest, SkipsWhatCannotBeHit) {
    Canvas* canvas = uitest::MakeCanvas("Canvas");
    uitest::MakeFullImage("back", canvas);
    // From here on, each image covers the centre in front of "back" and differs in one property,
    // so an unexpected name in the list points to the rule that failed.
    Image* hidden = uitest::MakeImage("inactive", canvas, {}, {100, 100});
    hidden->gameObject().SetActive(false);
    Image* disabled = uitest::MakeImage("disabled", canvas, {}, {100, 100});
    disabled->SetEnabled(false);
    Image* noTarget = uitest::MakeImage("noTarget", canvas, {}, {100, 100});
    noTarget->SetRaycastTarget(false);
    Image* squashed = uitest::MakeImage("squashed", canvas, {}, {100, 100});
    // A scale of zero leaves the rectangle without any area on screen.
    squashed->transform().SetLocalScale({0, 0, 1});
    Image* grouped = uitest::MakeImage("passThrough", canvas, {}, {100, 100});
    auto* group = grouped->gameObject().AddComponent<CanvasGroup>();
    group->SetBlocksRaycasts(false);
    Image* clear = uitest::MakeImage("transparent", canvas, {}, {100, 100});
    clear->SetColor(Color::Clear()); // invisible but still a target, like a blocker

    EXPECT_EQ(NamesAt(centre), (Names{"transparent", "back"}));

    // A canvas without a raycaster is seen but never hit.
    Canvas* silent = uitest::MakeCanvas("Silent", "Default", 10, false);
    // With order 10 this image would head the list if its canvas were hit at all.
    uitest::MakeFullImage("silent", silent);
    EXPECT_EQ(NamesAt(centre), (Names{"transparent", "back"}));
    // A disabled canvas hides its graphics.
    canvas->SetEnabled(false);
    EXPECT_TRUE(NamesAt(centre).empty());
}

TEST_F(RaycastTest, GroupsGateTheirWholeSubtreeUnlessAChildIgnoresThem) {
    Canvas* canvas = uitest::MakeCanvas("Canvas");
    uitest::MakeFullImage("back", canvas);
    Image* popup = uitest::MakeImage("popup", canvas, {}, {400, 400});
    Image* inner = uitest::MakeImage("inner", popup, {}, {200, 200});
    Image* own = uitest::MakeImage("own", inner, {}, {50, 50});
    popup->gameObject().AddComponent<CanvasGroup>()->SetBlocksRaycasts(false);
    // The new group doesn't cut "own" off from the popup's group, so at first "own" is passed
    // through like its parents. Once it ignores parent groups, it alone of the popup's subtree is
    // hit.
    auto* ownGroup = own->gameObject().AddComponent<CanvasGroup>();
    EXPECT_EQ(NamesAt(centre), (Names{"back"}));
    ownGroup->SetIgnoreParentGroups(true);
    EXPECT_EQ(NamesAt(centre), (Names{"own", "back"}));

    // A group on a plain object above the canvas gates the canvas too.
    GameObject* holder = GameObject::Create("Holder");
    canvas->transform().SetParent(&holder->transform(), false);
    holder->AddComponent<CanvasGroup>()->SetBlocksRaycasts(false);
    // The holder's group now removes "back" as well. "own" stays, because ignoring parent groups
    // holds for groups above the canvas too.
    EXPECT_EQ(NamesAt(centre), (Names{"own"}));
}

TEST_F(RaycastTest, MaskedPartsCannotBeHit) {
    Canvas* canvas = uitest::MakeCanvas("Canvas");
    auto* viewport = uitest::MakeRect("Viewport", canvas, {}, {200, 200});
    viewport->gameObject().AddComponent<RectMask2D>();
    uitest::MakeImage("long", viewport, {}, {100, 1000});
    EXPECT_EQ(NamesAt(centre), (Names{"long"}));
    // The image reaches from y 167 to 1167 and so contains 817, but the viewport ends at 767. The
    // viewport has no graphic of its own, which leaves the list empty.
    EXPECT_TRUE(NamesAt({375, 667 + 150}).empty());
}

TEST_F(RaycastTest, RaycasterListsOnlyItsOwnCanvas) {
    Canvas* a = uitest::MakeCanvas("A");
    uitest::MakeFullImage("a", a);
    Canvas* b = uitest::MakeCanvas("B", "Default", 1);
    uitest::MakeFullImage("b", b);
    std::vector<RaycastResult> results;
    a->GetComponent<GraphicRaycaster>()->Raycast(centre, results);
    // "b" covers the same point on a canvas in front, so a second entry would mean that the
    // raycaster looked beyond its own canvas.
    ASSERT_EQ(results.size(), 1u);
    EXPECT_EQ(results[0].gameObject->name(), "a");
}

TEST_F(RaycastTest, PointerOverReflectsThisFramesPointer) {
    Canvas* canvas = uitest::MakeCanvas("Canvas");
    uitest::MakeImage("button", canvas, {}, {100, 100});
    Input::QueuePointerDown(0, centre);
    uitest::Step();
    EXPECT_TRUE(EventSystem::Get().IsPointerOverGameObject());
    ASSERT_NE(EventSystem::Get().pointerEnter(), nullptr);
    EXPECT_EQ(EventSystem::Get().pointerEnter()->name(), "button");
    Input::QueuePointerMove(0, {10, 10});
    uitest::Step();
    // The pointer was never released, so this follows what lies under it now and not what it
    // pressed.
    EXPECT_FALSE(EventSystem::Get().IsPointerOverGameObject());
    EXPECT_EQ(EventSystem::Get().pointerEnter(), nullptr);
}

} // namespace
