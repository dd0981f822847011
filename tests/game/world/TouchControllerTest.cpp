/*
 * Drives the touch controller with queued pointer events and world steps, and checks which hooks
 * it calls and with what record. A recording subclass stores a copy of the record at each hook, so
 * a test can play a whole gesture and look back over it frame by frame. Events are queued first
 * and take effect in the next step, which is why each press, move and release gets a step of its
 * own. The tests cover the drag threshold, the order and contents of the records, and the switches
 * that decide whether a press is taken.
 */
#include "game/world/TouchController.h"

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/input/Screen.h"
#include "engine/prefs/MemoryPrefsStore.h"
#include "engine/prefs/Prefs.h"
#include "game/app/GameReset.h"
#include "tests/engine/ui/UiTestScene.h"

#include <gtest/gtest.h>

#include <limits>
#include <string>
#include <vector>

namespace game::testing {
namespace {

using engine::Input;
using engine::Vector2;
using engine::Vector3;

constexpr float kFrame = 1.0f / 60.0f;

// Records every hook with the copy of the touch record it got.
class RecordingTouch : public TouchController {
public:
    // One hook call. Data is held by value, so what the controller does to its record in later
    // frames cannot change it.
    struct Call {
        std::string hook;
        Data data;
    };
    std::vector<Call> calls;
    int updates = 0;
    // Starts at -1, which no computed threshold can be, so a hook that never ran shows up in the
    // comparison.
    float thresholdSeenByOnAwake = -1.0f;
    // What CustomUseableTouch will answer, so a test can play the part of a game that accepts
    // presses over the interface.
    bool customAnswer = false;

    int Count(const std::string& hook) const {
        int n = 0;
        for (const Call& c : calls) {
            n += c.hook == hook ? 1 : 0;
        }
        return n;
    }

protected:
    void OnTouchDown(Data d) override { calls.push_back({"down", d}); }
    void OnDragging(Data d) override { calls.push_back({"drag", d}); }
    void OnTouchUp(Data d) override { calls.push_back({"up", d}); }
    // Copies the threshold at this very moment, which proves that it was already computed when the
    // hook ran.
    void OnAwake() override { thresholdSeenByOnAwake = dragThreshold; }
    void OnUpdate() override { ++updates; }
    bool CustomUseableTouch() override { return customAnswer; }
};

// Resets the game around each test, since input, screen and the multi-touch switch are shared by
// the whole program. At 420 dots per inch one centimetre is about 165.4 pixels.
class TouchControllerTest : public ::testing::Test {
protected:
    void SetUp() override {
        game::GameReset::All();
        engine::Screen::Set(750, 1334, 420.0f);
    }
    void TearDown() override { game::GameReset::All(); }

    RecordingTouch* Make() { return engine::GameObject::Create("Touch")->AddComponent<RecordingTouch>(); }

    static void Step(int frames = 1) {
        for (int i = 0; i < frames; ++i) {
            engine::World::Get().Step(kFrame);
        }
    }

    static Vector3 V3(Vector2 p) { return {p.x, p.y, 0.0f}; }
};

// --- the drag threshold -------------------------------------------------------------------------

struct ThresholdCase {
    float centimetres;
    float dpi;
    float pixels;
};

// Takes the fixture's set-up as it is and adds a row of the table as its parameter.
class DragThresholdTest : public TouchControllerTest, public ::testing::WithParamInterface<ThresholdCase> {};

TEST_P(DragThresholdTest, PixelsFromCentimetresAndDotsPerInch) {
    const ThresholdCase& c = GetParam();
    // An inch is 2.54 centimetres, so the result is cm * dpi / 2.54. Two centimetres at 254 dpi
    // give 200 pixels.
    EXPECT_FLOAT_EQ(TouchController::DragThresholdPixels(c.centimetres, c.dpi), c.pixels);
    // The component computes it at creation from the screen, before its OnAwake hook.
    engine::Screen::Set(750, 1334, c.dpi);
    RecordingTouch* touch = nullptr;
    {
        // Holds back the component's waking until the scope closes, so dragThreshold_cm is in
        // place when the threshold is worked out. Without the scope the threshold would come from
        // the default length.
        engine::World::BuildScope scope;
        touch = Make();
        touch->dragThreshold_cm = c.centimetres;
    }
    EXPECT_FLOAT_EQ(touch->dragThreshold, c.pixels);
    EXPECT_FLOAT_EQ(touch->thresholdSeenByOnAwake, c.pixels);
}

// A screen that reports no density (0, or garbage) falls back to the baseline 160 dpi instead of a
// zero threshold that would turn every tap into a drag.
INSTANTIATE_TEST_SUITE_P(
    Table, DragThresholdTest,
    ::testing::Values(ThresholdCase{1.0f, 420.0f, 420.0f / 2.54f},
                      ThresholdCase{1.0f, 326.0f, 326.0f / 2.54f}, ThresholdCase{2.0f, 254.0f, 200.0f},
                      ThresholdCase{0.5f, 640.0f, 320.0f / 2.54f}, ThresholdCase{1.0f, 0.0f, 160.0f / 2.54f},
                      ThresholdCase{1.0f, -96.0f, 160.0f / 2.54f},
                      ThresholdCase{1.0f, std::numeric_limits<float>::quiet_NaN(), 160.0f / 2.54f}));

TEST_F(TouchControllerTest, CreationSwitchesMultiTouchOff) {
    // Multi-touch has to be on beforehand, or the check after creation would prove nothing.
    ASSERT_TRUE(Input::multiTouchEnabled());
    Make();
    EXPECT_FALSE(Input::multiTouchEnabled());
}

// --- the per-frame steps ------------------------------------------------------------------------

TEST_F(TouchControllerTest, TravelUpToTheThresholdIsATapBeyondItADrag) {
    // 420 dpi: 1 cm is about 165.4 pixels; only travel strictly beyond it drags.
    RecordingTouch* touch = Make();
    const Vector2 start{100.0f, 300.0f};
    // The two distances lie on either side of 165.35 pixels, so a rounded or wrongly scaled
    // threshold fails one of them.
    for (const float travel : {165.0f, 166.0f}) {
        // The same component plays both rounds, so the first round's calls are cleared and front()
        // is this round's press.
        touch->calls.clear();
        Input::QueuePointerDown(0, start);
        Step();
        Input::QueuePointerMove(0, {start.x + travel, start.y});
        Step();
        Input::QueuePointerUp(0, {start.x + travel, start.y});
        Step();
        ASSERT_EQ(touch->calls.front().hook, "down");
        ASSERT_EQ(touch->calls.back().hook, "up");
        if (travel < touch->dragThreshold) {
            EXPECT_EQ(touch->Count("drag"), 0) << travel;
            EXPECT_FALSE(touch->calls.back().data.isDrag);
        } else {
            // One drag call for the one frame with the move. The release frame reports only the
            // up, whose record still says that it was a drag.
            EXPECT_EQ(touch->Count("drag"), 1) << travel;
            EXPECT_TRUE(touch->calls.back().data.isDrag);
        }
        // The release clears both flags, so the next press starts afresh.
        EXPECT_FALSE(touch->isDown);
        EXPECT_FALSE(touch->isDrag);
    }
}

TEST_F(TouchControllerTest, HooksGetTheTouchRecordFrameByFrame) {
    RecordingTouch* touch = Make();
    const Vector2 p0{200.0f, 400.0f};
    const Vector2 p1{400.0f, 400.0f}; // beyond the threshold
    const Vector2 p2{420.0f, 450.0f};
    const Vector2 back{205.0f, 400.0f}; // back near the start: still a drag

    Input::QueuePointerDown(0, p0);
    Step();
    ASSERT_EQ(touch->calls.size(), 1u);
    const TouchController::Data down = touch->calls[0].data;
    EXPECT_EQ(touch->calls[0].hook, "down");
    EXPECT_EQ(down.beginningPoint, V3(p0));
    EXPECT_EQ(down.currentPoint, V3(p0));
    EXPECT_FLOAT_EQ(down.deltaTime, 0.0f);
    EXPECT_FALSE(down.isDrag);
    EXPECT_TRUE(touch->isDown);
    EXPECT_FALSE(touch->isDrag);

    Input::QueuePointerMove(0, p1);
    Step();
    Input::QueuePointerMove(0, p2);
    Step();
    Input::QueuePointerMove(0, back);
    Step();
    Input::QueuePointerUp(0, back);
    Step();

    ASSERT_EQ(touch->calls.size(), 5u);
    const std::vector<std::string> hooks{"down", "drag", "drag", "drag", "up"};
    const std::vector<Vector2> current{p0, p1, p2, back, back};
    // deltaPoint is the previous frame's pointer; the press frame already counts its time.
    const std::vector<Vector2> previous{{}, p0, p1, p2, back};
    for (std::size_t i = 0; i < hooks.size(); ++i) {
        const TouchController::Data& d = touch->calls[i].data;
        EXPECT_EQ(touch->calls[i].hook, hooks[i]) << i;
        EXPECT_EQ(d.beginningPoint, V3(p0)) << i;
        EXPECT_EQ(d.currentPoint, V3(current[i])) << i;
        if (i > 0) {
            EXPECT_EQ(d.deltaPoint, V3(previous[i])) << i;
            // Time adds up from the press and is not the length of one frame. The press record
            // holds 0, and the release, four frames on, 4/60 or about 0.067 seconds.
            EXPECT_NEAR(d.deltaTime, static_cast<float>(i) * kFrame, 1e-6f) << i;
            // Once set, the drag flag stays until the release: the last point is only 5 pixels
            // from the start, far below the threshold.
            EXPECT_TRUE(d.isDrag) << i;
        }
    }
    EXPECT_FALSE(touch->isDown);
    EXPECT_FALSE(touch->isDrag);
    // OnUpdate runs every frame, pressed or not.
    EXPECT_EQ(touch->updates, 5);
}

TEST_F(TouchControllerTest, ReleaseIsReportedEvenWhenThePressWasRefused) {
    RecordingTouch* touch = Make();
    // Refused at the press, the gesture never becomes a drag even though it travels 400 pixels.
    // Only the release comes through, so code in OnTouchUp cannot count on an OnTouchDown before
    // it.
    touch->TouchEnabled = false;
    Input::QueuePointerDown(0, {100, 100});
    Step();
    Input::QueuePointerMove(0, {500, 100});
    Step();
    Input::QueuePointerUp(0, {500, 100});
    Step();
    ASSERT_EQ(touch->calls.size(), 1u);
    EXPECT_EQ(touch->calls[0].hook, "up");
    EXPECT_FALSE(touch->isDown);
}

TEST_F(TouchControllerTest, SwitchingOffMidPressKeepsThatPressGoing) {
    RecordingTouch* touch = Make();
    Input::QueuePointerDown(0, {100, 100});
    Step();
    // The switch is consulted when a press begins. One already accepted keeps its drag and its
    // release, so a gesture is never cut off half way.
    touch->TouchEnabled = false;
    Input::QueuePointerMove(0, {500, 100});
    Step();
    Input::QueuePointerUp(0, {500, 100});
    Step();
    EXPECT_EQ(touch->Count("down"), 1);
    EXPECT_EQ(touch->Count("drag"), 1);
    EXPECT_EQ(touch->Count("up"), 1);
}

// --- presses over the interface -----------------------------------------------------------------

struct UiCase {
    // Also used as the test's name in the report, so it has to be unique and made of letters,
    // digits or underscores.
    const char* name;
    bool overButton;
    bool useUITouch;
    bool custom;
    // Whether the press should be taken, given the three switches above.
    bool accepted;
};

class UsableTouchTest : public TouchControllerTest, public ::testing::WithParamInterface<UiCase> {};

TEST_P(UsableTouchTest, PressOverTheInterfaceNeedsUseUITouchOrTheCustomTest) {
    const UiCase& c = GetParam();
    engine::Canvas* canvas = uitest::MakeCanvas("Canvas");
    uitest::MakeImage("Button", canvas, {}, {200, 200}); // centred on the screen
    RecordingTouch* touch = Make();
    // Set after creation, unlike the threshold's length, because these switches are read at the
    // press and not at waking.
    touch->UseUITouch = c.useUITouch;
    touch->customAnswer = c.custom;
    // The first point is the exact centre of the 750 by 1334 screen, where the image lies; the
    // second is 567 pixels away from it, on open ground.
    const Vector2 point = c.overButton ? Vector2{375, 667} : Vector2{375, 100};
    Input::QueuePointerDown(0, point);
    Step();
    EXPECT_EQ(touch->Count("down"), c.accepted ? 1 : 0);
    EXPECT_EQ(touch->isDown, c.accepted);
    Input::QueuePointerUp(0, point);
    Step();
    // Holds for refused presses too: the release is reported whatever was decided at the press.
    EXPECT_EQ(touch->Count("up"), 1);
}

INSTANTIATE_TEST_SUITE_P(Cases, UsableTouchTest,
                         ::testing::Values(UiCase{"Ground", false, false, false, true},
                                           UiCase{"OverButton", true, false, false, false},
                                           UiCase{"OverButtonUseUITouch", true, true, false, true},
                                           UiCase{"OverButtonCustom", true, false, true, true}),
                         [](const ::testing::TestParamInfo<UiCase>& info) {
                             return std::string(info.param.name);
                         });

TEST_F(TouchControllerTest, SwitchedOffRefusesEvenWithUseUITouch) {
    RecordingTouch* touch = Make();
    touch->TouchEnabled = false;
    touch->UseUITouch = true;
    touch->customAnswer = true;
    // TouchEnabled outranks both other switches. The controller is asked directly, with no pointer
    // down, and once it is switched on again the same settings are accepted.
    EXPECT_FALSE(touch->CheckUsableTouch());
    touch->TouchEnabled = true;
    EXPECT_TRUE(touch->CheckUsableTouch());
}

} // namespace
} // namespace game::testing
