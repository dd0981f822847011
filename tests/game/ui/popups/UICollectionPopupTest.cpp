// The collection popup: a cell for every kind, unlocked ones animated and named, locked ones grey
// and "?"; every opening shows the state of the moment; the row scrolls, and the first opening of
// the run scrolls it toward the highest kind.
#include "PopupsTestSupport.h"

#include "engine/physics/Layers.h"

namespace game::testing {
namespace {

class UICollectionPopupTest : public PopupsTest {
protected:
    void OpenCollection() {
        Tap("Button Collection");
        ASSERT_TRUE(StepUntil([&] { return popups.collection->IsOpen(); }, 5));
    }
    void CloseCollection() {
        Tap("Button Collection Close");
        ASSERT_FALSE(popups.collection->IsOpen());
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
    Step(2);
    EXPECT_NEAR(scroll.horizontalNormalizedPosition(), (6.0f - 2.0f) / (10.0f - 2.0f), 1e-3f);
    // Later openings keep where the player left the row.
    scroll.SetHorizontalNormalizedPosition(0.9f);
    CloseCollection();
    profile->SetLastEnabledPetId(9);
    OpenCollection();
    Step(2);
    EXPECT_NEAR(scroll.horizontalNormalizedPosition(), 0.9f, 1e-3f);
}

TEST_F(UICollectionPopupTest, TheRowScrollsByDragging) {
    MakePopups();
    OpenCollection();
    Step(2);
    engine::ScrollRect& scroll = *popups.collection->scrollRect;
    scroll.SetHorizontalNormalizedPosition(0.0f);
    const engine::Rect view = scroll.GetComponent<engine::RectTransform>()->ScreenRect();
    ASSERT_GT(popups.collection->scrollRect->content()->rect().width, view.width * 2.0f)
        << "ten cells do not fit the view";
    const engine::Vector2 from{view.x + view.width * 0.8f, view.y + view.height * 0.5f};
    engine::Input::QueuePointerDown(0, from);
    Step();
    for (int i = 1; i <= 10; ++i) {
        engine::Input::QueuePointerMove(0, {from.x - 30.0f * static_cast<float>(i), from.y});
        Step();
    }
    engine::Input::QueuePointerUp(0, {from.x - 300.0f, from.y});
    Step();
    EXPECT_GT(scroll.horizontalNormalizedPosition(), 0.1f);
    EXPECT_TRUE(popups.collection->IsOpen()) << "a drag is no tap on the close button";
}

TEST_F(UICollectionPopupTest, TheBackKeyClosesIt) {
    MakePopups();
    OpenCollection();
    engine::Input::QueueBackKey();
    Step();
    EXPECT_FALSE(popups.collection->IsOpen());
    EXPECT_FALSE(screen.quit->gameObject().activeSelf());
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
