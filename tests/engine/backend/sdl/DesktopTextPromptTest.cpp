// The desktop's entry dialog for a line of text, against a fake zenity or kdialog on PATH: what
// the player entered, a cancel, and the clipboard (a paste) when no dialog can be had.
#include "engine/backend/sdl/DesktopTextPrompt.h"

#include <gtest/gtest.h>

#include <chrono>
#include <optional>
#include <string>
#include <thread>

#include "engine/core/World.h"
#include "engine/platform/Clipboard.h"
#include "tests/fixtures/FakeChooser.h"

namespace engine {
namespace {

class DesktopTextPromptTest : public ::testing::Test {
protected:
    void SetUp() override {
        World::Reset();
        Clipboard::SetBackend(nullptr);
        Clipboard::SetText("PETPEN-FROM-THE-CLIPBOARD");
    }
    void TearDown() override {
        Clipboard::SetBackend(nullptr);
        World::Reset();
    }

    // Asks and steps frames until the answer has come; nothing when it never did.
    static std::optional<std::optional<std::string>> AskAndWait(DesktopTextPrompt& prompt) {
        std::optional<std::optional<std::string>> answer;
        prompt.Ask("Paste or type your code", [&](std::optional<std::string> text) { answer = text; });
        for (int i = 0; i < 500 && !answer; ++i) {
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
            World::Get().Step(1.0f / 60.0f);
        }
        return answer;
    }
};

TEST_F(DesktopTextPromptTest, TheDialogsAnswerIsWhatThePlayerEntered) {
    struct Case {
        const char* tool;
        const char* typed; // nullptr: cancelled
        int exit;
        std::optional<std::string> expected;
    };
    const Case cases[] = {
        {"zenity", "petpen-04bcg-086jr", 0, std::string("petpen-04bcg-086jr")},
        {"kdialog", "PETPEN-1", 0, std::string("PETPEN-1")},
        {"zenity", nullptr, 1, std::nullopt},
        {"kdialog", nullptr, 1, std::nullopt},
        // The dialog could not open (no display): the clipboard, as a paste.
        {"zenity", nullptr, 255, std::string("PETPEN-FROM-THE-CLIPBOARD")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.tool) + " exit " + std::to_string(c.exit));
        petpen::test::FakeChooser dialog({c.tool});
        dialog.Answer(c.typed != nullptr ? c.typed : "", c.exit);
        DesktopTextPrompt prompt;
        const auto answer = AskAndWait(prompt);
        ASSERT_TRUE(answer);
        EXPECT_EQ(*answer, c.expected);
        const std::vector<std::string> asked = dialog.Arguments();
        ASSERT_FALSE(asked.empty());
        EXPECT_EQ(asked[0], c.tool);
        const std::string entry = std::string(c.tool) == "zenity" ? "--entry" : "--inputbox";
        EXPECT_NE(std::find(asked.begin(), asked.end(), entry), asked.end());
        EXPECT_FALSE(prompt.Busy());
    }
}

TEST_F(DesktopTextPromptTest, WithoutADialogTheClipboardIsPasted) {
    petpen::test::FakeChooser none({});
    DesktopTextPrompt prompt;
    std::optional<std::optional<std::string>> answer;
    prompt.Ask("Paste or type your code", [&](std::optional<std::string> text) { answer = text; });
    ASSERT_TRUE(answer); // at once: nothing to wait for
    EXPECT_EQ(*answer, std::optional<std::string>("PETPEN-FROM-THE-CLIPBOARD"));
}

} // namespace
} // namespace engine
