// The upgrade popup: the purchase kind rises by one for a paid-out rewarded video (a failed one
// changes nothing and shows the toast), for free during the tutorial, and never past the last kind.
#include "PopupsTestSupport.h"

#include "engine/prefs/Prefs.h"
#include "game/core/ObjectNames.h"

namespace game::testing {
namespace {

// Drives the upgrade popup through the same buttons a player taps and reads the result from the
// profile, the stored preferences, the model anchors and the recording tutorial fakes. Each test
// calls MakePopups before touching a popup, sets the purchase kind or tutorial state before
// tapping the main upgrade button, then pays by video, by the tutorial button or by calling
// Upgrade directly. The popup's open state afterwards tells whether the upgrade went through.
class UIUpgradePopupTest : public PopupsTest {
protected:
    bool Open() const { return popups.upgrade->IsOpen(); }
    // Reads the preference rather than the profile, so a test can tell a saved kind from one held
    // only in memory. The default of -1 matches no kind, so a key that was never written can't
    // pass for a real value.
    int StoredKind() const { return engine::Prefs::GetInt(std::string(UserManager::kCurrentPetIdKey), -1); }
};

TEST_F(UIUpgradePopupTest, TheMainUpgradeButtonOpensItWithTheCurrentAndTheNextKind) {
    MakePopups();
    profile->SetCurrentPetId(3);
    Tap(game::ObjectNames::kUpgradeButton);
    ASSERT_TRUE(Open());
    EXPECT_EQ(OnlyChildName(*popups.upgrade->parentCurrentPet), "Kind3");
    EXPECT_EQ(OnlyChildName(*popups.upgrade->parentNextPet), "Kind4");
    EXPECT_TRUE(Active("Button Upgrade Video"));
    EXPECT_FALSE(Active("Button Upgrade Pet (Tutorial)"));
    // Both models are still pictures: interface mode stops the animator.
    for (engine::GameObject* anchor :
         {popups.upgrade->parentCurrentPet.Get(), popups.upgrade->parentNextPet.Get()}) {
        auto* pet = LiveChildren(*anchor).front()->GetComponent<AnimalComponent>();
        ASSERT_NE(pet, nullptr);
        EXPECT_FALSE(pet->animator->enabled());
        EXPECT_EQ(pet->renderer->sharedMaterials().size(), 1u) << "no shadow in interface mode";
    }
    // Opening again shows one pair, not two.
    Tap("Button Upgrade Close");
    EXPECT_FALSE(Open());
    // The kind moves from 3 to 4 between the openings so that both expected names change; a model
    // kept from the first opening would show up as Kind3.
    profile->SetCurrentPetId(4);
    Tap(game::ObjectNames::kUpgradeButton);
    EXPECT_EQ(OnlyChildName(*popups.upgrade->parentCurrentPet), "Kind4");
    EXPECT_EQ(OnlyChildName(*popups.upgrade->parentNextPet), "Kind5");
}

TEST_F(UIUpgradePopupTest, ARewardedVideoPaysForTheUpgradeAndAFailedOneChangesNothing) {
    struct Case {
        AdOutcome outcome;
        int kind;   // purchase kind afterwards
        bool stays; // the popup is still open
        bool toast; // the not-ready toast shows
    };
    const Case cases[] = {{AdOutcome::Fill, 2, false, false}, {AdOutcome::NoFill, 1, true, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.kind);
        // The framework has already run SetUp once, so each case tears that world down and builds
        // a new one. Otherwise the kind 2 earned in the Fill case would carry over into the NoFill
        // case, which expects 1. The last SetUp is matched by the framework's own TearDown.
        TearDown();
        SetUp();
        MakePopups();
        StartAds(c.outcome);
        std::vector<int> raised;
        // The event is static and the handler writes to a vector local to this loop pass, so the
        // token is given back below before that vector goes away.
        const engine::EventToken token =
            UIUpgradePopup::CurrentPetChanged.Subscribe([&](int kind) { raised.push_back(kind); });
        Tap(game::ObjectNames::kUpgradeButton);
        ASSERT_TRUE(Open());
        Tap("Button Upgrade Video");
        EXPECT_EQ(profile->CurrentPetId(), 1) << "nothing before the video's outcome";
        // Simulated time for the video to run its course; the tap itself only starts it.
        StepSeconds(3.0f);
        UIUpgradePopup::CurrentPetChanged.Unsubscribe(token);
        EXPECT_EQ(profile->CurrentPetId(), c.kind);
        EXPECT_EQ(Open(), c.stays);
        EXPECT_EQ(raised, c.stays ? std::vector<int>{} : std::vector<int>{2});
        if (c.stays) {
            // A failed video may leave the key unset (-1) or at the starting kind, so the check
            // rules out only the upgraded value 2.
            EXPECT_NE(StoredKind(), 2);
        } else {
            EXPECT_EQ(StoredKind(), 2);
        }
        EXPECT_EQ(UIToastMessage::Instance()->textMessage->text() == "No video now", c.toast);
    }
}

TEST_F(UIUpgradePopupTest, AnUpgradeRebuildsTheMainScreenAndTopsUpTheLowerKinds) {
    MakePopups();
    // Starting from kind 2, a paid upgrade gives kind 3, and the kinds below it, 1 and 2, get one
    // pet each in the empty pen.
    StartAds(AdOutcome::Fill);
    profile->SetCurrentPetId(2);
    Tap(game::ObjectNames::kUpgradeButton);
    Tap("Button Upgrade Video");
    ASSERT_TRUE(StepUntil([&] { return profile->CurrentPetId() == 3; }, 300));
    EXPECT_EQ(OnlyChildName(*ui->Purchase().Refs().parentPurchaseAnimalButton), "Kind3")
        << "the purchase button shows the new kind";
    // No pets in the pen: one of kind 1 and one of kind 2 are summoned.
    ASSERT_NE(pen->GetPets(1), nullptr);
    ASSERT_NE(pen->GetPets(2), nullptr);
    EXPECT_EQ(pen->GetPets(1)->size(), 1u);
    EXPECT_EQ(pen->GetPets(2)->size(), 1u);
}

TEST_F(UIUpgradePopupTest, ThereIsNoUpgradeAtTheLastKind) {
    MakePopups();
    profile->SetCurrentPetId(config.kinds);
    Tap(game::ObjectNames::kUpgradeButton);
    EXPECT_FALSE(Open());
    // Calls the popup directly as well, so the refusal is shown to hold without the main button's
    // handler in between.
    popups.upgrade->ShowUpgrade();
    EXPECT_FALSE(Open());
    // One below the last: the upgrade reaches it, and a second one finds nothing to give.
    profile->SetCurrentPetId(config.kinds - 1);
    popups.upgrade->ShowUpgrade();
    ASSERT_TRUE(Open());
    popups.upgrade->Upgrade();
    EXPECT_EQ(profile->CurrentPetId(), config.kinds);
    // The popup has already closed here; the kind must stay at config.kinds rather than go one
    // past it.
    popups.upgrade->Upgrade();
    EXPECT_EQ(profile->CurrentPetId(), config.kinds);
    EXPECT_FALSE(Open());
}

TEST_F(UIUpgradePopupTest, DuringTheTutorialTheUpgradeIsFreeAndTheTutorialHearsOfThePopup) {
    MakePopups();
    // Videos are made available on purpose: the free upgrade must skip them by choice, not because
    // none could be loaded.
    StartAds(AdOutcome::Fill);
    PlugTutorial();
    tutorial.running = true;
    FakeUpgradeTutorial steps;
    popups.upgrade->SetTutorial(&steps);
    Tap(game::ObjectNames::kUpgradeButton);
    ASSERT_TRUE(Open());
    EXPECT_EQ(tutorial.calls, std::vector<std::string>{"UpgradeButtonClicked"});
    EXPECT_TRUE(Active("Button Upgrade Pet (Tutorial)"));
    EXPECT_FALSE(Active("Button Upgrade Video"));
    StepSeconds(0.4f);
    EXPECT_TRUE(steps.calls.empty()) << "told half a second after opening, not sooner";
    // 0.4 s plus 0.2 s makes 0.6 s, just past the half-second delay, so the two checks bracket the
    // moment of the call.
    StepSeconds(0.2f);
    EXPECT_EQ(steps.calls, std::vector<std::string>{"UpgradePopupOpened"});
    // Counted just before the tap, so requests made earlier don't matter and only one caused by
    // the tutorial button would fail the comparison.
    const int requests = sdk->RewardedVideoRequestCount();
    Tap("Button Upgrade Pet (Tutorial)");
    EXPECT_EQ(profile->CurrentPetId(), 2) << "at once, without a video";
    EXPECT_FALSE(Open());
    EXPECT_EQ(sdk->Overlay(), nullptr);
    EXPECT_EQ(sdk->RewardedVideoRequestCount(), requests);
    EXPECT_EQ(steps.calls, (std::vector<std::string>{"UpgradePopupOpened", "UpgradePetButtonClicked"}));
}

TEST_F(UIUpgradePopupTest, ClosingBeforeTheTutorialDelayTellsTheTutorialNothing) {
    MakePopups();
    PlugTutorial();
    tutorial.running = true;
    FakeUpgradeTutorial steps;
    popups.upgrade->SetTutorial(&steps);
    Tap(game::ObjectNames::kUpgradeButton);
    Tap("Button Upgrade Close");
    // Twice the half-second delay, so a notification still pending after the close would have
    // arrived by now.
    StepSeconds(1.0f);
    EXPECT_TRUE(steps.calls.empty());
    EXPECT_EQ(profile->CurrentPetId(), 1);
}

} // namespace
} // namespace game::testing
