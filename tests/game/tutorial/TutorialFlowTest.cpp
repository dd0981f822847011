// The tutorial as a first-time and a returning player meet it: the play-button step, the guided
// first merge, held starts, the other button steps and the merge step's pet selection.
#include <gtest/gtest.h>

#include "game/core/ObjectNames.h"
#include "game/ui/popups/PopupsBuilder.h"
#include "tests/game/tutorial/TutorialTestSupport.h"

namespace game::testing {
namespace {

using Type = TutorialManager::Type;

class TutorialFlowTest : public TutorialTest {
protected:
    int Started() const { return m_started; }

    void SetUp() override {
        TutorialTest::SetUp();
        m_token = TutorialManager::TutorialStartedEvent.Subscribe([this] { ++m_started; });
    }
    void TearDown() override {
        TutorialManager::TutorialStartedEvent.Unsubscribe(m_token);
        TutorialTest::TearDown();
    }

    // The first step shown on a fresh install, after the menu.
    void StartFirstStep() {
        MakeTutorialScene();
        SetMenu();
        ASSERT_TRUE(manager->IsTutorial());
        ASSERT_EQ(manager->CurrentTutorial(), Type::PurchasePet);
    }

    // The same control, and the message under the key, at label height y.
    void ExpectPointing(const std::string& control, const std::string& key, float y) const {
        EXPECT_TRUE(Lifted(control)) << control;
        EXPECT_TRUE(manager->pointer->gameObject().activeInHierarchy());
        EXPECT_TRUE(manager->textMessage->enabled());
        EXPECT_EQ(manager->textMessage->text(), TextOf(key));
        EXPECT_FLOAT_EQ(manager->textMessage->rectTransform()->anchoredPosition().y, y);
    }

private:
    int m_started = 0;
    engine::EventToken m_token = 0;
};

TEST_F(TutorialFlowTest, FirstTimePlayerIsPointedAtPlayAndOnlyThatButtonWorks) {
    StartFirstStep();
    EXPECT_EQ(engine::Prefs::GetInt(TutorialManager::kPurchasePetKey, 0), 1);
    EXPECT_EQ(engine::Prefs::GetInt(TutorialManager::kPurchasePetsKey, 0), 0);
    EXPECT_EQ(Started(), 1);
    EXPECT_TRUE(OverlayShown());
    ExpectPointing(game::ObjectNames::kPlayButton, "message.tutorial.purchasepetbutton", -340.0f);
    EXPECT_EQ(analytics->events, std::vector<std::string>{"tutorial_begin"});
    // Lifted with its place kept: the pointer stands 60 units above its centre, on its anchors.
    engine::RectTransform* play = Find(game::ObjectNames::kPlayButton)->GetComponent<engine::RectTransform>();
    EXPECT_EQ(manager->pointer->rect->anchorMin(), play->anchorMin());
    EXPECT_EQ(manager->pointer->startPoint, play->anchoredPosition() + engine::Vector2(0.0f, 60.0f));
    EXPECT_EQ(manager->pointer->movePoint, play->anchoredPosition() + engine::Vector2(0.0f, 30.0f));
    EXPECT_TRUE(manager->pointer->objectDown->activeSelf());

    // Taps on anything else land on the dimmed background.
    profile->SetPurchaseAnimalCount(3);
    const int pets = static_cast<int>(profile->PetIDs().size());
    EXPECT_FALSE(manager->CheckCanTouch(ScreenOf(game::ObjectNames::kPurchaseButton)));
    EXPECT_TRUE(manager->CheckCanTouch(ScreenOf(game::ObjectNames::kPlayButton)));
    Tap(game::ObjectNames::kPurchaseButton);
    Tap(game::ObjectNames::kSpeedButton);
    StepSeconds(0.5f);
    EXPECT_EQ(profile->PurchaseAnimalCount(), 3);
    EXPECT_EQ(static_cast<int>(profile->PetIDs().size()), pets);
    EXPECT_EQ(manager->CurrentTutorial(), Type::PurchasePet);
    EXPECT_FALSE(manager->Is3DTutorial());

    // The highlighted button goes through; it is put back before the stage's pets arrive.
    Tap(game::ObjectNames::kPlayButton);
    EXPECT_FALSE(Lifted(game::ObjectNames::kPlayButton));
    EXPECT_EQ(Find(game::ObjectNames::kPlayButton)->transform().parent()->gameObject().name(), "Menu Bottom");
    ASSERT_TRUE(StepUntil([&] { return manager->Is3DTutorial(); }, 300));
    EXPECT_EQ(pen->State, STATE::TUTORIAL);
    EXPECT_EQ(manager->CurrentTutorial(), Type::Nothing);
    EXPECT_EQ(Started(), 2);
}

TEST_F(TutorialFlowTest, FirstMergeAcceptsOnlyTheGuidedPair) {
    StartFirstStep();
    Tap(game::ObjectNames::kPlayButton);
    ASSERT_TRUE(StepUntil([&] { return manager->Is3DTutorial(); }, 300));
    Step(3);
    // Stage pets carry zero-based IDs: the pair is of kind basicAnimal − 1.
    const int guided = config.basicAnimal - 1;
    ASSERT_EQ(manager->mergePets.size(), 2u);
    EXPECT_EQ(manager->mergePets[0]->ID, guided);
    EXPECT_EQ(manager->mergePets[1]->ID, guided);
    EXPECT_EQ(manager->mergePets[0].Get(), PetsOf(guided)[0]);
    EXPECT_TRUE(pen->IsBlockedByTutorial(0));
    EXPECT_FALSE(pen->IsBlockedByTutorial(guided));
    // The merge overlay shows the pets again through the tutorial camera, which sees what the
    // pen camera sees (touches go through it while a tutorial runs).
    EXPECT_TRUE(tutorialCamera->enabled());
    EXPECT_FLOAT_EQ(tutorialCamera->orthographicSize, camera->orthographicSize);
    EXPECT_EQ(tutorialCamera->transform().position(), camera->transform().position());
    EXPECT_EQ(manager->textMessage3D->text(), TextOf("message.tutorial.merge"));
    // The stage clock waits for the guided merge.
    const float time = ui->CurrentTime;

    // Another kind's twins do not merge.
    std::vector<AnimalComponent*> others = PetsOf(0);
    ASSERT_EQ(others.size(), 2u);
    DragOnto(*others[0], *others[1]);
    StepSeconds(2.0f);
    EXPECT_EQ(PetsOf(0).size(), 2u);
    EXPECT_TRUE(manager->Is3DTutorial());
    EXPECT_EQ(ui->CurrentTime, time);

    // The guided pair merges; the stage then runs as usual.
    AnimalComponent* first = manager->mergePets[0].Get();
    AnimalComponent* second = manager->mergePets[1].Get();
    DragOnto(*first, *second);
    EXPECT_FALSE(OverlayShown());
    EXPECT_EQ(pen->State, STATE::GAME);
    EXPECT_TRUE(ui->isSpawn);
    EXPECT_FALSE(ui->isContinue);
    EXPECT_FALSE(tutorialCamera->enabled());
    ASSERT_TRUE(StepUntil([&] { return !manager->IsTutorial(); }, 600));
    EXPECT_TRUE(PetsOf(guided).empty());
    EXPECT_TRUE(manager->mergePets.empty());
    EXPECT_FALSE(manager->Is3DTutorial());
    EXPECT_FALSE(pen->IsBlockedByTutorial(0));
    EXPECT_LT(ui->CurrentTime, time);
    EXPECT_EQ(engine::Prefs::GetInt(TutorialManager::kPurchasePetKey, 0), 1);
}

// Both triggers of the first step: the menu at level 1 and the logo's fade-out at reset count 0.
struct ReturningCase {
    const char* name;
    bool flagged; // the step was started in an earlier run
    int started;  // displays seen
};

class TutorialTriggerTest : public TutorialFlowTest, public ::testing::WithParamInterface<ReturningCase> {};

TEST_P(TutorialTriggerTest, FirstStepStartsAtMostOncePerInstall) {
    const ReturningCase& c = GetParam();
    if (c.flagged) {
        engine::Prefs::SetInt(TutorialManager::kPurchasePetKey, 1);
    }
    MakeTutorialScene();
    SetMenu();
    ui->PlayLogo();
    StepSeconds(2.5f);
    EXPECT_EQ(Started(), c.started);
    EXPECT_EQ(manager->IsTutorial(), !c.flagged);
    EXPECT_EQ(OverlayShown(), !c.flagged);
    EXPECT_EQ(Lifted(game::ObjectNames::kPlayButton), !c.flagged);
    EXPECT_EQ(engine::Prefs::GetInt(TutorialManager::kPurchasePetKey, 0), 1);
    if (c.flagged) {
        // A returning player plays a stage without a guided merge.
        Tap(game::ObjectNames::kPlayButton);
        ASSERT_TRUE(StepUntil([&] { return pen->State == STATE::GAME; }, 300));
        EXPECT_FALSE(manager->IsTutorial());
        EXPECT_TRUE(manager->mergePets.empty());
        EXPECT_FALSE(pen->IsBlockedByTutorial(0));
    }
}

INSTANTIATE_TEST_SUITE_P(Players, TutorialTriggerTest,
                         ::testing::Values(ReturningCase{"FirstTime", false, 1},
                                           ReturningCase{"Returning", true, 0}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(TutorialFlowTest, StartWaitsForOpenPopupAndKeepsItsFlag) {
    MakeTutorialScene();
    screen.alert->gameObject().SetActive(true);
    SetMenu();
    EXPECT_FALSE(manager->IsTutorial());
    EXPECT_TRUE(manager->IsHoldOnState());
    EXPECT_FALSE(OverlayShown());
    // Stored when the start was asked for, so a restart now would not offer it again.
    EXPECT_EQ(engine::Prefs::GetInt(TutorialManager::kPurchasePetKey, 0), 1);
    Step(10);
    EXPECT_FALSE(manager->IsTutorial());

    screen.alert->gameObject().SetActive(false);
    Step();
    EXPECT_FALSE(manager->IsHoldOnState());
    EXPECT_TRUE(manager->IsTutorial());
    ExpectPointing(game::ObjectNames::kPlayButton, "message.tutorial.purchasepetbutton", -340.0f);
    EXPECT_EQ(Started(), 1);
}

TEST_F(TutorialFlowTest, MergeStepWaitsForSecondControllablePetAndLimitsTouches) {
    MakeTutorialScene();
    engine::Prefs::SetInt(TutorialManager::kPurchasePetKey, 1);
    SetMenu();
    pen->State = STATE::TUTORIAL;
    // The menu shows one pet of each kind: one of kind 1.
    ASSERT_EQ(PetsOf(1).size(), 1u);
    int starts = 0;
    manager->PlayMergeTutorial(
        1, [&] { ++starts; }, nullptr);
    EXPECT_TRUE(manager->IsHoldOnState());
    EXPECT_FALSE(manager->Is3DTutorial());
    ASSERT_EQ(manager->mergePets.size(), 1u);
    EXPECT_TRUE(pen->IsBlockedByTutorial(2));
    EXPECT_FALSE(pen->IsBlockedByTutorial(1));
    Step(5);
    EXPECT_FALSE(manager->Is3DTutorial());

    // An uncontrollable twin does not count; a controllable one shows the step next frame.
    AnimalComponent* twin = pen->SummonAnimal(1, {4.0f, 0.0f, 4.0f}, false);
    twin->isControllable = false;
    Step(3);
    EXPECT_FALSE(manager->Is3DTutorial());
    twin->isControllable = true;
    Step();
    EXPECT_TRUE(manager->Is3DTutorial());
    EXPECT_TRUE(manager->IsTutorial());
    EXPECT_FALSE(manager->IsHoldOnState());
    ASSERT_EQ(manager->mergePets.size(), 2u);
    EXPECT_EQ(manager->mergePets[1].Get(), twin);
    EXPECT_EQ(starts, 0);
}

TEST_F(TutorialFlowTest, SecondPurchaseReportGuidesMergeThatFreesThePenWhenItStarts) {
    StartFirstStep();
    manager->PurchasePetButtonClicked();
    EXPECT_EQ(manager->purchasePetCount, 1);
    EXPECT_TRUE(OverlayShown());
    manager->PurchasePetButtonClicked();
    EXPECT_FALSE(Lifted(game::ObjectNames::kPlayButton));
    // Only the menu's pet of kind 1 so far: held until a second one comes.
    EXPECT_FALSE(manager->IsTutorial());
    EXPECT_TRUE(manager->IsHoldOnState());
    AnimalComponent* twin = pen->SummonAnimal(1, {3.0f, 0.0f, 3.0f}, false);
    ASSERT_TRUE(StepUntil([&] { return manager->Is3DTutorial(); }, 300));
    EXPECT_TRUE(pen->IsBlockedByTutorial(2));

    // Its start ends the tutorial, so the pen never reports the end of this merge; the pair
    // must not keep every other kind locked.
    twin->TryMerge(PetsOf(1)[0]);
    EXPECT_FALSE(manager->IsTutorial());
    EXPECT_FALSE(OverlayShown());
    EXPECT_FALSE(pen->IsBlockedByTutorial(2));
    EXPECT_TRUE(StepUntil([&] { return PetsOf(1).empty(); }, 900)) << PetsOf(1).size();
}

// The speed step's second message stands above the arrow that points at the purchase button.
constexpr float kSecondSpeedLabelY = -260.0f;

struct SpeedCase {
    int charges;
    int expected;
};

class TutorialSpeedTest : public TutorialFlowTest, public ::testing::WithParamInterface<SpeedCase> {};

TEST_P(TutorialSpeedTest, SpeedStepMovesOnToPurchaseButtonWithACharge) {
    MakeTutorialScene();
    engine::Prefs::SetInt(TutorialManager::kPurchasePetKey, 1);
    SetMenu();
    profile->SetPurchaseAnimalCount(GetParam().charges);
    manager->Startx2ButtonTutorial();
    ExpectPointing(game::ObjectNames::kSpeedButton, "message.tutorial.2xbutton1", -55.0f);
    EXPECT_FALSE(ui->Boosters().Refs().imageSpeedADIcon->gameObject().activeSelf());

    Tap(game::ObjectNames::kSpeedButton);
    EXPECT_EQ(manager->CurrentTutorial(), Type::Speed);
    EXPECT_FALSE(Lifted(game::ObjectNames::kSpeedButton));
    ExpectPointing(game::ObjectNames::kPurchaseButton, "message.tutorial.2xbutton2", kSecondSpeedLabelY);
    EXPECT_EQ(profile->PurchaseAnimalCount(), GetParam().expected);
    // The message (two lines in some languages fill its box) stays clear of the bobbing arrow.
    Step();
    const engine::Rect box = manager->imageMessageBox->rectTransform()->ScreenRect();
    engine::RectTransform* arrow = manager->pointer->objectDown->GetComponent<engine::RectTransform>();
    for (const engine::Vector2 at : {manager->pointer->startPoint, manager->pointer->movePoint}) {
        manager->pointer->rect->SetAnchoredPosition(at);
        const engine::Rect both = engine::Rect::Intersect(box, arrow->ScreenRect());
        EXPECT_FALSE(both.width > 0.0f && both.height > 0.0f) << "the arrow covers the message";
    }

    Tap(game::ObjectNames::kPurchaseButton);
    EXPECT_FALSE(manager->IsTutorial());
    EXPECT_FALSE(OverlayShown());
    EXPECT_FALSE(Lifted(game::ObjectNames::kPurchaseButton));
    EXPECT_EQ(Find(game::ObjectNames::kPurchaseButton)->transform().parent()->gameObject().name(),
              "Menu Bottom");
}

INSTANTIATE_TEST_SUITE_P(Charges, TutorialSpeedTest, ::testing::Values(SpeedCase{0, 1}, SpeedCase{3, 3}));

TEST_F(TutorialFlowTest, UpgradeStepKeepsTheDimUntilThePopupsFreeButtonLiftedAboveItIsPressed) {
    MakeTutorialScene();
    PopupsBuilder::Build(screen);
    engine::Prefs::SetInt(TutorialManager::kPurchasePetKey, 1);
    SetMenu();
    const int kind = profile->CurrentPetId();

    manager->StartUpgradeButtonTutorial();
    ExpectPointing(game::ObjectNames::kUpgradeButton, "message.tutorial.upgradebutton1", 0.0f);
    Tap(game::ObjectNames::kUpgradeButton);
    EXPECT_TRUE(manager->IsTutorial());
    EXPECT_TRUE(OverlayShown());
    EXPECT_TRUE(manager->imageBackground->isActiveAndEnabled());
    EXPECT_FALSE(manager->pointer->gameObject().activeSelf());
    EXPECT_FALSE(manager->textMessage->enabled());
    EXPECT_FALSE(Lifted(game::ObjectNames::kUpgradeButton));
    ASSERT_TRUE(Active("UIUpgradePopup"));

    // The popup tells the tutorial once it has opened: its free button comes up above the dim.
    ASSERT_TRUE(StepUntil([&] { return Lifted("Button Upgrade Pet (Tutorial)"); }, 60));
    ExpectPointing("Button Upgrade Pet (Tutorial)", "message.tutorial.upgradebutton2", -490.0f);
    const engine::Vector2 at =
        Find("Button Upgrade Pet (Tutorial)")->GetComponent<engine::RectTransform>()->anchoredPosition();
    EXPECT_EQ(manager->pointer->startPoint, at - engine::Vector2(0.0f, 60.0f));
    EXPECT_EQ(manager->pointer->movePoint, at - engine::Vector2(0.0f, 30.0f));
    EXPECT_TRUE(manager->pointer->objectUp->activeSelf());
    EXPECT_FALSE(manager->pointer->objectDown->activeSelf());
    EXPECT_EQ(std::count(analytics->events.begin(), analytics->events.end(), "tutorial_complete"), 0);

    // A player's tap reaches it: the upgrade is free and the step ends.
    Tap("Button Upgrade Pet (Tutorial)");
    EXPECT_EQ(profile->CurrentPetId(), kind + 1);
    EXPECT_FALSE(manager->IsTutorial());
    EXPECT_FALSE(OverlayShown());
    EXPECT_FALSE(Active("UIUpgradePopup"));
    EXPECT_FALSE(Lifted("Button Upgrade Pet (Tutorial)"));
    EXPECT_EQ(analytics->events, std::vector<std::string>{"tutorial_complete"});
}

TEST_F(TutorialFlowTest, UpgradeStepWithoutThePopupsButtonLetsThePlayerGo) {
    MakeTutorialScene();
    engine::Prefs::SetInt(TutorialManager::kPurchasePetKey, 1);
    SetMenu();
    manager->StartUpgradeButtonTutorial();
    Tap(game::ObjectNames::kUpgradeButton);
    manager->UpgradePopupOpened(); // a popup without the free button
    EXPECT_FALSE(manager->IsTutorial());
    EXPECT_FALSE(OverlayShown());
}

TEST_F(TutorialFlowTest, StepWithoutItsControlDoesNotLockTheScreen) {
    MakeTutorialScene();
    engine::Prefs::SetInt(TutorialManager::kPurchasePetKey, 1);
    SetMenu();
    // The ad-pet button stays hidden in this game.
    ASSERT_FALSE(Active(game::ObjectNames::kAdAnimalButton));
    manager->CheckAndStartTutorial(TutorialManager::kPurchasePetsKey,
                                   [this] { manager->StartPurchasePetsButtonTutorial(); });
    EXPECT_EQ(engine::Prefs::GetInt(TutorialManager::kPurchasePetsKey, 0), 1);
    EXPECT_FALSE(manager->IsTutorial());
    EXPECT_FALSE(OverlayShown());
    EXPECT_EQ(manager->CurrentTutorial(), Type::Nothing);
    profile->SetPurchaseAnimalCount(3);
    Tap(game::ObjectNames::kPurchaseButton);
    EXPECT_EQ(profile->PurchaseAnimalCount(), 2);
}

TEST_F(TutorialFlowTest, TenPetsStepGuidesTwoMergesInARow) {
    MakeTutorialScene();
    engine::Prefs::SetInt(TutorialManager::kPurchasePetKey, 1);
    SetMenu();
    pen->State = STATE::TUTORIAL;
    // Shown for the step's sake: the screen keeps it hidden.
    ui->Boosters().Refs().objectADAnimalButton->SetActive(true);
    manager->StartPurchasePetsButtonTutorial();
    ExpectPointing(game::ObjectNames::kAdAnimalButton, "message.tutorial.purchase10xpetsbutton", -340.0f);
    manager->PurchasePetsButtonClicked();
    EXPECT_TRUE(manager->IsTutorial());
    EXPECT_FALSE(Lifted(game::ObjectNames::kAdAnimalButton));
    EXPECT_FALSE(manager->imageBackground->gameObject().activeSelf());

    pen->SummonAnimal(1, {3.0f, 0.0f, 3.0f}, false);
    pen->SummonAnimal(2, {-3.0f, 0.0f, -3.0f}, false);
    manager->PurchasePetsDone();
    ASSERT_TRUE(StepUntil([&] { return manager->Is3DTutorial(); }, 300));
    EXPECT_EQ(manager->mergePets[0]->ID, 1);
    PetsOf(1)[1]->TryMerge(PetsOf(1)[0]);
    EXPECT_FALSE(OverlayShown());
    ASSERT_TRUE(StepUntil([&] { return PetsOf(1).empty(); }, 600));
    // The second merge follows at once, on kind 2.
    ASSERT_EQ(manager->mergePets.size(), 2u);
    EXPECT_EQ(manager->mergePets[0]->ID, 2);
    EXPECT_TRUE(manager->Is3DTutorial());
    AnimalComponent* a = manager->mergePets[0].Get();
    AnimalComponent* b = manager->mergePets[1].Get();
    b->TryMerge(a);
    ASSERT_TRUE(StepUntil([&] { return !manager->IsTutorial(); }, 600));
    EXPECT_TRUE(manager->mergePets.empty());
    EXPECT_EQ(manager->CurrentTutorial(), Type::Nothing);
}

} // namespace
} // namespace game::testing
