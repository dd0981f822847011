// The new-pet popup: each new kind announced once, in order, through the popup queue; its model
// and sheet name; closing recolours the pen and, for the configured kind, asks for a rating.
#include "PopupsTestSupport.h"

#include "engine/physics/Layers.h"
#include "engine/prefs/Prefs.h"

namespace game::testing {
namespace {

class UINewPetPopupTest : public PopupsTest {
protected:
    // Runs frames, closing every new-pet popup that opens (by its button, or the back key when
    // byBackKey), and returns the kinds shown in order with the name each showed.
    std::vector<std::pair<int, std::string>> CloseEveryPopup(bool byBackKey, int frames = 40) {
        std::vector<std::pair<int, std::string>> shown;
        for (int i = 0; i < frames; ++i) {
            Step();
            if (!popups.newPet->IsOpen()) {
                continue;
            }
            shown.emplace_back(popups.newPet->currentId, popups.newPet->textName->text());
            if (byBackKey) {
                engine::Input::QueueBackKey();
                Step();
            } else {
                Tap("Button NewPet Close");
            }
        }
        return shown;
    }
};

TEST_F(UINewPetPopupTest, EachNewKindIsAnnouncedOnceInOrder) {
    MakePopups();
    const int before = ui->beforeBackgroundColorIndex;
    // Kind 1 is owned from the start; kind 2 comes twice and an old kind once more.
    pen->SummonAnimal(2, true);
    pen->SummonAnimal(3, true);
    pen->SummonAnimal(2, true);
    pen->SummonAnimal(1, true);
    Step();
    ASSERT_TRUE(popups.newPet->IsOpen());
    EXPECT_EQ(popups.newPet->currentId, 2);
    EXPECT_EQ(popups.newPet->textName->text(), "Sheet Kind 2");
    EXPECT_TRUE(ui->IsPopupOpended()) << "an open new-pet popup holds the queue";
    EXPECT_EQ(OnlyChildName(*popups.newPet->parent), "Kind2");
    EXPECT_EQ(LiveChildren(*popups.newPet->parent).front()->layer(), engine::Layers::NameToLayer("UI3D"));
    Step(5);
    EXPECT_EQ(popups.newPet->currentId, 2) << "the next one waits for the close";
    // The close lets the queue open the next kind in the same frame.
    Tap("Button NewPet Close");
    EXPECT_NE(ui->beforeBackgroundColorIndex, before) << "closing picks another background colour";
    ASSERT_TRUE(popups.newPet->IsOpen());
    EXPECT_EQ(popups.newPet->currentId, 3);
    EXPECT_EQ(OnlyChildName(*popups.newPet->parent), "Kind3") << "the first model copy is gone";
    const auto rest = CloseEveryPopup(false);
    ASSERT_EQ(rest.size(), 1u);
    EXPECT_EQ(rest[0], (std::pair<int, std::string>{3, "Sheet Kind 3"}));
    EXPECT_TRUE(LiveChildren(*popups.newPet->parent).empty()) << "closing removes the model copy";
    EXPECT_EQ(profile->LastEnabledPetId(), 3);
}

TEST_F(UINewPetPopupTest, KindsFoundWhileAPopupIsOpenWaitAndTheBackKeyCloses) {
    MakePopups();
    pen->SummonAnimal(2, true);
    Step();
    ASSERT_TRUE(popups.newPet->IsOpen());
    // Found while the first popup shows: queued behind it.
    pen->SummonAnimal(4, true);
    pen->SummonAnimal(3, true);
    Step(5);
    EXPECT_EQ(popups.newPet->currentId, 2);
    int colours = 0;
    int last = ui->beforeBackgroundColorIndex;
    std::vector<int> kinds{popups.newPet->currentId};
    for (int i = 0; i < 40; ++i) {
        if (popups.newPet->IsOpen()) {
            engine::Input::QueueBackKey();
            Step();
            colours += ui->beforeBackgroundColorIndex != last ? 1 : 0;
            last = ui->beforeBackgroundColorIndex;
            continue;
        }
        Step();
        if (popups.newPet->IsOpen()) {
            kinds.push_back(popups.newPet->currentId);
        }
    }
    EXPECT_EQ(kinds, (std::vector<int>{2, 4}))
        << "kind 3 was below the highest kind by then and is no new kind";
    EXPECT_EQ(colours, 2) << "each close changes the background";
    EXPECT_FALSE(screen.quit->gameObject().activeSelf()) << "the back key went to the popup";
}

TEST_F(UINewPetPopupTest, ShowingAnotherKindReplacesTheModel) {
    MakePopups();
    popups.newPet->ShowNewAnimal(4);
    Step();
    popups.newPet->ShowNewAnimal(5);
    EXPECT_EQ(OnlyChildName(*popups.newPet->parent), "Kind5");
    EXPECT_EQ(popups.newPet->textName->text(), "Sheet Kind 5");
    EXPECT_EQ(popups.newPet->beforeAnimalObject->name(), "Kind5");
    Step();
    EXPECT_EQ(popups.newPet->parent->transform().childCount(), 1) << "the old copy is gone";
}

// The line under the name: a new friend, unless the kind was met in stages and is what the
// purchase button now buys.
TEST_F(UINewPetPopupTest, AKindMetInStagesIsAnnouncedAsTheNewPurchaseKind) {
    MakePopups();
    const struct {
        int maxPetId;
        int currentPetId;
        int shown;
        bool purchase;
    } cases[] = {
        {5, 4, 4, true},  // upgraded to a kind the stages had unlocked
        {3, 4, 4, false}, // upgraded past what the stages unlocked: truly new
        {5, 4, 3, false}, // a laying or a top-up of another kind
    };
    for (const auto& c : cases) {
        profile->SetMaxPetID(c.maxPetId);
        profile->SetCurrentPetId(c.currentPetId);
        popups.newPet->ShowNewAnimal(c.shown);
        Step();
        const std::string label = "max " + std::to_string(c.maxPetId) + " current " +
                                  std::to_string(c.currentPetId) + " shown " + std::to_string(c.shown);
        EXPECT_EQ(UINewPetPopup::IsNewPurchaseKind(c.shown), c.purchase) << label;
        EXPECT_EQ(Active("Text ui.newpet.purchase"), c.purchase) << label;
        EXPECT_EQ(Active("Text ui.newpet.message"), !c.purchase) << label;
        popups.newPet->OnClickCloseButton();
        Step();
    }
}

TEST_F(UINewPetPopupTest, OnlyTheConfiguredKindAsksForARatingWhenItIsDue) {
    struct Case {
        int kind;
        bool ratedBefore;
        bool prompt;
    };
    // ratingPopupEnabledPetID is 5 in the test configuration.
    const Case cases[] = {{5, false, true}, {4, false, false}, {5, true, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE("kind " + std::to_string(c.kind) + (c.ratedBefore ? ", rated before" : ""));
        TearDown();
        SetUp();
        MakePopups();
        engine::Prefs::SetInt(UIMain::kRatingPopupKey, c.ratedBefore ? 1 : 0);
        pen->SummonAnimal(c.kind, true);
        Step();
        ASSERT_TRUE(popups.newPet->IsOpen());
        Tap("Button NewPet Close");
        Step(3);
        EXPECT_EQ(screen.alert->gameObject().activeSelf(), c.prompt);
    }
}

TEST_F(UINewPetPopupTest, RatingFromTheNewPetPopupOnlyOpensTheStorePage) {
    MakePopups();
    const int level = profile->Level();
    pen->SummonAnimal(5, true);
    Step();
    Tap("Button NewPet Close");
    ASSERT_TRUE(StepUntil([&] { return screen.alert->gameObject().activeSelf(); }, 10));
    EXPECT_EQ(screen.alert->textMessage->text(), "Enjoying PetPen?");
    Tap("Button Okay");
    EXPECT_EQ(engine::Prefs::GetInt(UIMain::kRatingPopupKey, 0), 1);
    ASSERT_FALSE(engine::Device::OpenedUrls().empty());
    EXPECT_EQ(engine::Device::OpenedUrls().back(), UIMain::kStoreUrl);
    EXPECT_EQ(profile->Level(), level) << "no stage advances";
    EXPECT_FALSE(screen.clear->gameObject().activeSelf());
}

} // namespace
} // namespace game::testing
