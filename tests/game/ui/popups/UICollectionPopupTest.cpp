// The collection popup: a cell for every kind, unlocked ones animated and named, locked ones grey
// and "?"; every opening shows the state of the moment; the row scrolls, and the first opening of
// the run scrolls it toward the highest kind.
#include <cmath>

#include "PopupsTestSupport.h"

#include "engine/physics/Layers.h"
#include "engine/ui/UIAfterimage.h"
#include "game/core/ObjectNames.h"
#include "game/ui/widgets/UIPopupMotion.h"

namespace game::testing {
namespace {

class UICollectionPopupTest : public PopupsTest {
protected:
    void OpenCollection() {
        Tap(game::ObjectNames::kCollectionButton);
        ASSERT_TRUE(StepUntil([&] { return popups.collection->IsOpen(); }, 5));
    }
    void CloseCollection() {
        Tap("Button Collection Close");
        ASSERT_FALSE(popups.collection->IsOpen());
    }
    // How far the row scrolls, in viewport units.
    float RowRange() const {
        const engine::ScrollRect& scroll = *popups.collection->scrollRect;
        return scroll.content()->rect().width - scroll.viewport()->rect().width;
    }
    // Every cell the viewport shows any of, it shows whole.
    void ExpectWholeCells() {
        const engine::Rect view = popups.collection->scrollRect->viewport()->ScreenRect();
        int shown = 0;
        for (const auto& ref : popups.collection->cells) {
            const engine::Rect cell = ref->GetComponent<engine::RectTransform>()->ScreenRect();
            const bool touches = cell.xMax() > view.xMin() + 0.5f && cell.xMin() < view.xMax() - 0.5f;
            if (!touches) {
                continue;
            }
            ++shown;
            EXPECT_GE(cell.xMin(), view.xMin() - 0.5f) << ref->gameObject().name() << " is cut on the left";
            EXPECT_LE(cell.xMax(), view.xMax() + 0.5f) << ref->gameObject().name() << " is cut on the right";
        }
        EXPECT_EQ(shown, 3);
    }
    UICollectionCell& Cell(int kind) {
        return *popups.collection->cells.at(static_cast<std::size_t>(kind - 1));
    }
    // Checks one cell's look against the unlocked / locked rule.
    void ExpectCell(int kind, bool unlocked, const std::string& name) {
        SCOPED_TRACE("kind " + std::to_string(kind));
        UICollectionCell& cell = Cell(kind);
        EXPECT_EQ(cell.number, kind);
        EXPECT_TRUE(cell.gameObject().activeSelf());
        ASSERT_NE(cell.Model(), nullptr);
        EXPECT_EQ(cell.Model()->name(), "Kind" + std::to_string(kind));
        EXPECT_EQ(cell.Model()->layer(), engine::Layers::NameToLayer("UI3D"));
        AnimalComponent* pet = cell.animalComponent.Get();
        ASSERT_NE(pet, nullptr);
        EXPECT_EQ(pet->animator->enabled(), unlocked);
        ASSERT_EQ(pet->renderer->sharedMaterials().size(), 1u);
        if (unlocked) {
            EXPECT_EQ(pet->renderer->sharedMaterials()[0], pet->textureMaterial);
        } else {
            EXPECT_EQ(pet->renderer->sharedMaterials()[0], ui->materialGrayscale);
        }
        EXPECT_EQ(cell.textNumber->text(), name);
    }
};

TEST_F(UICollectionPopupTest, ShowsEveryKindWithTheLockedOnesGreyed) {
    MakePopups();
    profile->SetMaxPetID(5);
    OpenCollection();
    ASSERT_EQ(popups.collection->cells.size(), static_cast<std::size_t>(config.kinds));
    StringBagStorage& bag = LogicDataManager::Instance()->StringBag();
    for (int k = 1; k <= config.kinds; ++k) {
        ExpectCell(k, k <= 5, k <= 5 ? bag.GetString("pet.kind" + std::to_string(k)) : "?");
    }
    EXPECT_EQ(Cell(4).textNumber->text(), "Dog");
    EXPECT_EQ(Cell(5).textNumber->text(), "Hamster");
}

TEST_F(UICollectionPopupTest, KindsUnlockedSinceTheLastOpeningShowUnlocked) {
    MakePopups();
    profile->SetMaxPetID(5);
    OpenCollection();
    engine::GameObject* model6 = Cell(6).Model();
    CloseCollection();
    profile->SetMaxPetID(6);
    OpenCollection();
    ASSERT_EQ(popups.collection->cells.size(), static_cast<std::size_t>(config.kinds)) << "cells are reused";
    EXPECT_EQ(Cell(6).Model(), model6) << "the model copy is reused";
    ExpectCell(6, true, "Pig");
    ExpectCell(7, false, "?");
}

TEST_F(UICollectionPopupTest, TheFirstOpeningOfTheRunScrollsTowardTheHighestKind) {
    MakePopups();
    profile->SetLastEnabledPetId(6);
    OpenCollection();
    engine::ScrollRect& scroll = *popups.collection->scrollRect;
    Step(90);
    // The row rests on the whole cell nearest to ((6 - 2) / (10 - 2)) of its range.
    const float range = RowRange();
    const float wanted = (6.0f - 2.0f) / (10.0f - 2.0f) * range;
    const float rest = scroll.horizontalNormalizedPosition() * range;
    EXPECT_LE(std::fabs(rest - wanted), popups.collection->cellPitch * 0.5f + 0.01f);
    ExpectWholeCells();
    // Later openings keep where the player left the row.
    scroll.SetHorizontalNormalizedPosition(0.9f);
    Step(90);
    const float left = scroll.horizontalNormalizedPosition();
    CloseCollection();
    profile->SetLastEnabledPetId(9);
    OpenCollection();
    Step(90);
    EXPECT_NEAR(scroll.horizontalNormalizedPosition(), left, 1e-3f);
}

TEST_F(UICollectionPopupTest, TheRowScrollsByDraggingAndRestsOnWholeCells) {
    MakePopups();
    OpenCollection();
    Step(2);
    engine::ScrollRect& scroll = *popups.collection->scrollRect;
    scroll.SetHorizontalNormalizedPosition(0.0f);
    Step(60);
    ExpectWholeCells();
    EXPECT_FALSE(popups.collection->moreLeft->activeSelf()) << "nothing more to the left at the start";
    EXPECT_TRUE(popups.collection->moreRight->activeSelf());
    const engine::Rect view = scroll.GetComponent<engine::RectTransform>()->ScreenRect();
    ASSERT_GT(popups.collection->scrollRect->content()->rect().width, view.width * 2.0f)
        << "ten cells do not fit the view";
    // Drags that stop between cells, slow and quick (a glide); the last one runs into the far end.
    const struct {
        float perStep;
        int steps;
    } drags[] = {{-23.0f, 10}, {-61.0f, 3}, {37.0f, 4}, {-90.0f, 20}};
    for (const auto& d : drags) {
        const engine::Vector2 from{view.x + view.width * 0.5f, view.y + view.height * 0.5f};
        engine::Input::QueuePointerDown(0, from);
        Step();
        for (int i = 1; i <= d.steps; ++i) {
            engine::Input::QueuePointerMove(0, {from.x + d.perStep * static_cast<float>(i), from.y});
            Step();
        }
        engine::Input::QueuePointerUp(0, {from.x + d.perStep * static_cast<float>(d.steps), from.y});
        Step(150);
        SCOPED_TRACE("drag of " + std::to_string(d.perStep * static_cast<float>(d.steps)));
        EXPECT_GT(scroll.horizontalNormalizedPosition(), 0.01f);
        ExpectWholeCells();
        EXPECT_TRUE(popups.collection->moreLeft->activeSelf());
    }
    EXPECT_NEAR(scroll.horizontalNormalizedPosition(), 1.0f, 1e-3f);
    EXPECT_FALSE(popups.collection->moreRight->activeSelf()) << "nothing more to the right at the end";
    EXPECT_TRUE(popups.collection->IsOpen()) << "a drag is no tap on the close button";
}

// The side arrows are buttons: each tap turns the row a view of whole cells that way, and an arrow
// is gone once there is nothing more on its side.
TEST_F(UICollectionPopupTest, TheSideArrowsTurnTheRowAPageAndHideAtTheEnds) {
    MakePopups();
    OpenCollection();
    Step(2);
    engine::ScrollRect& scroll = *popups.collection->scrollRect;
    scroll.SetHorizontalNormalizedPosition(0.0f);
    Step(60);
    const int shown = popups.collection->CellsShown();
    ASSERT_EQ(shown, 3);
    const float pitch = popups.collection->cellPitch;
    const float range = RowRange();
    const auto at = [&] { return scroll.horizontalNormalizedPosition() * range; };
    // Ten cells, three to a view: 0, 3, 6 cells on, then the far end (the seventh); and back.
    const struct {
        const char* arrow;
        float rest;
    } taps[] = {{"More Right", 3 * pitch}, {"More Right", 6 * pitch}, {"More Right", range},
                {"More Left", 4 * pitch},  {"More Left", pitch},      {"More Left", 0.0f}};
    for (const auto& tap : taps) {
        SCOPED_TRACE(std::string(tap.arrow) + " to " + std::to_string(tap.rest));
        ASSERT_TRUE(popups.collection->moreLeft->activeSelf() || std::string(tap.arrow) == "More Right");
        Tap(tap.arrow);
        Step(60);
        EXPECT_NEAR(at(), tap.rest, 0.5f);
        ExpectWholeCells();
    }
    EXPECT_FALSE(popups.collection->moreLeft->activeSelf());
    EXPECT_TRUE(popups.collection->moreRight->activeSelf());
    // At the far end the right arrow is gone; two quick taps on the left one add up.
    scroll.SetHorizontalNormalizedPosition(1.0f);
    Step(60);
    EXPECT_FALSE(popups.collection->moreRight->activeSelf());
    Tap("More Left");
    Tap("More Left");
    Step(60);
    EXPECT_NEAR(at(), pitch, 0.5f); // seven, four, one
    EXPECT_TRUE(popups.collection->IsOpen()) << "an arrow is no tap on the close button";
}

TEST_F(UICollectionPopupTest, TheBackKeyClosesIt) {
    MakePopups();
    OpenCollection();
    engine::Input::QueueBackKey();
    Step();
    EXPECT_FALSE(popups.collection->IsOpen());
    EXPECT_FALSE(screen.quit->gameObject().activeSelf());
}

TEST_F(UICollectionPopupTest, ItIsClosedAtOnceWhileItsAfterimageFades) {
    MakePopups();
    engine::UIAfterimage::Clear();
    OpenCollection();
    Step(30);
    Tap("Button Collection Close");
    // Closed for every rule in the frame of the tap; only its look lingers.
    EXPECT_FALSE(popups.collection->IsOpen());
    EXPECT_FALSE(ui->IsPopupOpended());
    EXPECT_EQ(engine::UIAfterimage::Count(), 1u);
    Step(static_cast<int>(std::ceil(UIPopupMotion::kCloseSeconds * 60.0f)) + 1);
    EXPECT_EQ(engine::UIAfterimage::Count(), 0u);
    // One hidden with what holds it is not closing: it leaves no afterimage.
    OpenCollection();
    engine::Transform* slot = popups.collection->transform().parent();
    slot->gameObject().SetActive(false);
    EXPECT_EQ(engine::UIAfterimage::Count(), 0u);
    slot->gameObject().SetActive(true);
}

TEST(UICollectionSortPosition, StaysInsideTheRow) {
    struct Case {
        int last, kinds;
        float position;
    };
    const Case cases[] = {
        {6, 10, 0.5f},
        {2, 10, 0.0f},
        {10, 10, 1.0f},
        {30, 30, 1.0f},
        // A first kind would scroll before the row's start; two kinds have no position to take.
        {1, 10, 0.0f},
        {2, 2, 0.0f},
        {1, 2, 0.0f},
    };
    for (const Case& c : cases) {
        EXPECT_FLOAT_EQ(UICollectionPopup::SortPosition(c.last, c.kinds), c.position)
            << c.last << " of " << c.kinds;
    }
}

} // namespace
} // namespace game::testing
