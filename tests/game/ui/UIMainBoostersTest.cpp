// The booster buttons and the new-kind detection beside the purchase button.
#include "UiTestSupport.h"

#include "game/core/ObjectNames.h"
#include "game/ui/widgets/UIGlowPulse.h"
#include "game/ui/widgets/UILayout.h"
#include "game/ui/widgets/UIToastMessage.h"

namespace game::testing {
namespace {

class UIMainBoostersTest : public UiTest {};

TEST_F(UIMainBoostersTest, SpeedButtonShowsTheAlwaysOnBooster) {
    MakeScreen();
    EXPECT_TRUE(ui->Boosters().Is2XModeEnabled());
    // The fever colour on the button's background is how the booster shows that it is on.
    EXPECT_EQ(ui->Boosters().Refs().imageSpeedBackground->color(), ui->Boosters().Refs().colorFeverSlider);
    EXPECT_FALSE(ui->Boosters().Refs().textSpeedDuration->gameObject().activeSelf());
    EXPECT_TRUE(ui->Boosters().Refs().textSpeedInfinite->gameObject().activeSelf());
    // Asking for the ad icon must have no effect while the booster is on for good. The frame gives
    // the screen's own update a chance to show it.
    ui->DisplaySpeedButtonADIcon(true);
    Step();
    EXPECT_FALSE(ui->Boosters().Refs().imageSpeedADIcon->gameObject().activeSelf());
}

TEST_F(UIMainBoostersTest, SpeedButtonLipTakesTheFaceColour) {
    MakeScreen();
    // The lip is the image on the button object itself, while the face is the separate background
    // image checked in the test above.
    const engine::Image* lip = Find(game::ObjectNames::kSpeedButton)->GetComponent<engine::Image>();
    ASSERT_NE(lip, nullptr);
    EXPECT_EQ(lip->color(), UILayout::LipColour(ui->Boosters().Refs().colorFeverSlider));
}

// The toast's text while it shows; empty when hidden.
std::string ToastText() {
    // The hierarchy check also counts a toast as hidden when one of its parents is off. The
    // instance is used without a null check, so call this only after MakeScreen.
    UIToastMessage* toast = UIToastMessage::Instance();
    return toast->textParent->activeInHierarchy() ? toast->textMessage->text() : std::string();
}

TEST_F(UIMainBoostersTest, SpeedAndAutoAnswerATapOutsideATutorialAndTalkOnlyToARunningOne) {
    MakeScreen();
    PlugTutorial();
    ui->SetMenu();
    Step(20);
    tutorial.calls.clear(); // the menu at level 1 offers the first step
    Tap(game::ObjectNames::kSpeedButton);
    EXPECT_EQ(ToastText(), "2x is always on");
    Tap(game::ObjectNames::kAutoButton);
    EXPECT_EQ(ToastText(), "Auto is always on");
    // Outside a tutorial the toast is the whole answer and the tutorial hears nothing.
    EXPECT_TRUE(tutorial.calls.empty());
    Step(200); // the toast runs out
    tutorial.running = true;
    // In this step both buttons stay silent, even though a tutorial is running.
    tutorial.threeD = true;
    Tap(game::ObjectNames::kSpeedButton);
    Tap(game::ObjectNames::kAutoButton);
    EXPECT_TRUE(tutorial.calls.empty()) << "ignored during the 3D step";
    tutorial.threeD = false;
    Tap(game::ObjectNames::kSpeedButton);
    EXPECT_EQ(tutorial.calls, (std::vector<std::string>{"X2ButtonClicked"}));
    // An empty text proves something only because the earlier toast was given time to go.
    EXPECT_EQ(ToastText(), "") << "a tutorial step answers instead";
    Tap(game::ObjectNames::kAutoButton);
    // The call list was not cleared, so the speed button's entry still leads. The auto button adds
    // two calls, in this order, and the second ends the tutorial.
    EXPECT_EQ(tutorial.calls,
              (std::vector<std::string>{"X2ButtonClicked", "DisplayTutorial 01", "StopTutorial"}));
    EXPECT_FALSE(tutorial.running);
}

TEST_F(UIMainBoostersTest, AdPetButtonStaysHidden) {
    MakeScreen();
    profile->SetLastEnabledPetId(5);
    // Asking for the button outright, with a kind already reached, must not bring it up either.
    ui->CheckADAnimalButton();
    EXPECT_FALSE(ui->Boosters().Refs().objectADAnimalButton->activeSelf());
    EXPECT_FALSE(Active(game::ObjectNames::kAdAnimalButton));
}

TEST_F(UIMainBoostersTest, ANewKindQueuesItsPopupAndTheLastKindTheFinishMessage) {
    MakeScreen();
    std::vector<std::string> log;
    RecordingNewPetPopup popup(log);
    // The screen reaches the popup through this name in the registry, so it has to be there before
    // a new kind appears.
    ui->Popups().Register(&popup, MainScreenPopups::Traits(MainScreenPopups::kNewPet, 10));
    ui->SetMenu();
    Step(20);
    pen->SummonAnimal(2, false);
    EXPECT_EQ(profile->LastEnabledPetId(), 2);
    // Kind 1 lies below the highest kind reached, 2, so it queues nothing. The log below therefore
    // goes straight from 2 to 10.
    pen->SummonAnimal(1, false);
    pen->SummonAnimal(config.kinds, false);
    EXPECT_EQ(profile->LastEnabledPetId(), config.kinds);
    EXPECT_FALSE(ui->NextKindBar().Refs().slider->gameObject().activeSelf()) << "every kind found";
    // The recording popup stays open once shown and blocks the queue. Each step lets one entry
    // out, and clearing the flag stands for the player closing the popup.
    Step();
    EXPECT_EQ(log, (std::vector<std::string>{"new 2"}));
    popup.open = false;
    Step();
    EXPECT_EQ(log, (std::vector<std::string>{"new 2", "new 10"}));
    popup.open = false;
    Step();
    // The finish message was queued behind the last kind's popup, so it appears only after that
    // one is closed. It has no cancel button.
    EXPECT_TRUE(screen.alert->gameObject().activeSelf());
    EXPECT_EQ(screen.alert->textMessage->text(), "Every pet found");
    EXPECT_FALSE(screen.alert->cancelButton->activeSelf());
}

TEST_F(UIMainBoostersTest, ProgressBarShowsHowCloseThePenIsToTheNextKind) {
    MakeScreen();
    // Pets left from the creation of the screen would count towards the bar, so the pen is emptied
    // first.
    pen->RemoveAnimalObject();
    profile->SetLastEnabledPetId(3);
    profile->SetCurrentPetId(3);
    ui->DisplaySlider(true);
    // One pet of the kind leaves the bar at 0%, and a second one fills it.
    pen->SummonAnimal(3, false);
    EXPECT_EQ(ui->NextKindBar().Refs().textProgress->text(), "0%");
    EXPECT_TRUE(Active("Text ui.progress.nextpet"));
    EXPECT_FALSE(Active("Text ui.progress.ready"));
    pen->SummonAnimal(3, false);
    // The bar fills over a moment, its percentage counting up, never down.
    EXPECT_EQ(ui->NextKindBar().Refs().progressFill->target(), 1.0f);
    // The target jumps to full at once, while the shown value has yet to move.
    EXPECT_LT(ui->NextKindBar().Refs().slider->value(), 1.0f);
    float last = ui->NextKindBar().Refs().slider->value();
    // Steps through the first half of the fill time, checking each frame that the value does not
    // fall.
    for (int i = 0; i * kFrame < UIProgressFill::kFullSeconds * 0.5f; ++i) {
        Step();
        EXPECT_GE(ui->NextKindBar().Refs().slider->value(), last);
        last = ui->NextKindBar().Refs().slider->value();
    }
    // The bounds are wide so that the test does not depend on the exact curve of the fill.
    EXPECT_GT(last, 0.3f) << "well under way halfway through";
    EXPECT_LT(last, 1.0f);
    EXPECT_NE(ui->NextKindBar().Refs().textProgress->text(), "100%");
    // Half the time has passed already, so another full length surely takes the bar to its end.
    StepSeconds(UIProgressFill::kFullSeconds);
    EXPECT_EQ(ui->NextKindBar().Refs().textProgress->text(), "100%");
    EXPECT_FLOAT_EQ(ui->NextKindBar().Refs().slider->value(), 1.0f);
    EXPECT_TRUE(ui->NextKindBar().Refs().slider->gameObject().activeSelf());
    // Full, it says what to do, and the upgrade button glows.
    EXPECT_FALSE(Active("Text ui.progress.nextpet"));
    EXPECT_TRUE(Active("Text ui.progress.ready"));
    Step(2);
    EXPECT_TRUE(Find("Image Upgrade Glow")->GetComponent<UIGlowPulse>()->lit());
    // A fall shows at once.
    pen->RemoveAnimalObject();
    // No frame passes between this call and the check, so the drop must be written directly and
    // not animated like the rise.
    pen->SummonAnimal(3, false);
    EXPECT_EQ(ui->NextKindBar().Refs().textProgress->text(), "0%");
    EXPECT_TRUE(Active("Text ui.progress.nextpet"));
}

} // namespace
} // namespace game::testing
