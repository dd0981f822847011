/*
 * Drives ImagePicker through a scripted chooser and checks when a pick's callback runs, and when
 * it must not. A pick opens the backend, each world step may poll it, and a polled answer ends the
 * pick and reaches the callback. The picker, the clipboard and the world are global state, so the
 * fixture resets the world around each test and unplugs the chooser afterwards. The clipboard test
 * at the end follows the same plug-in pattern without needing a world.
 */
#include "engine/platform/ImagePicker.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/platform/Clipboard.h"

namespace engine {
namespace {

// A chooser the test answers by hand.
class ScriptedPicker : public ImagePickerBackend {
public:
    // Kept outside the picker because ImagePicker owns the backend: the test can still read the
    // counts after the backend is replaced. It is a local of the test and gone by TearDown, so a
    // test must not return with a pick still open.
    struct Calls {
        int opened = 0;
        int abandoned = 0;
        std::optional<ImagePick> next; // handed out by the next Poll
    };
    explicit ScriptedPicker(Calls& calls) : m_calls(calls) {}
    void Open() override { ++m_calls.opened; }
    std::optional<ImagePick> Poll() override {
        std::optional<ImagePick> answer;
        // The swap empties next, so an answer is handed out once and later polls again say that
        // the player is still choosing. Moving from the optional would leave it engaged.
        answer.swap(m_calls.next);
        return answer;
    }
    void Abandon() override { ++m_calls.abandoned; }

private:
    Calls& m_calls;
};

ImagePick Outcome(ImagePick::Outcome outcome, std::string detail = {}) {
    ImagePick pick;
    pick.outcome = outcome;
    pick.detail = std::move(detail);
    return pick;
}

class ImagePickerTest : public ::testing::Test {
protected:
    void SetUp() override { World::Reset(); }
    void TearDown() override {
        ImagePicker::SetBackend(nullptr);
        World::Reset();
    }
    static void Step() { World::Get().Step(1.0f / 60.0f); }
};

TEST_F(ImagePickerTest, WithoutAChooserEveryPickEndsUnavailableOnALaterFrameLoggedOnce) {
    LogCapture log;
    std::vector<ImagePick::Outcome> answers;
    for (int i = 0; i < 2; ++i) {
        ASSERT_TRUE(ImagePicker::Pick([&](ImagePick pick) { answers.push_back(pick.outcome); }));
        // On the second round one answer is already there from the first Step, so the expected
        // count before stepping equals i.
        EXPECT_EQ(answers.size(), static_cast<std::size_t>(i)) << "never answered inside Pick";
        Step();
    }
    EXPECT_EQ(answers, (std::vector{ImagePick::Outcome::Unavailable, ImagePick::Outcome::Unavailable}));
    EXPECT_EQ(log.Count("ImagePicker: no image chooser"), 1);
}

TEST_F(ImagePickerTest, OnePickAtATimeAndTheAnswerMayStartTheNext) {
    ScriptedPicker::Calls calls;
    ImagePicker::SetBackend(std::make_unique<ScriptedPicker>(calls));
    std::vector<std::string> answers;
    // Picks again from inside its own callback, which works only if the finished pick has given up
    // its slot before the callback runs.
    ImagePicker::Done again = [&](ImagePick pick) {
        answers.push_back(pick.name);
        ImagePicker::Pick([&](ImagePick second) { answers.push_back("second " + second.name); });
    };
    ASSERT_TRUE(ImagePicker::Pick(again));
    // A refused pick returns false and drops its callback: "refused" would otherwise turn up in
    // the exact lists compared below.
    EXPECT_FALSE(ImagePicker::Pick([&](ImagePick) { answers.push_back("refused"); }));
    EXPECT_EQ(calls.opened, 1);
    Step();
    Step(); // the player is still choosing
    EXPECT_TRUE(answers.empty());
    EXPECT_TRUE(ImagePicker::IsOpen());

    calls.next = Outcome(ImagePick::Outcome::Picked);
    calls.next->name = "a.png";
    Step();
    EXPECT_EQ(answers, std::vector<std::string>{"a.png"});
    EXPECT_EQ(calls.opened, 2);
    EXPECT_TRUE(ImagePicker::IsOpen());
    // A cancelled pick still runs its callback, with the fields of the answer passed on as they
    // are. The name only serves to tell the two answers apart.
    calls.next = Outcome(ImagePick::Outcome::Canceled);
    calls.next->name = "b.png";
    Step();
    EXPECT_EQ(answers, (std::vector<std::string>{"a.png", "second b.png"}));
    EXPECT_FALSE(ImagePicker::IsOpen());
    EXPECT_EQ(calls.abandoned, 0);
}

TEST_F(ImagePickerTest, AWorldResetOrANewChooserAbandonsTheOpenPick) {
    ScriptedPicker::Calls calls;
    ImagePicker::SetBackend(std::make_unique<ScriptedPicker>(calls));
    int answered = 0;
    ASSERT_TRUE(ImagePicker::Pick([&](ImagePick) { ++answered; }));
    World::Reset();
    EXPECT_EQ(calls.abandoned, 1);
    EXPECT_FALSE(ImagePicker::IsOpen());
    // An answer that comes after the reset must not reach the callback of the dropped pick, so
    // answered stays 0.
    calls.next = Outcome(ImagePick::Outcome::Picked);
    Step();
    EXPECT_EQ(answered, 0);

    ASSERT_TRUE(ImagePicker::Pick([&](ImagePick) { ++answered; }));
    ImagePicker::SetBackend(nullptr);
    EXPECT_EQ(calls.abandoned, 2);
    Step();
    EXPECT_EQ(answered, 0);
}

TEST(ClipboardTest, InMemoryUntilABackendPlugsInAndBackToAnEmptyOneAfter) {
    EXPECT_TRUE(Clipboard::SetText("PET-1234"));
    EXPECT_EQ(Clipboard::GetText(), "PET-1234");

    struct Refusing : ClipboardBackend {
        bool SetText(const std::string&) override { return false; }
        std::string GetText() override { return "theirs"; }
    };
    // The backend refuses the write yet returns a text of its own, so both results below can only
    // come from it and not from the text in memory.
    Clipboard::SetBackend(std::make_unique<Refusing>());
    EXPECT_FALSE(Clipboard::SetText("x"));
    EXPECT_EQ(Clipboard::GetText(), "theirs");
    Clipboard::SetBackend(nullptr);
    EXPECT_EQ(Clipboard::GetText(), "");
}

} // namespace
} // namespace engine
