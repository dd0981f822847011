// The reset (rebirth): the popup previews the next reward, the alert asks once more, and the
// profile is reset behind the full-screen transition before the new reward model shows up.
#include "OptionsTestSupport.h"

#include "game/core/ObjectNames.h"
#include "game/data/LogicDataManager.h"
#include "game/world/EffectComponent.h"

namespace game::testing {
namespace {

// Drives the reset from the button to the new trophy on a main screen whose pen is already full of
// pets. The popup closes into the alert, confirming starts the transition, and the profile changes
// while the transition still covers the screen. Two rows of models are read throughout: the one in
// the world shows what is earned, the one in the popup shows what comes next. Tests about those
// rows set the reset count directly and refresh them by hand, without going through the
// transition. The helpers turn both rows into vectors of flags, so a whole row is compared at
// once.
class ResetTest : public OptionsTest {
protected:
    void SetUp() override {
        OptionsTest::SetUp();
        MakeOptionsScreen();
        // A copy of the bound templates is changed and bound back whole, so the other effects keep
        // the templates they had.
        PenEffects::Templates effects = pen->Effects().Refs();
        effects.resetRewardEffectTemplate = EffectTemplate("ResetRewardEffect", 1.0f);
        pen->Effects().Bind(effects);
        ui->SetMenu();
        // Pets arrive over several frames. Waiting for the full count gives each test a settled
        // pen, which CancellingChangesNothing compares against at its end.
        ASSERT_TRUE(StepUntil([&] { return StagePetCount() == profile->MaxPetID(); }, 120));
    }

    // Reads the models' own active flags and not their parents', so a hidden popup does not by
    // itself make its row read as empty.
    static std::vector<bool> Shown(const ResetRewardModels& row) {
        std::vector<bool> shown;
        for (const auto& model : row.resetRewardModels) {
            shown.push_back(model->activeSelf());
        }
        return shown;
    }
    // An index outside the row gives all false, so Only(-1) stands for "no model shown". The
    // vector has kRewardModelCount entries, so a row of another length never compares equal.
    static std::vector<bool> Only(int index) {
        std::vector<bool> v(ResetBuilder::kRewardModelCount, false);
        if (index >= 0 && index < ResetBuilder::kRewardModelCount) {
            v[static_cast<std::size_t>(index)] = true;
        }
        return v;
    }
    // The count is capped at the row's length: a profile with more resets than there are models
    // expects a full row, and FirstN(0) expects an empty one.
    static std::vector<bool> FirstN(int n) {
        std::vector<bool> v(ResetBuilder::kRewardModelCount, false);
        for (int i = 0; i < n && i < ResetBuilder::kRewardModelCount; ++i) {
            v[static_cast<std::size_t>(i)] = true;
        }
        return v;
    }
    const ResetRewardModels& Preview() const { return *resetPopup->resetRewardModels; }
};

// Follows one reset from start to end. The order of the checks matters, since many of them hold
// only at one moment of the transition.
TEST_F(ResetTest, ConfirmedResetRestartsPetProgressBehindTheTransitionAndShowsTheReward) {
    // The current and last enabled kinds start at 4 and 5, so finding both at 1 later shows that
    // the reset moved them.
    profile->SetCurrentPetId(4);
    profile->SetLastEnabledPetId(5);
    profile->SetMaxPetID(6);
    // Kept to show that the level survives the reset while the pet progress does not.
    const int level = profile->Level();
    ASSERT_EQ(Shown(*worldRow), FirstN(0));
    // The bar shows the old progress: kinds 5 and 6 beside it, and a full bar.
    pen->SummonAnimal(5, false);
    pen->SummonAnimal(5, false);
    ui->RefreshProgress();
    StepSeconds(UIProgressFill::kFullSeconds + 0.1f); // the bar fills over a moment
    ASSERT_EQ(ui->NextKindBar().Refs().textProgress->text(), "100%");

    Tap(game::ObjectNames::kResetButton);
    ASSERT_TRUE(resetPopup->IsOpen());
    // With no resets done the popup offers model 0, while the row in the world is still empty.
    EXPECT_EQ(Shown(Preview()), Only(0));
    // The action on the left, the way out on the right: the order of the alert that confirms it.
    const auto centreX = [](const std::string& name) {
        // Centres are compared in screen space, so the buttons may have different parents or
        // widths.
        const engine::Rect r = Find(name)->GetComponent<engine::RectTransform>()->ScreenRect();
        return r.x + r.width * 0.5f;
    };
    EXPECT_LT(centreX("Button Rebirth"), centreX("Button Reset Close"));
    Tap("Button Rebirth");
    EXPECT_FALSE(resetPopup->IsOpen());
    ASSERT_TRUE(screen.alert->gameObject().activeSelf());
    EXPECT_EQ(profile->ResetCount(), 0) << "nothing happens before the player confirms";
    EXPECT_LT(centreX("Button Okay"), centreX(game::ObjectNames::kCancelButton));
    // Titled as the rebirth's question, the message under the title.
    ASSERT_TRUE(screen.alert->textTitle->gameObject().activeSelf());
    EXPECT_EQ(screen.alert->textTitle->text(),
              LogicDataManager::Instance()->StringBag().GetString("ui.reset.title"));
    const engine::Rect title = screen.alert->textTitle->GetComponent<engine::RectTransform>()->ScreenRect();
    const engine::Rect message =
        screen.alert->textMessage->GetComponent<engine::RectTransform>()->ScreenRect();
    // Screen y grows upwards here: the top edge of the message must not pass the bottom edge of
    // the title, with half a pixel allowed for rounding.
    EXPECT_LE(message.y + message.height, title.y + 0.5f);

    Tap("Button Okay");
    UIResetEffect& effect = *parts.reset.effect;
    EXPECT_TRUE(effect.IsDisplayed());
    EXPECT_EQ(profile->ResetCount(), 0) << "the profile waits until the screen is covered";
    // Stops in the frame where the count becomes 1. The checks that follow describe that frame,
    // with the effect still displayed and the trophy row not yet refreshed.
    ASSERT_TRUE(StepUntil([&] { return profile->ResetCount() == 1; }, 120));
    EXPECT_TRUE(effect.IsDisplayed());
    EXPECT_EQ(Shown(*worldRow), FirstN(0)) << "the reward appears while the screen uncovers";
    EXPECT_EQ(profile->CurrentPetId(), 1);
    EXPECT_EQ(profile->LastEnabledPetId(), 1);
    EXPECT_EQ(profile->MaxPetID(), config.basicAnimal);
    EXPECT_EQ(profile->Level(), level);
    // Read from the store and not from the profile, to show the count was written. The default of
    // -1 cannot be mistaken for a stored count.
    EXPECT_EQ(engine::Prefs::GetInt(std::string(UserManager::kResetCountKey), -1), 1);
    // The profile values above were read in the frame of the reset itself; the pen and the bar are
    // read one frame later.
    Step();
    EXPECT_EQ(StagePetCount(), 0);
    EXPECT_TRUE(pen->goldfish);
    // The bar starts over: the first kind beside it, the second greyed, nothing in the pen yet.
    const auto firstChild = [](const engine::GameObject& anchor) {
        // An anchor without a child gives an empty name, so a missing pet fails the comparison
        // below instead of reading a child that is not there.
        return anchor.transform().childCount() > 0 ? anchor.transform().GetChild(0)->gameObject().name()
                                                   : std::string();
    };
    EXPECT_EQ(firstChild(*ui->NextKindBar().Refs().parentCurrentPet), "Kind1");
    EXPECT_EQ(firstChild(*ui->NextKindBar().Refs().parentNextPet), "Kind2");
    EXPECT_EQ(ui->NextKindBar().Refs().textProgress->text(), "0%");
    EXPECT_TRUE(ui->NextKindBar().Refs().slider->gameObject().activeSelf());

    // The row fills some time after the profile changed, so it is waited for separately, and
    // before the transition ends.
    ASSERT_TRUE(StepUntil([&] { return Shown(*worldRow) == FirstN(1); }, 120));
    EXPECT_NE(Find("ResetRewardEffect"), nullptr) << "the new model gets its effect";
    ASSERT_TRUE(StepUntil([&] { return !effect.IsDisplayed(); }, 120));
    EXPECT_FALSE(resetPopup->IsResetting());

    // The next offer previews the second model.
    Tap(game::ObjectNames::kResetButton);
    // The count is now 1: model 0 stands in the world and the popup moves on to model 1.
    EXPECT_EQ(Shown(Preview()), Only(1));
}

// The title set beforehand belongs to the next DrawPopup call alone. The second alert sets none,
// so it must hide the title and move its message back up.
TEST_F(ResetTest, ATitleIsForOneAlertOnly) {
    screen.alert->SetNextTitle("Title");
    screen.alert->DrawPopup("first", true, nullptr, nullptr, "", "");
    EXPECT_TRUE(screen.alert->textTitle->gameObject().activeSelf());
    // The message's height on the card while a title is above it, to compare with the untitled
    // alert.
    const float titledTop =
        screen.alert->textMessage->GetComponent<engine::RectTransform>()->anchoredPosition().y;
    screen.alert->OnClickCancelButton();
    screen.alert->DrawPopup("second", false, nullptr, nullptr, "", "");
    EXPECT_FALSE(screen.alert->textTitle->gameObject().activeSelf());
    EXPECT_GT(screen.alert->textMessage->GetComponent<engine::RectTransform>()->anchoredPosition().y,
              titledTop)
        << "the message has the card to itself again";
}

// Tries both ways out, closing the popup and cancelling the alert behind it.
TEST_F(ResetTest, CancellingChangesNothing) {
    Tap(game::ObjectNames::kResetButton);
    Tap("Button Reset Close");
    EXPECT_FALSE(resetPopup->IsOpen());
    Tap(game::ObjectNames::kResetButton);
    Tap("Button Rebirth");
    Tap(game::ObjectNames::kCancelButton);
    // Long enough for a reset started by mistake to show up in the count or the pen.
    StepSeconds(3.0f);
    EXPECT_EQ(profile->ResetCount(), 0);
    EXPECT_FALSE(parts.reset.effect->IsDisplayed());
    EXPECT_EQ(StagePetCount(), profile->MaxPetID());
}

TEST_F(ResetTest, RowsFollowTheResetCount) {
    // One reset count with the row expected in the world and the row expected in the popup.
    struct Case {
        int resets;
        std::vector<bool> world;
        std::vector<bool> preview;
    };
    const int n = ResetBuilder::kRewardModelCount;
    // With 3 resets the world shows models 0 to 2 and the popup model 3. At n - 1 the last model
    // is still on offer; at n and beyond the world row is full and the popup previews nothing.
    const Case cases[] = {
        {0, FirstN(0), Only(0)},  {3, FirstN(3), Only(3)},      {n - 1, FirstN(n - 1), Only(n - 1)},
        {n, FirstN(n), Only(-1)}, {n + 4, FirstN(n), Only(-1)},
    };
    for (const Case& c : cases) {
        profile->SetResetCount(c.resets);
        ui->EnableResetRewardObjects(false);
        resetPopup->Show();
        EXPECT_EQ(Shown(*worldRow), c.world) << c.resets;
        EXPECT_EQ(Shown(Preview()), c.preview) << c.resets;
        // Closed again so that each case goes through Show from a closed popup.
        resetPopup->OnClickCloseButton();
    }
    EXPECT_EQ(Find("ResetRewardEffect"), nullptr) << "without the effect flag no effect plays";
}

// With every trophy earned there is none to preview: the plate holds a star and says so.
TEST_F(ResetTest, ThePopupSaysSoOnceEveryTrophyIsEarned) {
    const int n = ResetBuilder::kRewardModelCount;
    // The counts cross the limit in both directions. Ending on 0 checks that the star and its text
    // go away again after they have been shown.
    for (const auto& [resets, all] :
         {std::pair{n - 1, false}, std::pair{n, true}, std::pair{n + 3, true}, std::pair{0, false}}) {
        profile->SetResetCount(resets);
        resetPopup->Show();
        EXPECT_EQ(Active("Text ui.reset.reward.all"), all) << resets;
        EXPECT_EQ(Active("All Rewards Star"), all) << resets;
        EXPECT_EQ(Active("Text ui.reset.reward.caption"), !all) << resets;
        EXPECT_EQ(Shown(Preview()) == Only(-1), all)
            << resets << ": a model previewed exactly when one is left";
        resetPopup->OnClickCloseButton();
    }
}

// The refresh at 2 takes models 0 and 1 as already standing, so the refresh at 3 has just model 2
// as new.
TEST_F(ResetTest, OnlyNewlyEarnedModelsGetTheEffect) {
    profile->SetResetCount(2);
    ui->EnableResetRewardObjects(false);
    profile->SetResetCount(3);
    ui->EnableResetRewardObjects(true);
    EXPECT_EQ(Shown(*worldRow), FirstN(3));
    int effects = 0;
    for (const auto& o : engine::World::Get().Objects()) {
        // Objects already on their way out are skipped. A total of 3 would mean the effect also
        // played on the two older models.
        effects += o->name() == "ResetRewardEffect" && !o->IsDestroying() ? 1 : 0;
    }
    EXPECT_EQ(effects, 1);
}

// Earned trophies stand in their cells of the shelf on screen; a new one is first shown large in
// the middle of the screen, then takes its place.
TEST_F(ResetTest, ANewTrophyIsRevealedLargeThenStandsInItsShelfCell) {
    ASSERT_TRUE(worldRow->shelf);
    // The pen camera looks down on the ground, as in the game.
    camera->transform().SetEulerAngles({50.0f, 0.0f, 0.0f});
    // Moved 60 units back along its own view direction, so the camera looks at the world's origin.
    camera->transform().SetPosition(-camera->transform().forward() * 60.0f);
    camera->orthographicSize = 22.0f;
    // Projects the feet and the top of a model and returns the feet's screen position with the
    // height in pixels. The model height is multiplied by the world scale, so the result follows
    // the model as it shrinks into its cell.
    const auto screenBox = [&](const engine::GameObject& model) {
        const engine::Vector3 feet = model.transform().position();
        const float height = ResetRewardModels::kModelHeight * model.transform().lossyScale().y;
        const engine::Vector3 a = camera->WorldToScreenPoint(feet);
        const engine::Vector3 b = camera->WorldToScreenPoint(feet + engine::Vector3{0.0f, height, 0.0f});
        return std::pair<engine::Vector2, float>{{a.x, a.y}, b.y - a.y};
    };
    const auto* plate = worldRow->shelf->gameObject().GetComponent<engine::Image>();
    EXPECT_LT(plate->color().a, 0.05f) << "no case drawn without a trophy";
    profile->SetResetCount(2);
    ui->EnableResetRewardObjects(false);
    EXPECT_EQ(worldRow->revealing(), nullptr) << "trophies already earned just stand";
    EXPECT_GT(plate->color().a, 0.05f);
    profile->SetResetCount(3);
    ui->EnableResetRewardObjects(true);
    // The third reset earns index 2.
    engine::GameObject* fresh = worldRow->resetRewardModels[2].Get();
    ASSERT_EQ(worldRow->revealing(), fresh);
    StepSeconds(0.5f);
    const auto [largeFeet, largeHeight] = screenBox(*fresh);
    EXPECT_GT(largeHeight, static_cast<float>(engine::Screen::height()) * 0.2f) << "shown large";
    // Half a second has already passed, so waiting the full hold and fly times on top leaves a
    // margin for the reveal to finish.
    StepSeconds(ResetRewardModels::kRevealHoldSeconds + ResetRewardModels::kRevealFlySeconds);
    EXPECT_EQ(worldRow->revealing(), nullptr);
    for (int i = 0; i < 3; ++i) {
        const auto [feet, height] = screenBox(*worldRow->resetRewardModels[static_cast<std::size_t>(i)]);
        engine::Rect cell;
        ASSERT_TRUE(worldRow->ShelfCell(i, cell));
        // The feet must lie inside the cell and the head may pass its top by one pixel at most.
        EXPECT_TRUE(feet.x > cell.x && feet.x < cell.x + cell.width && feet.y >= cell.y &&
                    feet.y + height <= cell.y + cell.height + 1.0f)
            << "trophy " << i << " stands in its cell";
        EXPECT_GT(height, cell.height * 0.5f) << "and fills it";
    }
    // The shelf is ground the pets leave free.
    engine::Rect free;
    ASSERT_TRUE(ui->GetPenFreeArea(free));
    const engine::Rect shelf = worldRow->shelf->ScreenRect();
    // Two rectangles overlap when they cross on both axes; edges that merely touch do not count.
    const bool overlaps = shelf.x < free.x + free.width && free.x < shelf.x + shelf.width &&
                          shelf.y < free.y + free.height && free.y < shelf.y + shelf.height;
    EXPECT_FALSE(overlaps);
}

TEST_F(ResetTest, TheResetButtonIsIgnoredDuringA3DTutorialStep) {
    PlugTutorial();
    tutorial.running = true;
    tutorial.threeD = true;
    Tap(game::ObjectNames::kResetButton);
    EXPECT_FALSE(resetPopup->IsOpen());
    // The tutorial keeps running here, so it is the 3D step that blocks the button and not the
    // tutorial as such.
    tutorial.threeD = false;
    Tap(game::ObjectNames::kResetButton);
    EXPECT_TRUE(resetPopup->IsOpen());
}

// Uses the transition alone, without a profile reset. The log records the order in which the
// stored actions run.
TEST_F(ResetTest, TransitionRunsEachStoredActionAtItsMark) {
    UIResetEffect& effect = *parts.reset.effect;
    std::vector<std::string> log;
    effect.FadeIn([&] { log.push_back("in"); });
    EXPECT_TRUE(effect.IsDisplayed());
    ASSERT_TRUE(StepUntil([&] { return !log.empty(); }, 120));
    EXPECT_TRUE(effect.IsDisplayed());
    effect.FadeOut([&] { log.push_back("progress"); }, [&] { log.push_back("out"); });
    ASSERT_TRUE(StepUntil([&] { return !effect.IsDisplayed(); }, 120));
    EXPECT_EQ(log, (std::vector<std::string>{"in", "progress", "out"}));
    // Each fade replaces the stored actions: a second out-animation runs only its own.
    effect.FadeOut(nullptr, nullptr);
    // The first out-animation ended with the effect hidden. Displaying it gives the wait below
    // something to see disappear.
    effect.Display(true);
    ASSERT_TRUE(StepUntil([&] { return !effect.IsDisplayed(); }, 120));
    EXPECT_EQ(log.size(), 3u);
}

} // namespace
} // namespace game::testing
