// The small widgets: alert, toast, quit popup, busy indicator and canvas scaler.
#include <algorithm>
#include <cmath>
#include <optional>

#include "UiTestSupport.h"
#include "game/app/GameReset.h"

#include "engine/prefs/Prefs.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/TextMeasure.h"
#include "engine/ui/UIDrawItem.h"
#include "game/core/ObjectNames.h"
#include "game/services/ADManager.h"
#include "game/ui/widgets/UICanvasScaler.h"
#include "game/ui/widgets/UILayout.h"

namespace game::testing {
namespace {

// Adds nothing to UiTest; it only groups these tests under their own name.
class WidgetsTest : public UiTest {};

TEST_F(WidgetsTest, AlertFallsBackToDefaultLabelsAndRunsTheChosenAction) {
    MakeScreen();
    UIAlertPopup& alert = *screen.alert;
    std::vector<std::string> ran;
    // A cancel action is passed although only one button is asked for, so the test can also see
    // that it does not run. The labels expected below match the ui.ok and ui.cancel texts of
    // WriteTexts.
    alert.DrawPopup(
        "Hello", false, [&] { ran.push_back("one"); }, [&] { ran.push_back("two"); }, "", "");
    EXPECT_TRUE(alert.gameObject().activeSelf());
    EXPECT_EQ(alert.textMessage->text(), "Hello");
    EXPECT_EQ(alert.textOkayButton->text(), "OK");
    EXPECT_EQ(alert.textCancelButton->text(), "Cancel");
    EXPECT_FALSE(alert.cancelButton->activeSelf());
    Tap("Button Okay");
    EXPECT_EQ(ran, (std::vector<std::string>{"one"}));
    EXPECT_FALSE(alert.gameObject().activeSelf());

    // The same popup object is drawn again, so labels, actions and the second button must all be
    // replaced by the new call.
    alert.DrawPopup(
        "Two", true, nullptr, [&] { ran.push_back("two"); }, "Yes", "No");
    EXPECT_EQ(alert.textOkayButton->text(), "Yes");
    EXPECT_EQ(alert.textCancelButton->text(), "No");
    Tap("Button Okay");
    // The size is still 1 from the first alert: a null action adds nothing.
    EXPECT_EQ(ran.size(), 1u) << "no action: only closes";
    // The previous tap closed the alert, so it has to be drawn once more before Cancel can be
    // tapped.
    alert.DrawPopup(
        "Two", true, nullptr, [&] { ran.push_back("two"); }, "", "");
    Tap(game::ObjectNames::kCancelButton);
    EXPECT_EQ(ran, (std::vector<std::string>{"one", "two"}));
}

TEST_F(WidgetsTest, AOneButtonAlertHasItsButtonCentredAndATwoButtonOneSideBySide) {
    MakeScreen();
    UIAlertPopup& alert = *screen.alert;
    // Looks the element up and reads its rectangle on every call, because each DrawPopup below can
    // move the buttons.
    const auto centreX = [](const std::string& name) {
        const engine::Rect r = Find(name)->GetComponent<engine::RectTransform>()->ScreenRect();
        return r.x + 0.5f * r.width;
    };
    const engine::Rect card = Find("UIAlertPopup")->GetComponent<engine::RectTransform>()->ScreenRect();
    const float middle = card.x + 0.5f * card.width;
    // The closing false matters: it shows that the single button returns to the middle after a
    // two-button alert has moved it aside.
    for (bool twoButtons : {false, true, false}) {
        alert.DrawPopup("m", twoButtons, nullptr, nullptr, "", "");
        if (twoButtons) {
            EXPECT_LT(centreX("Button Okay"), middle);
            EXPECT_GT(centreX(game::ObjectNames::kCancelButton), middle);
            // Both buttons must stand equally far from the middle of the card, to within half a
            // pixel.
            EXPECT_NEAR(middle - centreX("Button Okay"), centreX(game::ObjectNames::kCancelButton) - middle,
                        0.5f);
        } else {
            EXPECT_NEAR(centreX("Button Okay"), middle, 0.5f);
        }
        // Closes the alert directly instead of through a tap; both actions are null, so nothing
        // else runs.
        alert.OnClickOkayButton();
    }
}

TEST_F(WidgetsTest, ANewToastRestartsTheAnimationFromTheTop) {
    MakeScreen();
    UIToastMessage& toast = *UIToastMessage::Instance();
    EXPECT_FALSE(toast.textParent->activeSelf());
    toast.ShowMessage("first");
    EXPECT_TRUE(toast.textParent->activeSelf());
    EXPECT_EQ(toast.textMessage->color(), engine::Color::White());
    StepSeconds(1.2f);
    // Proves that the first toast has really risen, so that the zero position checked after the
    // second message means a reset and not a toast that never moved.
    EXPECT_GT(toast.textParent->transform().localPosition().y, 10.0f);
    toast.ShowMessage("second", engine::Color::Red());
    EXPECT_EQ(toast.textMessage->text(), "second");
    EXPECT_EQ(toast.textMessage->color(), engine::Color::Red());
    // Read without stepping a frame: ShowMessage itself puts the toast back to its start.
    EXPECT_EQ(toast.textParent->transform().localPosition(), engine::Vector3::Zero());
    // Now 2.4 seconds after the first message but only 1.2 after the second. Being still visible
    // therefore depends on the restart.
    StepSeconds(1.2f);
    EXPECT_TRUE(toast.textParent->activeSelf()) << "the first one would have ended by now";
    // Brings the second message to 2.0 seconds, by which time it must be gone.
    StepSeconds(0.8f);
    EXPECT_FALSE(toast.textParent->activeSelf());
}

TEST_F(WidgetsTest, AToastStandsClearOfEveryControlATapReaches) {
    MakeScreen();
    ui->SetMenu();
    Step(20);
    UIToastMessage& toast = *UIToastMessage::Instance();
    // Collects the screen boxes of the buttons that a tap at their centre would really reach.
    // Inactive, dying or disabled buttons are skipped, and so are those covered by something else.
    const auto reachable = [] {
        std::vector<engine::Rect> boxes;
        for (engine::Button* button : engine::World::Get().FindObjectsOfType<engine::Button>()) {
            const engine::GameObject& go = button->gameObject();
            if (!go.activeInHierarchy() || go.IsDestroying() || !button->IsInteractable()) {
                continue;
            }
            const engine::Rect box = go.GetComponent<engine::RectTransform>()->ScreenRect();
            const auto hits =
                engine::EventSystem::Get().RaycastAll({box.x + box.width * 0.5f, box.y + box.height * 0.5f});
            // The first hit is the one that receives the tap. It may be the button itself or a
            // child such as its label, and both count as reaching the button.
            if (!hits.empty() && (hits.front().gameObject == &go ||
                                  hits.front().gameObject->transform().IsChildOf(go.transform()))) {
                boxes.push_back(box);
            }
        }
        return boxes;
    };
    // The comparisons are strict, so boxes that merely touch do not overlap: with one spanning 0
    // to 100 and the other 100 to 200, the test 100 < 100 fails.
    const auto overlaps = [](const engine::Rect& a, const engine::Rect& b) {
        return a.x < b.x + b.width && b.x < a.x + a.width && a.y < b.y + b.height && b.y < a.y + a.height;
    };
    toast.ShowMessage("where am I");
    // Where the toast stands with just the menu's own controls around, kept as the reference for
    // the second half.
    const engine::Rect home = toast.background->ScreenRect();

    for (const engine::Rect& c : reachable()) {
        EXPECT_FALSE(overlaps(home, c)) << "menu: over a control at " << c.x << "," << c.y;
    }
    // A control right where the toast would stand: the toast moves off it.
    auto* blocker = UILayout::MakeButton("Button Blocker", *ui->MainUI.front(), UILayout::kCenter,
                                         {0.0f, 0.0f}, {300.0f, 120.0f}, engine::Color::White(), [] {});
    // ScreenRect is in pixels while anchored positions are in canvas units, so pixel distances are
    // divided by this factor: 100 pixels at a scale of 2 become 50 units.
    const float scale = screen.canvas->scaleFactor();
    auto* rect = blocker->gameObject().GetComponent<engine::RectTransform>();
    const engine::Rect parent = ui->MainUI.front()->GetComponent<engine::RectTransform>()->ScreenRect();
    // The blocker is anchored to its parent's centre, so its position is the distance from that
    // centre to the toast's centre, and it lands right on the toast.
    rect->SetAnchoredPosition({(home.x + home.width * 0.5f - (parent.x + parent.width * 0.5f)) / scale,
                               (home.y + home.height * 0.5f - (parent.y + parent.height * 0.5f)) / scale});
    Step();
    toast.ShowMessage("and now?");
    // Taken right after ShowMessage, with no frame between: the toast picks its place when it is
    // shown, not while it plays.
    const engine::Rect moved = toast.background->ScreenRect();

    // Only the height is compared, since the toast gets out of the way by moving up or down.
    EXPECT_NE(moved.y, home.y);
    // The list is gathered anew so that it takes in the blocker along with the menu's controls.
    for (const engine::Rect& c : reachable()) {
        EXPECT_FALSE(overlaps(moved, c)) << "over a control at " << c.x << "," << c.y;
    }
}

TEST_F(WidgetsTest, ToastAlsoPlaysWhileTheGameIsPaused) {
    MakeScreen();
    // Stops the scaled game time. Step still passes full frames to the world, so the toast can
    // finish only if it runs on unscaled time.
    engine::Time::SetTimeScale(0.0f);
    UIToastMessage::Instance()->ShowMessage("paused");
    // A little more than the 2.0 seconds after which the restarted toast of the earlier test is
    // gone.
    StepSeconds(2.2f);
    EXPECT_FALSE(UIToastMessage::Instance()->textParent->activeSelf());
}

// A stand-in for the renderer's layout: 20 units a character, lines of 40 units, wrapped at the box.
std::optional<engine::Vector2> FakeLayout(const engine::UIDrawItem& item) {
    // The item's box is in pixels, so the made-up character and line sizes are scaled to pixels as
    // well before they are compared with it.
    const float scale = item.pixelScale;
    const float width = item.screenRect.width;
    const float run = 20.0f * scale * static_cast<float>(item.text.size());
    // At least one line, even for an empty text. A run of 1200 in a box 700 wide gives 1.71,
    // rounded up to two lines; the box must be wider than zero.
    const float lines = std::max(1.0f, std::ceil(run / width));
    return engine::Vector2{std::min(run, width), lines * 40.0f * scale};
}

TEST_F(WidgetsTest, TheToastPillHugsItsTextWithinItsRoom) {
    MakeScreen();
    UIToastMessage& toast = *UIToastMessage::Instance();
    // Uses rect and not ScreenRect, so sizes are in canvas units and compare directly with padding
    // and minimumSize.
    const auto pill = [&] { return toast.background->rect(); };
    // Headless: nothing measures texts and the pill keeps its laid-out size.
    const engine::Rect built = pill();
    toast.ShowMessage("a message of some length");
    // With no measurer set, the pill must stay exactly as it was built, whatever the length of the
    // text.
    EXPECT_EQ(pill().width, built.width);
    EXPECT_EQ(pill().height, built.height);

    engine::TextMeasure::SetMeasurer(FakeLayout);
    // The measurer is global, so it is removed by a destructor, which runs however the test ends.
    // Left in place, it would give later tests measured sizes.
    struct Unplug {
        ~Unplug() { engine::TextMeasure::SetMeasurer({}); }
    } unplug;
    // The pill's upper limit: the full width of the text box plus the padding on both sides.
    const float widest =
        toast.textMessage->GetComponent<engine::RectTransform>()->rect().width + toast.padding.x * 2.0f;
    // At 20 units a character, twelve characters make 240 units on one line. Sixty make 1200,
    // which wraps into two lines of 40, hence the height of 80; this holds for a text box at least
    // 600 and less than 1200 wide.
    const struct {
        std::string text;
        engine::Vector2 size;
    } cases[] = {
        {"Hi", toast.minimumSize},                                                // short: the smallest pill
        {"twelve chars", {240.0f + toast.padding.x * 2.0f, toast.minimumSize.y}}, // one line, padded
        {std::string(60, 'x'), {widest, 80.0f + toast.padding.y * 2.0f}},         // wrapped in two lines
    };
    for (const auto& c : cases) {
        toast.ShowMessage(c.text);
        EXPECT_NEAR(pill().width, c.size.x, 0.01f) << c.text;
        EXPECT_NEAR(pill().height, c.size.y, 0.01f) << c.text;
    }
    // The pill stays centred on the text.
    const engine::Rect text = toast.textMessage->GetComponent<engine::RectTransform>()->ScreenRect();
    // After the last case the pill is at its widest, so the check against the screen width below
    // covers the worst of the three.
    const engine::Rect back = toast.background->ScreenRect();
    EXPECT_NEAR(back.x + back.width * 0.5f, text.x + text.width * 0.5f, 0.01f);
    EXPECT_LE(back.width, static_cast<float>(engine::Screen::width()));
}

TEST_F(WidgetsTest, TheBusySpinnerTurnsEvenWhileTheGameIsPaused) {
    MakeScreen();
    UIIndicator::Display(true);
    engine::Time::SetTimeScale(0.0f); // a rewarded video pauses the game
    // The angle falls as the spinner turns, which is why the later reading is subtracted from this
    // one.
    const float before = UIIndicator::Instance()->spin();
    Step(6);
    const float after = UIIndicator::Instance()->spin();
    // Restored before the checks, so that a failing one cannot leave the game paused.
    engine::Time::SetTimeScale(1.0f);
    EXPECT_NEAR(before - after, UIIndicator::kTurnDegreesPerSecond * 6.0f * kFrame, 1.0f);
    // The transform reports angles from 0 to 360 while spin can be negative. Adding 360 and taking
    // the remainder brings both into the same range: -30 becomes 330, and 10 stays 10.
    EXPECT_NEAR(UIIndicator::Instance()->kIndicatorImageObject->transform().localEulerAngles().z,
                std::fmod(after + 360.0f, 360.0f), 0.5f);
    UIIndicator::CloseIndicator();
}

TEST_F(WidgetsTest, IndicatorStaysUntilEveryShowIsMatched) {
    MakeScreen();
    EXPECT_FALSE(UIIndicator::IsShown());
    UIIndicator::Display(true);
    UIIndicator::Display(true);
    // One hide against two shows: both calls are counted, but the indicator stays up until the
    // numbers agree.
    UIIndicator::Display(false);
    EXPECT_TRUE(UIIndicator::IsShown());
    EXPECT_EQ(UIIndicator::DisplayTrueCallCount(), 2);
    EXPECT_EQ(UIIndicator::DisplayFalseCallCount(), 1);
    UIIndicator::Display(false);
    EXPECT_FALSE(UIIndicator::IsShown());
    // Reaching balance sets both counters back to zero, so the next show starts a fresh count.
    EXPECT_EQ(UIIndicator::DisplayTrueCallCount(), 0);
    EXPECT_EQ(UIIndicator::DisplayFalseCallCount(), 0);
    // A hide without a show closes at once and counts nothing.
    UIIndicator::Display(false);
    EXPECT_FALSE(UIIndicator::IsShown());
    EXPECT_EQ(UIIndicator::DisplayFalseCallCount(), 0);
}

TEST_F(WidgetsTest, IndicatorWithoutImageIsTransparentAndHidingBringsTheSpinnerBack) {
    MakeScreen();
    UIIndicator& indicator = *UIIndicator::Instance();
    // The second argument chooses whether the spinner image is drawn. Without it the indicator is
    // still shown, but its background is fully transparent.
    UIIndicator::Display(true, false);
    EXPECT_FALSE(indicator.kIndicatorImageObject->activeSelf());
    EXPECT_FLOAT_EQ(indicator.kIndicatorBackgroundImage->color().a, 0.0f);
    // The latest show decides the look, even though the earlier one has not been matched by a
    // hide.
    UIIndicator::Display(true, true);
    EXPECT_TRUE(indicator.kIndicatorImageObject->activeSelf());
    EXPECT_FLOAT_EQ(indicator.kIndicatorBackgroundImage->color().a, UIIndicator::kBackgroundAlpha);
    UIIndicator::Display(true, false);
    // Three shows now stand against one hide, so the counts do not balance, yet this hide already
    // turns the spinner image on again.
    UIIndicator::Display(false, false);
    EXPECT_TRUE(indicator.kIndicatorImageObject->activeSelf());
}

TEST_F(WidgetsTest, IndicatorClosesItselfTenSecondsAfterTheLastShow) {
    MakeScreen();
    UIIndicator::Display(true);
    StepSeconds(6.0f);
    UIIndicator::Display(true); // restarts the time-out
    // That makes 15.9 seconds since the first show but 9.9 since the second, so the indicator is
    // still up only because the later call started the ten seconds again.
    StepSeconds(9.9f);
    EXPECT_TRUE(UIIndicator::IsShown());
    StepSeconds(0.2f);
    EXPECT_FALSE(UIIndicator::IsShown());
    // Two shows were never matched; the time-out drops them, so that they cannot hold up a later
    // indicator.
    EXPECT_EQ(UIIndicator::DisplayTrueCallCount(), 0);
    EXPECT_FLOAT_EQ(UIIndicator::RemainingTime(), 0.0f);
}

TEST_F(WidgetsTest, AdFeedbackGoesThroughTheIndicatorAndTheToast) {
    MakeScreen();
    IAdFeedback& feedback = ADManager::Instance()->Feedback();
    feedback.ShowIndicator();
    EXPECT_TRUE(UIIndicator::IsShown());
    feedback.HideIndicator();
    EXPECT_FALSE(UIIndicator::IsShown());
    // Takes a text key, not a text: the sentence expected below is the key's English entry in the
    // Main.csv that WriteTexts creates.
    feedback.ShowToast("error.message.adnotready");
    EXPECT_EQ(UIToastMessage::Instance()->textMessage->text(), "No video now");
}

TEST_F(WidgetsTest, QuitStoresThePlayTimeSchedulesTheRemindersAndQuits) {
    MakeScreen();
    // Five hours after the noon start of SetUp, so the stored time can be told apart from the time
    // the test began.
    SetNow(2026, 12, 23, 17, 0, 0);
    engine::Input::QueueBackKey();
    Step();
    ASSERT_TRUE(screen.quit->gameObject().activeSelf());
    // The back key only opens the popup; quitting needs the tap that follows.
    EXPECT_FALSE(engine::Application::IsQuitRequested());
    Tap("Button Quit");
    EXPECT_TRUE(engine::Application::IsQuitRequested());
    // The time is stored as a decimal string of the clock's ticks, so the expected value is built
    // the same way from the moment set above.
    EXPECT_EQ(engine::Prefs::GetString(std::string(UserManager::kLastPlayTimeKey)),
              std::to_string(engine::DateTime::FromParts(2026, 12, 23, 17, 0, 0).Ticks()));
    // Cancelling empties this list, so three is the number still pending after the quit and not a
    // total of everything ever sent.
    EXPECT_EQ(notifications.size(), 3u);
}

TEST_F(WidgetsTest, QuitPopupCloseKeepsPlaying) {
    MakeScreen();
    // Opened directly rather than with the back key, so that this test depends on the close button
    // alone.
    screen.quit->gameObject().SetActive(true);
    Tap(game::ObjectNames::kQuitCloseButton);
    EXPECT_FALSE(screen.quit->gameObject().activeSelf());
    EXPECT_FALSE(engine::Application::IsQuitRequested());
}

// ComputeMargins is static and gets everything as arguments, so no world or fixture is needed.
TEST(UICanvasScalerMargins, FollowTheOrientationTable) {
    using O = UICanvasScaler::Orientation;
    using M = UICanvasScaler::Margins;
    // A 1000 × 2000 screen whose safe area leaves 100 px at the top, 40 at the bottom, 20 left and
    // 60 right; design 750 × 1334 → kx 0.75, ky 0.667.
    const engine::ScreenRect safe{20.0f, 40.0f, 920.0f, 1860.0f};
    const engine::Vector2 design{750.0f, 1334.0f};
    const float ky = 1334.0f / 2000.0f;
    // Four different values, so that a mix-up of sides would show in the Unknown case, which must
    // hand them back unchanged.
    const M previous{1.0f, 2.0f, 3.0f, 4.0f};
    struct Case {
        O orientation;
        M expected;
    };
    // Expected values run top, bottom, left, right. Sideways the insets become 20 × 0.75 = 15 and
    // 60 × 0.75 = 45, upright about 66.7 and 26.7. PortraitUpsideDown swaps top and bottom,
    // LandscapeRight swaps left and right, and the other two known orientations keep them as they
    // are.
    const Case cases[] = {
        {O::Portrait, {ky * 100.0f, ky * 40.0f, 15.0f, 45.0f}},
        {O::LandscapeLeft, {ky * 100.0f, ky * 40.0f, 15.0f, 45.0f}},
        {O::PortraitUpsideDown, {ky * 40.0f, ky * 100.0f, 15.0f, 45.0f}},
        {O::LandscapeRight, {ky * 100.0f, ky * 40.0f, 45.0f, 15.0f}},
        {O::Unknown, previous},
    };
    for (const Case& c : cases) {
        const M m = UICanvasScaler::ComputeMargins(c.orientation, 1000.0f, 2000.0f, safe, design, previous);
        EXPECT_NEAR(m.top, c.expected.top, 1e-3f) << static_cast<int>(c.orientation);
        EXPECT_NEAR(m.bottom, c.expected.bottom, 1e-3f) << static_cast<int>(c.orientation);
        EXPECT_NEAR(m.left, c.expected.left, 1e-3f) << static_cast<int>(c.orientation);
        EXPECT_NEAR(m.right, c.expected.right, 1e-3f) << static_cast<int>(c.orientation);
    }
}

// Builds bare canvases without the pen and the game's interface, and so does not derive from
// UiTest.
class UICanvasScalerTest : public ::testing::Test {
protected:
    void SetUp() override { game::GameReset::All(); }
    void TearDown() override { game::GameReset::All(); }
    // A canvas with one child 600 × 1000 at (10, 20) and a scaler pushing from `point`.
    UICanvasScaler* Make(CanvasPoint point, bool useScaling) {
        engine::GameObject* root = engine::GameObject::Create("Canvas");
        // The scaler's settings and the child are put in place within this scope. The tests read
        // margins and positions as soon as Make returns, without stepping a frame.
        engine::World::BuildScope scope;
        root->AddComponent<engine::RectTransform>();
        root->AddComponent<engine::Canvas>();
        scaler = root->AddComponent<engine::CanvasScaler>();
        auto* ui = root->AddComponent<UICanvasScaler>();
        ui->pointType = point;
        ui->useScaling = useScaling;
        // Starts out equal to useScaling, so that a test can later flip useScaling alone and watch
        // the next frame bring the two together.
        ui->isScaled = useScaling;
        engine::GameObject* content = engine::GameObject::Create("Content", &root->transform());
        child = content->AddComponent<engine::RectTransform>();
        child->SetAnchoredPosition({10.0f, 20.0f});
        child->SetSizeDelta({600.0f, 1000.0f});
        return ui;
    }
    // Both pointers belong to the canvas of the latest Make and are no longer valid once the world
    // is reset.
    engine::CanvasScaler* scaler = nullptr;
    engine::RectTransform* child = nullptr;
};

TEST_F(UICanvasScalerTest, TallScreenWithoutInsetsKeepsTheWidthInScaledMode) {
    engine::Screen::Set(1080, 2340, 400.0f);
    UICanvasScaler* ui = Make(CanvasPoint::Top, true);
    EXPECT_FLOAT_EQ(ui->safeAreaTopMargin, 0.0f);
    EXPECT_FLOAT_EQ(ui->safeAreaBottomMargin, 0.0f);
    EXPECT_FLOAT_EQ(ui->currentRatio, 2340.0f / 1080.0f);
    // With no insets both ratios are equal, about 2.17. The height is therefore multiplied by 1,
    // and the design size expected below stays as it is.
    EXPECT_FLOAT_EQ(ui->adjustMarginRatio, ui->currentRatio);
    EXPECT_EQ(scaler->referenceResolution(), (engine::Vector2{750.0f, 1334.0f}));
    EXPECT_EQ(child->anchoredPosition(), (engine::Vector2{10.0f, 20.0f}));
}

TEST_F(UICanvasScalerTest, SafeAreaPushesTheContentAndScaledModeAppliesTheMarginsEachTime) {
    engine::Screen::Set(750, 1334, 326.0f);
    // Leaves 34 at the bottom and 44 at the top, a usable height of 1256. The screen has the
    // design's size, so one pixel is one design unit.
    engine::Screen::SetSafeArea({0.0f, 34.0f, 750.0f, 1334.0f - 34.0f - 44.0f});
    UICanvasScaler* ui = Make(CanvasPoint::Top, false);
    EXPECT_FLOAT_EQ(ui->safeAreaTopMargin, 44.0f);
    EXPECT_FLOAT_EQ(ui->safeAreaBottomMargin, 34.0f);
    EXPECT_FLOAT_EQ(ui->adjustValue, 44.0f);
    EXPECT_FLOAT_EQ(ui->adjustMarginRatio, (1334.0f - 78.0f) / 750.0f);
    // The top margin pushes the content down once: 20 - 44 = -24.
    EXPECT_EQ(child->anchoredPosition(), (engine::Vector2{10.0f, 20.0f - 44.0f}));
    EXPECT_EQ(scaler->referenceResolution(), (engine::Vector2{750.0f, 1334.0f}));

    // Only the mode is changed here; the scaler notices it in the next frame.
    ui->useScaling = true;
    engine::World::Get().Step(1.0f / 60.0f);
    EXPECT_TRUE(ui->isScaled);
    // currentRatio == defaultRatio, so the height grows by currentRatio / adjustMarginRatio.
    const float r = ui->currentRatio / ui->adjustMarginRatio;
    EXPECT_NEAR(scaler->referenceResolution().y, 1334.0f * r, 1e-2f);
    // The 44 is subtracted from the position already reached, not from the original one, so the
    // total is 88. Scaled mode also takes the bottom margin of 34 off the height.
    EXPECT_EQ(child->anchoredPosition(), (engine::Vector2{10.0f, 20.0f - 88.0f}));
    EXPECT_EQ(child->sizeDelta(), (engine::Vector2{600.0f, 1000.0f - 34.0f}));
    // Going back restores the reference size but not the child: the shifts made so far remain, as
    // the next expectations show.
    ui->useScaling = false;
    engine::World::Get().Step(1.0f / 60.0f);
    EXPECT_EQ(scaler->referenceResolution(), (engine::Vector2{750.0f, 1334.0f}));
    ui->useScaling = true;
    engine::World::Get().Step(1.0f / 60.0f);
    // Three pushes of 44 make 132, and two cuts of 34 make 68: position and height add up with
    // every switch into scaled mode.
    EXPECT_EQ(child->anchoredPosition(), (engine::Vector2{10.0f, 20.0f - 132.0f})) << "applied a second time";
    EXPECT_EQ(child->sizeDelta(), (engine::Vector2{600.0f, 1000.0f - 68.0f}));
}

TEST_F(UICanvasScalerTest, EachEdgePushesTheContentInwards) {
    struct Case {
        CanvasPoint point;
        engine::Vector2 position;
    };
    // Insets: left 30, right 50, top 44, bottom 34 (pixels = design units on this screen).
    for (const Case c : {Case{CanvasPoint::Nothing, {10.0f, 20.0f}}, Case{CanvasPoint::Top, {10.0f, -24.0f}},
                         Case{CanvasPoint::Bottom, {10.0f, 54.0f}}, Case{CanvasPoint::Left, {40.0f, 20.0f}},
                         Case{CanvasPoint::Right, {-40.0f, 20.0f}}}) {
        // Removes the canvas of the previous round, so that each edge is tried on a fresh child at
        // (10, 20).
        engine::World::Reset();
        engine::Screen::Set(750, 1334, 326.0f);
        // The right inset follows from 750 - 30 - 670 = 50 and the top one from 1334 - 34 - 1256 =
        // 44.
        engine::Screen::SetSafeArea({30.0f, 34.0f, 750.0f - 80.0f, 1334.0f - 78.0f});
        Make(c.point, false);
        // Each edge moves the child away from itself along one axis: the left one gives 10 + 30 =
        // 40, the right one 10 - 50 = -40, the bottom one 20 + 34 = 54. Nothing leaves it in place
        // despite the insets.
        EXPECT_EQ(child->anchoredPosition(), c.position) << static_cast<int>(c.point);
    }
}

TEST_F(UICanvasScalerTest, ACanvasWithoutChildrenIsLeftAlone) {
    engine::GameObject* root = engine::GameObject::Create("Canvas");
    engine::World::BuildScope scope;
    root->AddComponent<engine::RectTransform>();
    root->AddComponent<engine::Canvas>();
    auto* plain = root->AddComponent<engine::CanvasScaler>();
    // Chosen to differ from the 750 by 1334 design size that the tests above read back, so the two
    // cannot be confused.
    plain->SetReferenceResolution({100.0f, 100.0f});
    auto* ui = root->AddComponent<UICanvasScaler>();
    ui->useScaling = true;
    EXPECT_FALSE(ui->childRectTransform);
    EXPECT_EQ(plain->referenceResolution(), (engine::Vector2{100.0f, 100.0f}));
}

} // namespace
} // namespace game::testing
