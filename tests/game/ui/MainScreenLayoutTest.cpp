// The built layout: every control of the menu and the stage is on screen, large enough for a
// thumb and the front-most thing under its centre, on the reference screen and on taller phones.
#include "UiTestSupport.h"

#include "engine/ui/EventSystem.h"
#include "game/core/ObjectNames.h"

namespace game::testing {
namespace {

// The parameter is a screen size in pixels, width first. Each size gets a fresh fixture and so a
// screen of its own.
class MainScreenLayoutTest : public UiTest, public ::testing::WithParamInterface<std::pair<int, int>> {
protected:
    // Checks a named control: on screen, at least 88 canvas units (44 points) on each side, and
    // the first raycast hit at its centre is the control or one of its children.
    void ExpectTappable(const std::string& name) {
        // A failed ASSERT returns from this helper only, so the caller's loop still checks the
        // controls after it. It also keeps the null pointer out of the lines below.
        engine::GameObject* go = Find(name);
        ASSERT_NE(go, nullptr) << name;
        ASSERT_TRUE(go->activeInHierarchy()) << name;
        const engine::Rect r = go->GetComponent<engine::RectTransform>()->ScreenRect();
        // ScreenRect is in pixels, so the sizes are divided by the canvas scale before they are
        // compared with 88 units. At a scale of 1.5 a control must be at least 132 pixels wide.
        const float scale = screen.canvas->scaleFactor();
        EXPECT_GE(r.x, 0.0f) << name;
        EXPECT_GE(r.y, 0.0f) << name;
        EXPECT_LE(r.x + r.width, static_cast<float>(engine::Screen::width())) << name;
        EXPECT_LE(r.y + r.height, static_cast<float>(engine::Screen::height())) << name;
        EXPECT_GE(r.width / scale, 88.0f) << name;
        EXPECT_GE(r.height / scale, 88.0f) << name;
        // Asking the event system, rather than comparing rectangles, finds whatever really takes a
        // touch at that point. A label or icon inside the control may be the front hit, so
        // children count as the control itself.
        const auto hits =
            engine::EventSystem::Get().RaycastAll({r.x + r.width * 0.5f, r.y + r.height * 0.5f});
        ASSERT_FALSE(hits.empty()) << name;
        EXPECT_TRUE(hits.front().gameObject == go ||
                    hits.front().gameObject->transform().IsChildOf(go->transform()))
            << name << " is covered by " << hits.front().gameObject->name();
    }
};

TEST_P(MainScreenLayoutTest, MenuAndStageControlsAreTappable) {
    // The size is set before MakeScreen so that the canvas is built for it.
    engine::Screen::Set(GetParam().first, GetParam().second, 400.0f);
    MakeScreen();
    ui->SetMenu();
    Step(20);
    for (const char* name : {game::ObjectNames::kPlayButton, game::ObjectNames::kPurchaseButton,
                             game::ObjectNames::kSpeedButton, game::ObjectNames::kAutoButton,
                             game::ObjectNames::kUpgradeButton, game::ObjectNames::kCollectionButton,
                             game::ObjectNames::kResetButton, game::ObjectNames::kOptionsButton}) {
        ExpectTappable(name);
    }
    // The ad pet button is hidden in the menu, so it is kept out of the list above, where
    // ExpectTappable would fail on an inactive object.
    EXPECT_FALSE(Active(game::ObjectNames::kAdAnimalButton));
    Tap(game::ObjectNames::kPlayButton);
    // The play button does not start the stage at once. The controls of the stage are checked only
    // when the state is GAME, with at most 300 frames to get there.
    ASSERT_TRUE(StepUntil([&] { return pen->State == STATE::GAME; }, 300));
    for (const char* name : {game::ObjectNames::kHintButton, game::ObjectNames::kOptionsButton}) {
        ExpectTappable(name);
    }
    EXPECT_FALSE(Active(game::ObjectNames::kPlayButton));
    // With a hundredth of a second left, the countdown ends almost at once. The 200 frames then
    // give the panel with the continue and give-up buttons time to come up and settle.
    ui->CurrentTime = 0.01f;
    Step(200);
    for (const char* name : {game::ObjectNames::kContinueButton, game::ObjectNames::kGiveUpButton}) {
        ExpectTappable(name);
    }
    // The panel covers the stage's own controls.
    engine::GameObject* hint = Find(game::ObjectNames::kHintButton);
    // During the stage this point had to hit the hint button. With the panel up, the front hit may
    // no longer be one of the button's children.
    const engine::Rect r = hint->GetComponent<engine::RectTransform>()->ScreenRect();
    const auto hits = engine::EventSystem::Get().RaycastAll({r.x + r.width * 0.5f, r.y + r.height * 0.5f});
    ASSERT_FALSE(hits.empty());
    EXPECT_FALSE(hits.front().gameObject->transform().IsChildOf(hint->transform()));
}

// Three sizes are close to 16:9 (1334 / 750 is about 1.78) and differ in pixel count, which tries
// the canvas scale. 1080 by 2340 is taller, about 2.17, which tries the anchoring at top and
// bottom.
INSTANTIATE_TEST_SUITE_P(Screens, MainScreenLayoutTest,
                         ::testing::Values(std::make_pair(750, 1334), std::make_pair(1080, 2340),
                                           std::make_pair(1440, 2560), std::make_pair(720, 1280)));

// This uses the plain fixture, so it runs once and not for each screen size.
TEST_F(UiTest, ResultPanelsAndPopupsStartHiddenAndTheirButtonsAreTappable) {
    MakeScreen();
    EXPECT_FALSE(screen.clear->gameObject().activeSelf());
    EXPECT_FALSE(screen.fail->gameObject().activeSelf());
    EXPECT_FALSE(screen.alert->gameObject().activeSelf());
    EXPECT_FALSE(screen.quit->gameObject().activeSelf());
    EXPECT_FALSE(ui->objectLogo->activeSelf());
    EXPECT_NE(screen.popupSlot, nullptr);
    // Switching the panel on by hand spares the test from playing a stage to its end.
    screen.clear->gameObject().SetActive(true);
    Step();
    bool next = false;
    // The flag is set only if the tap reaches the button through the event system, so a button
    // covered by something else would leave it false.
    Find(game::ObjectNames::kNextButton)->GetComponent<engine::Button>()->onClick.Subscribe([&] {
        next = true;
    });
    Tap(game::ObjectNames::kNextButton);
    EXPECT_TRUE(next);
}

// Every button that plays a video wears the same mark, whole and on the button's face.
TEST_F(UiTest, EveryVideoButtonWearsTheSameVideoMark) {
    MakeScreen();
    const char* videoButtons[] = {game::ObjectNames::kContinueButton, game::ObjectNames::kHintAdButton,
                                  game::ObjectNames::kSpeedButton, game::ObjectNames::kAdAnimalButton};
    // The reference colours come from the first button of the list, and the others are compared
    // with them.
    engine::Color disc{};
    engine::Color play{};
    for (const char* name : videoButtons) {
        // The ad pet button is inactive here, so this relies on Find returning hidden objects as
        // well.
        engine::GameObject* button = Find(name);
        ASSERT_NE(button, nullptr) << name;
        engine::GameObject* mark = nullptr;
        // A depth-first search that keeps the first match. It is a std::function because a lambda
        // held in auto could not call itself by name.
        std::function<void(engine::Transform&)> look = [&](engine::Transform& t) {
            if (mark == nullptr && t.gameObject().name() == "Video Icon") {
                mark = &t.gameObject();
            }
            for (engine::Transform* child : t.children()) {
                look(*child);
            }
        };
        look(button->transform());
        ASSERT_NE(mark, nullptr) << name << " has no video mark";
        const auto* image = mark->GetComponent<engine::Image>();
        ASSERT_NE(image, nullptr) << name;
        // Exactly one child is asked for, the triangle, and the check also makes GetChild(0)
        // valid.
        ASSERT_EQ(mark->transform().childCount(), 1) << name;
        const auto* triangle = mark->transform().GetChild(0)->gameObject().GetComponent<engine::Image>();
        ASSERT_NE(triangle, nullptr) << name;
        EXPECT_EQ(triangle->sprite(), "play") << name;
        // This compares pointers, not text. It holds on the first pass because name was copied
        // from that very array element.
        if (name == videoButtons[0]) {
            disc = image->color();
            play = triangle->color();
        }
        EXPECT_EQ(image->color(), disc) << name << ": one look for every video mark";
        EXPECT_EQ(triangle->color(), play) << name;
        // On the button: its centre within the button's rectangle (a corner badge may stand out).
        const engine::Rect face = button->GetComponent<engine::RectTransform>()->ScreenRect();
        const engine::Rect r = mark->GetComponent<engine::RectTransform>()->ScreenRect();
        const float cx = r.x + r.width * 0.5f;
        const float cy = r.y + r.height * 0.5f;
        EXPECT_TRUE(cx >= face.x && cx <= face.x + face.width && cy >= face.y && cy <= face.y + face.height)
            << name;
    }
}

} // namespace
} // namespace game::testing
