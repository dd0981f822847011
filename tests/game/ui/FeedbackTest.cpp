// How the interface answers: popups arriving, the purchase glow, the clear panel's celebration.
#include "UiTestSupport.h"

#include "engine/core/Time.h"
#include "engine/ui/Image.h"
#include "game/ui/main/UIClear.h"
#include "game/ui/main/UIFail.h"
#include "game/ui/widgets/UIAlertPopup.h"
#include "game/ui/widgets/UIConfetti.h"
#include "game/ui/widgets/UIGlowPulse.h"
#include "game/ui/widgets/UILayout.h"
#include "game/ui/widgets/UIPopupMotion.h"
#include "game/ui/widgets/UIQuitGamePopup.h"

namespace game::testing {
namespace {

class FeedbackTest : public UiTest {
protected:
    // The time scale is global and tests here set it to 0; without putting it back, whatever runs
    // next would start with paused time.
    void TearDown() override {
        engine::Time::SetTimeScale(1.0f);
        UiTest::TearDown();
    }
};

TEST_F(FeedbackTest, PopupsArriveWithAnOvershootAndCloseAtOnce) {
    MakeScreen();
    // Popups also open over a paused stage.
    engine::Time::SetTimeScale(0.0f);
    for (engine::GameObject* popup :
         std::vector<engine::GameObject*>{&screen.alert->gameObject(), &screen.quit->gameObject(),
                                          &screen.clear->gameObject(), &screen.fail->gameObject()}) {
        SCOPED_TRACE(popup->name());
        auto* motion = popup->GetComponent<UIPopupMotion>();
        ASSERT_NE(motion, nullptr);
        engine::Transform& card = motion->card->transform();
        engine::Image& dim = *motion->dim;
        popup->SetActive(true);
        EXPECT_TRUE(popup->activeSelf());
        // Checked before any frame is stepped: activation alone must set the small card and clear
        // dim, or the popup would flash at full size first.
        EXPECT_FLOAT_EQ(card.localScale().x, UIPopupMotion::kStartScale);
        EXPECT_FLOAT_EQ(dim.color().a, 0.0f);
        // The overshoot is over before the 30 frames end, so the largest scale seen is kept: it
        // has to pass 1.03 although the card settles at exactly 1. With the time scale at 0 the
        // motion can only advance on unscaled time.
        float widest = 0.0f;
        for (int frame = 0; frame < 30; ++frame) {
            Step();
            widest = std::max(widest, card.localScale().x);
        }
        EXPECT_GT(widest, 1.03f);
        EXPECT_FLOAT_EQ(card.localScale().x, 1.0f);
        EXPECT_FLOAT_EQ(dim.color().a, UILayout::kDim.a);
        // Closed half-way in: gone at once, and the next opening starts from the beginning.
        popup->SetActive(false);
        popup->SetActive(true);
        // Four frames leave the card in the middle of its motion. Closing must then restore scale
        // 1 at once, and reopening must begin at kStartScale, not where the motion broke off.
        Step(4);
        popup->SetActive(false);
        EXPECT_FALSE(popup->activeSelf());
        EXPECT_FLOAT_EQ(card.localScale().x, 1.0f);
        popup->SetActive(true);
        EXPECT_FLOAT_EQ(card.localScale().x, UIPopupMotion::kStartScale);
        popup->SetActive(false);
    }
}

TEST_F(FeedbackTest, ThePurchaseButtonGlowsWhileAChargeIsReady) {
    MakeScreen();
    for (const char* name : {"Image Glow", "Image Shine"}) {
        SCOPED_TRACE(name);
        engine::GameObject* go = Find(name);
        ASSERT_NE(go, nullptr);
        auto* glow = go->GetComponent<UIGlowPulse>();
        auto* image = go->GetComponent<engine::Image>();
        ASSERT_NE(glow, nullptr);
        // Both images depend on the same count, so it is brought to 0 and given 30 frames to go
        // dark before each is measured.
        profile->SetPurchaseAnimalCount(0);
        Step(30);
        EXPECT_FALSE(glow->lit());
        EXPECT_FLOAT_EQ(image->color().a, 0.0f);
        // A charge: the glow breathes, up and down and up again.
        profile->SetPurchaseAnimalCount(1);
        std::vector<float> alpha;
        for (int frame = 0; frame < 200; ++frame) {
            Step();
            alpha.push_back(image->color().a);
        }
        EXPECT_TRUE(glow->lit());
        int peaks = 0;
        // Runs from the second sample to the last but one, as a peak needs a neighbour on both
        // sides.
        for (std::size_t i = 1; i + 1 < alpha.size(); ++i) {
            // A peak is strictly above the sample before and at least level with the one after, so
            // a flat top counts once: in 0.2, 0.5, 0.5, 0.3 only the first 0.5 qualifies. The 90
            // percent floor keeps small ripples out, and the bool adds 0 or 1.
            peaks += alpha[i] > alpha[i - 1] && alpha[i] >= alpha[i + 1] && alpha[i] > glow->peakAlpha * 0.9f;
        }
        EXPECT_GE(peaks, 2);
        EXPECT_LE(*std::max_element(alpha.begin(), alpha.end()), glow->peakAlpha + 1e-4f);
        // Spent: it fades out.
        profile->SetPurchaseAnimalCount(0);
        // The cast cuts off a fraction of a frame; two extra frames make up for it, so the fade
        // has surely ended.
        Step(static_cast<int>(UIGlowPulse::kFadeOutSeconds * 60.0f) + 2);
        EXPECT_FLOAT_EQ(image->color().a, 0.0f);
    }
}

TEST_F(FeedbackTest, TheClearPanelCelebratesBesideItsOpeningAndStarsFlyIntoTheCounter) {
    MakeScreen();
    for (const auto& go : ui->GameUI) {
        go->SetActive(true);
    }
    engine::Time::SetTimeScale(0.0f);
    // The panel is still hidden here, so true is needed to search inactive objects as well.
    auto* confetti = screen.clear->gameObject().GetComponentInChildren<UIConfetti>(true);
    ASSERT_NE(confetti, nullptr);
    EXPECT_EQ(confetti->counter.Get(), &ui->StageHud().Refs().StarCount->gameObject());
    screen.clear->gameObject().SetActive(true);
    // Nothing waits for it: the panel is there in the same frame, the pieces are flying.
    EXPECT_EQ(confetti->pieceCount(), UIConfetti::kPieces + UIConfetti::kStars);
    // Holds the counter's largest scale, since the swelling is brief: it must exceed 1.2 at some
    // frame and be back at 1 after the further 30. All of it runs with the time scale at 0.
    float punch = 0.0f;
    const int frames = static_cast<int>(UIConfetti::kSeconds * 60.0f) + 10;
    for (int frame = 0; frame < frames; ++frame) {
        Step();
        punch = std::max(punch, ui->StageHud().Refs().StarCount->transform().localScale().x);
    }
    EXPECT_GT(punch, 1.2f);
    Step(30);
    EXPECT_EQ(confetti->pieceCount(), 0);
    EXPECT_FLOAT_EQ(ui->StageHud().Refs().StarCount->transform().localScale().x, 1.0f);
    // Shown again, it celebrates again; hidden mid-way, its pieces go with it.
    screen.clear->gameObject().SetActive(false);
    screen.clear->gameObject().SetActive(true);
    Step(5);
    EXPECT_GT(confetti->pieceCount(), 0);
    screen.clear->gameObject().SetActive(false);
    // One frame passes between hiding and counting, so the pieces are required to be gone by the
    // next frame, not within the SetActive call.
    Step();
    EXPECT_EQ(confetti->pieceCount(), 0);
}

} // namespace
} // namespace game::testing
