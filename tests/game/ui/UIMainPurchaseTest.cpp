// The purchase button: refill over time, fill and counter, the purchase checks, the second pet of
// the double-summon booster and the spin speed-up.
#include "UiTestSupport.h"

#include "engine/prefs/Prefs.h"
#include "game/core/ObjectNames.h"
#include "game/world/SummonDrop.h"

namespace game::testing {
namespace {

// Each test builds the screen with MakeScreen, then sets stock, cooldown and pet kind on the
// profile and drives the button by frames. Values that the screen loads at its start have to be
// written to Prefs or the config before MakeScreen.
class UIMainPurchaseTest : public UiTest {
protected:
    // Menu with its pets out; summoned pets are counted from here.
    void OpenMenu() {
        // The menu needs some frames to bring its pets out. A count taken earlier would miss pets
        // and make Summoned() too high later.
        ui->SetMenu();
        Step(20);
        menuPets = StagePetCount();
    }
    // Counts from the baseline that OpenMenu() stores; without that call menuPets is 0 and every
    // pet on the stage counts as summoned.
    int Summoned() const { return StagePetCount() - menuPets; }
    // An inactive text parent gives an empty string, so text left from an earlier toast does not
    // pass for one on show.
    std::string Toast() const {
        UIToastMessage* toast = UIToastMessage::Instance();
        return toast->textParent->activeSelf() ? toast->textMessage->text() : std::string();
    }
    int menuPets = 0;
};

TEST_F(UIMainPurchaseTest, SavedProgressGivesTheFirstChargeAfterTheRestOfTheCooldown) {
    // With 4 saved of a 10 s cooldown the fill starts at 4 / 10 = 0.4 and 6 s remain, about 360
    // frames at 60 frames a second.
    engine::Prefs::SetInt(std::string(UserManager::kPurchaseAnimalCooltimeKey), 4);
    MakeScreen();
    EXPECT_EQ(profile->PurchaseAnimalCount(), 0);
    EXPECT_EQ(ui->Purchase().Refs().textPurchaseAnimalCount->text(), "0/5");
    EXPECT_NEAR(ui->Purchase().Refs().imageFilledPurchaseAnimal->fillAmount(), 0.4f, 0.01f);
    int frames = 0;
    // The frame limit ends the loop if the charge never comes; the time check below then fails
    // instead of the test hanging.
    while (profile->PurchaseAnimalCount() == 0 && frames < 1000) {
        Step();
        ++frames;
    }
    // 6 s of refill after the first frame, give or take a frame of float sums.
    EXPECT_NEAR(static_cast<float>(frames) * kFrame, 6.0f, 2.0f * kFrame);
    EXPECT_EQ(profile->PurchaseAnimalCount(), 1);
    EXPECT_EQ(ui->Purchase().Refs().textPurchaseAnimalCount->text(), "1/5");
    EXPECT_FLOAT_EQ(profile->PurchaseAnimalCooltime(), 0.0f) << "the surplus is dropped";
    // The reset progress has to reach Prefs together with the charge, or a restart would bring the
    // old seconds back on top of it.
    EXPECT_EQ(engine::Prefs::GetInt(std::string(UserManager::kPurchaseAnimalCooltimeKey), -1), 0);
    EXPECT_FALSE(ui->Purchase().Refs().textPurchaseAnimalFever->gameObject().activeSelf());
    EXPECT_TRUE(ui->Purchase().Refs().textPurchaseAnimalCount->gameObject().activeSelf());
}

TEST_F(UIMainPurchaseTest, ProgressIsSavedOncePerSecondOfRefill) {
    MakeScreen();
    const std::string key(UserManager::kPurchaseAnimalCooltimeKey);
    StepSeconds(0.5f);
    EXPECT_EQ(engine::Prefs::GetInt(key, -1), -1);
    StepSeconds(0.6f);
    EXPECT_EQ(engine::Prefs::GetInt(key, -1), 2) << "whole-second form of ~1.0 s";
    StepSeconds(1.0f);
    EXPECT_EQ(engine::Prefs::GetInt(key, -1), 3);
}

TEST_F(UIMainPurchaseTest, FullStockShowsAFullButtonAndAPurchaseRestartsTheRefill) {
    MakeScreen();
    OpenMenu();
    // Full stock is paired with an unfinished cooldown on purpose: 3 s of 10 would draw a fill of
    // 0.3, so a fill of 1 can come only from the stock.
    profile->SetPurchaseAnimalCount(config.maximumPurchaseAnimalCount);
    profile->SetPurchaseAnimalCooltime(3.0f);
    Step();
    EXPECT_FLOAT_EQ(ui->Purchase().Refs().imageFilledPurchaseAnimal->fillAmount(), 1.0f);
    EXPECT_FLOAT_EQ(profile->PurchaseAnimalCooltime(), 3.0f) << "no refill while full";
    Tap(game::ObjectNames::kPurchaseButton);
    EXPECT_EQ(profile->PurchaseAnimalCount(), config.maximumPurchaseAnimalCount - 1);
    // The purchase sets the cooldown back from 3 s to the start. Without that reset the next
    // charge would arrive three seconds early.
    EXPECT_LT(profile->PurchaseAnimalCooltime(), 0.1f);
    EXPECT_LT(ui->Purchase().Refs().imageFilledPurchaseAnimal->fillAmount(), 0.01f);
    EXPECT_EQ(ui->Purchase().Refs().textPurchaseAnimalCount->text(), "4/5");
}

TEST_F(UIMainPurchaseTest, OneTapSpendsOneChargeForTwoPetsAFractionOfASecondApart) {
    MakeScreen();
    OpenMenu();
    // Two charges are in stock so that a second pet wrongly paying for itself would show as a
    // count of 0 instead of 1.
    profile->SetPurchaseAnimalCount(2);
    profile->SetCurrentPetId(2);
    ui->OnClickPurchaseAnimalButton();
    EXPECT_EQ(profile->PurchaseAnimalCount(), 1);
    EXPECT_EQ(Summoned(), 1);
    ASSERT_NE(pen->GetPets(2), nullptr);
    // The cast cuts the delay down to whole frames. One frame less stays before the second pet,
    // and the two frames after it cross the delay even with rounding.
    Step(static_cast<int>(UIMain::kSecondPetDelay / kFrame) - 1);
    EXPECT_EQ(Summoned(), 1);
    Step(2);
    EXPECT_EQ(Summoned(), 2);
    EXPECT_EQ(pen->GetPets(2)->size(), 2u + 1u) << "the menu's kind-2 pet and the two summoned";
    EXPECT_EQ(profile->PurchaseAnimalCount(), 1);
    // The profile lists the two bought pets and not the menu's own, which is why this is 2 while
    // the pen holds three of the kind.
    EXPECT_EQ(profile->PetIDs().size(), 2u);
}

TEST_F(UIMainPurchaseTest, ABoughtPetDropsOntoItsSpotWithAPuffAndIsTouchableOnceItStands) {
    MakeScreen();
    OpenMenu();
    profile->SetPurchaseAnimalCount(1);
    profile->SetCurrentPetId(2);
    // Objects already marked for destruction can still be in the world's list, so they are left
    // out and an old puff cannot hide or fake a new one.
    const auto puffs = [] {
        int n = 0;
        for (const auto& o : engine::World::Get().Objects()) {
            n += o->name() == "SummonEffect" && !o->IsDestroying() ? 1 : 0;
        }
        return n;
    };
    const int puffsBefore = puffs();
    // The bar is given time to finish its own opening fill. Otherwise that movement could be taken
    // for the progress of the new pet.
    ui->DisplaySlider(true);
    StepSeconds(UIProgressFill::kFullSeconds);
    const float barBefore = ui->NextKindBar().Refs().slider->value();
    ui->OnClickPurchaseAnimalButton();
    ASSERT_EQ(Summoned(), 1);
    // The bar's target moves at the purchase while its shown value stays until the landing; the
    // two are checked separately from here on.
    ASSERT_GT(ui->NextKindBar().Refs().progressFill->target(), barBefore)
        << "the new pet brings the next kind closer";
    // The pet is fetched now, while it is the last of its kind. The second pet of the same
    // purchase joins the list later and would then be back().
    AnimalComponent* pet = pen->GetPets(2)->back().Get();
    ASSERT_NE(pet, nullptr);
    // Size is read before the first frame of the drop, as the landing squash changes it and the
    // end of the test compares with it.
    const engine::Vector3 base = pet->transform().localScale();
    Step();
    const engine::Vector3 start = pet->transform().position();
    EXPECT_GT(start.y, SummonDrop::kDropHeight * 0.8f) << "it starts high above its spot";
    EXPECT_FALSE(pet->isControllable) << "not to be caught in the air";
    EXPECT_EQ(puffs(), puffsBefore) << "the puff waits for the landing";

    // Falling all the way, then the puff at the touch-down and the body flattened by it.
    const SummonDrop* drop = pet->GetComponent<SummonDrop>();
    ASSERT_NE(drop, nullptr);
    float lastHeight = start.y;
    // The condition looks one frame ahead and stops just before the fall time is reached, so the
    // single Step after the loop is the landing frame.
    while (drop->elapsed() + kFrame < SummonDrop::kFallSeconds) {
        Step();
        EXPECT_LT(pet->transform().position().y, lastHeight) << "only falls";
        lastHeight = pet->transform().position().y;
        EXPECT_FLOAT_EQ(ui->NextKindBar().Refs().slider->value(), barBefore)
            << "the bar waits for the landing";
    }
    EXPECT_LT(lastHeight, SummonDrop::kDropHeight * 0.2f);
    Step();
    EXPECT_EQ(puffs(), puffsBefore + 1);
    EXPECT_LT(pet->transform().localScale().y, base.y * 0.9f) << "squashed on landing";
    EXPECT_GT(pet->transform().localScale().x, base.x);
    Step(3);
    EXPECT_GT(ui->NextKindBar().Refs().slider->value(), barBefore) << "and fills as the pet lands";

    // The landing is already past, so waiting the full drop time again plus two frames leaves room
    // for the component to finish and be removed.
    StepSeconds(SummonDrop::kTotalSeconds);
    Step(2);
    EXPECT_EQ(pet->GetComponent<SummonDrop>(), nullptr);
    EXPECT_FLOAT_EQ(pet->transform().position().y, 0.0f);
    EXPECT_FLOAT_EQ(pet->transform().position().x, start.x) << "it lands where the purchase put it";
    EXPECT_FLOAT_EQ(pet->transform().position().z, start.z);
    EXPECT_FLOAT_EQ(pet->transform().localScale().y, base.y);
    EXPECT_TRUE(pet->isControllable);
}

TEST_F(UIMainPurchaseTest, ADropCutShortLeavesThePetStandingAtFullSize) {
    MakeScreen();
    OpenMenu();
    profile->SetPurchaseAnimalCount(1);
    profile->SetCurrentPetId(2);
    ui->OnClickPurchaseAnimalButton();
    AnimalComponent* pet = pen->GetPets(2)->back().Get();
    ASSERT_NE(pet, nullptr);
    const engine::Vector3 base = pet->transform().localScale();
    // The fall time divided by the frame length gives the frames of the fall; two more reach the
    // squash, which the assertions below confirm before the cut.
    Step(SummonDrop::kFallSeconds / kFrame + 2); // just landed: squashed
    ASSERT_NE(pet->GetComponent<SummonDrop>(), nullptr);
    ASSERT_LT(pet->transform().localScale().y, base.y * 0.95f);
    // Removing the component in mid-squash must put height and scale back, as no later frame of
    // the drop will do it. The Step lets the destruction take effect.
    engine::Destroy(pet->GetComponent<SummonDrop>());
    Step();
    EXPECT_FLOAT_EQ(pet->transform().position().y, 0.0f);
    EXPECT_FLOAT_EQ(pet->transform().localScale().y, base.y);
}

TEST_F(UIMainPurchaseTest, EmptyStockShowsTheCooldownToastAndStillTellsTheTutorial) {
    MakeScreen();
    PlugTutorial();
    OpenMenu();
    tutorial.calls.clear(); // the menu at level 1 offers the first step
    tutorial.running = true;
    ui->OnClickPurchaseAnimalButton();
    EXPECT_EQ(Toast(), "Wait for a charge");
    EXPECT_EQ(Summoned(), 0);
    // The tutorial hears of the tap even though nothing was bought, and hears of it once.
    EXPECT_EQ(tutorial.calls, (std::vector<std::string>{"PurchasePetButtonClicked"}));
    tutorial.threeD = true;
    ui->OnClickPurchaseAnimalButton();
    EXPECT_EQ(tutorial.calls.size(), 1u) << "ignored during the 3D step";
}

TEST_F(UIMainPurchaseTest, AFullPenKeepsTheCharge) {
    WriteConfig([] {
        UiConfig c;
        // The first tap finds no bought pets and brings two, which reaches this capacity of 2; the
        // next tap is refused. The menu's pets do not count towards it.
        c.maximumAnimalCount = 2;
        return c;
    }());
    MakeScreen();
    OpenMenu();
    profile->SetPurchaseAnimalCount(3);
    ui->OnClickPurchaseAnimalButton();
    Step(30);
    EXPECT_EQ(profile->PetIDs().size(), 2u) << "the second pet is not tested against the capacity";
    ui->OnClickPurchaseAnimalButton();
    EXPECT_EQ(Toast(), "The pen is full");
    // Of three charges the first tap took one, and the refused tap must leave the other two.
    EXPECT_EQ(profile->PurchaseAnimalCount(), 2);
    EXPECT_EQ(Summoned(), 2);
}

TEST_F(UIMainPurchaseTest, SpinTapsSpeedUpTheRefillAndYieldTheChargeOnTheNextFrame) {
    MakeScreen();
    // One frame brings 9.5 s to about 9.52 and the added second to about 10.52, past the 10 s
    // cooldown. The charge is not granted inside the call but by the next frame's refill.
    profile->SetPurchaseAnimalCooltime(9.5f);
    Step();
    pen->MainScreen()->AddPurchasePetGuage(1.0f);
    EXPECT_GT(profile->PurchaseAnimalCooltime(), 10.0f);
    EXPECT_EQ(profile->PurchaseAnimalCount(), 0);
    Step();
    EXPECT_EQ(profile->PurchaseAnimalCount(), 1);
    EXPECT_FLOAT_EQ(profile->PurchaseAnimalCooltime(), 0.0f) << "the extra half second is dropped";
}

TEST_F(UIMainPurchaseTest, RefillStopsWhileTheGameIsPaused) {
    MakeScreen();
    Step(10);
    const float progress = profile->PurchaseAnimalCooltime();
    engine::Time::SetTimeScale(0.0f);
    // At normal speed these 60 frames would add a whole second of refill.
    Step(60);
    EXPECT_FLOAT_EQ(profile->PurchaseAnimalCooltime(), progress);
}

TEST_F(UIMainPurchaseTest, ASecondPetIsDroppedWhenTheScreenGoesAway) {
    MakeScreen();
    OpenMenu();
    profile->SetPurchaseAnimalCount(1);
    ui->OnClickPurchaseAnimalButton();
    // The screen is switched off between the two pets. The 30 frames that follow would be enough
    // for the second one on an active screen.
    ui->gameObject().SetActive(false);
    Step(30);
    EXPECT_EQ(Summoned(), 1);
}

TEST_F(UIMainPurchaseTest, UpgradedKindRebuildsTheButtonAndTopsUpTheLowerKinds) {
    MakeScreen();
    pen->RemoveAnimalObject();
    pen->SummonAnimal(1, false);
    // The profile is changed before the screen is told, in the order the upgrade needs: the new
    // kind is already current when the button is rebuilt.
    profile->SetCurrentPetId(3);
    ui->CurrentPetChanged(3);
    Step();
    engine::Transform& anchor = ui->Purchase().Refs().parentPurchaseAnimalButton->transform();
    ASSERT_GE(anchor.childCount(), 1);
    // The newest model is the last child; others may stand before it under the same anchor.
    EXPECT_EQ(anchor.GetChild(anchor.childCount() - 1)->gameObject().name(), "Kind3");
    // Kind 1: one pet, carry 1 (odd): nothing. Kind 2: none: one summoned.
    EXPECT_EQ(pen->GetPets(1)->size(), 1u);
    ASSERT_NE(pen->GetPets(2), nullptr);
    EXPECT_EQ(pen->GetPets(2)->size(), 1u);
}

TEST_F(UIMainPurchaseTest, AnUpgradeBurstsOverTheButtonAndPopsTheNewKindIn) {
    MakeScreen();
    ui->SetMenu();
    Step(20);
    engine::Transform& anchor = ui->Purchase().Refs().parentPurchaseAnimalButton->transform();
    ASSERT_GE(anchor.childCount(), 1);
    // The resting size is taken from the old kind's model and serves as the measure for the new
    // one, so both kinds must rest at the same scale.
    const engine::Vector3 rest = anchor.GetChild(anchor.childCount() - 1)->localScale();
    EXPECT_EQ(ui->Purchase().Refs().upgradeBurst->pieceCount(), 0);
    profile->SetCurrentPetId(2);
    ui->CurrentPetChanged(2);
    Step();
    // The model is looked up again after the upgrade because the button has been rebuilt with
    // another object.
    engine::Transform* model = anchor.GetChild(anchor.childCount() - 1);
    EXPECT_EQ(model->gameObject().name(), "Kind2");
    EXPECT_GT(ui->Purchase().Refs().upgradeBurst->pieceCount(), UIBurst::kPieces / 2)
        << "the burst is flying";
    EXPECT_LT(model->localScale().x, rest.x * 0.5f) << "the new kind starts small";
    StepSeconds(UIMain::kNewKindPopSeconds * 0.6f);
    EXPECT_GT(model->localScale().x, rest.x * 0.7f) << "and grows";
    // Waits out the burst with a small margin, by which time the pop must have ended too.
    StepSeconds(UIBurst::kSeconds + 0.2f);
    EXPECT_NEAR(model->localScale().x, rest.x, rest.x * 1e-3f) << "ending at its size";
    EXPECT_EQ(ui->Purchase().Refs().upgradeBurst->pieceCount(), 0) << "every piece gone once it faded";
}

} // namespace
} // namespace game::testing
