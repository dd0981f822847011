/*
 * Runs DesktopImageChooser against fake zenity and kdialog programs whose answer and exit code
 * each test sets. A test sets up the fake, opens the chooser and polls it until a pick arrives,
 * then checks the outcome, the image bytes and the arguments the tool received. The fake must be
 * prepared before Open, which starts the pick. Besides the ways a tool can end, the tests cover
 * the fallback to kdialog, having no tool at all and abandoning a pick that is still open.
 */
#include "engine/backend/sdl/DesktopImageChooser.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <thread>

#include "engine/resources/Resources.h"
#include "fixtures/FakeChooser.h"

namespace engine {
namespace {

using petpen::test::FakeChooser;
using Outcome = ImagePick::Outcome;

// Polls as the frame loop does until the chooser answers (or 10 s pass).
std::optional<ImagePick> AnswerOf(DesktopImageChooser& chooser) {
    for (int i = 0; i < 1000; ++i) {
        if (std::optional<ImagePick> answer = chooser.Poll()) {
            return answer;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    // Nothing came in time; callers turn this into a failure with ASSERT_TRUE.
    return std::nullopt;
}

// Empty when the resource cannot be loaded, which EachWayAToolCanEnd rules out before it compares
// any bytes.
std::vector<std::uint8_t> LogoBytes() {
    return Resources::LoadBytes("Sprites/logo").value_or(std::vector<std::uint8_t>{});
}

// The stream closes when the function returns, so the file is complete before its path is handed
// to the fake.
std::string WriteFile(const std::filesystem::path& path, const std::vector<std::uint8_t>& bytes) {
    std::ofstream out(path, std::ios::binary);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    return path.string();
}

// Goes through the pairs of answer and exit code. Code 0 with a path leads to the file being read,
// and its content decides between Picked and NotAnImage; code 1 counts as a cancel and code 5 as a
// broken tool.
TEST(DesktopImageChooserTest, EachWayAToolCanEnd) {
    const std::vector<std::uint8_t> logo = LogoBytes();
    ASSERT_FALSE(logo.empty());
    const std::string text = "not a picture";
    struct Case {
        const char* name;
        const char* file; // written into the fake's folder; "" answers nothing
        // Chooses what the file holds: the logo's bytes, or plain text under a picture's name.
        bool image;
        int code;
        Outcome outcome;
    };
    for (const Case& c : {
             Case{"a PNG", "pet.png", true, 0, Outcome::Picked},
             // The path reaches us as it is: nothing in it is read by a shell.
             Case{"an odd name", "it's $(touch pwned) ; a.png", true, 0, Outcome::Picked},
             Case{"a cancel", "", false, 1, Outcome::Canceled},
             Case{"a text file", "notes.png", false, 0, Outcome::NotAnImage},
             Case{"a broken tool", "", false, 5, Outcome::Unavailable},
         }) {
        SCOPED_TRACE(c.name);
        FakeChooser fake({"zenity", "kdialog"});
        std::string path;
        // Without a file name the path stays empty, so the fake prints no choice and only the exit
        // code matters.
        if (c.file[0] != '\0') {
            path = WriteFile(fake.dir() / c.file,
                             c.image ? logo : std::vector<std::uint8_t>(text.begin(), text.end()));
        }
        fake.Answer(path, c.code);
        DesktopImageChooser chooser;
        chooser.Open();
        const std::optional<ImagePick> answer = AnswerOf(chooser);
        ASSERT_TRUE(answer);
        EXPECT_EQ(answer->outcome, c.outcome) << answer->detail;
        EXPECT_EQ(answer->bytes, c.outcome == Outcome::Picked ? logo : std::vector<std::uint8_t>{});
        // Would exist if a shell had run the touch in the odd file name with this folder as its
        // working directory.
        EXPECT_FALSE(std::filesystem::exists(fake.dir() / "pwned"));
        // zenity is asked first, for one PNG or JPEG file.
        const std::vector<std::string> args = fake.Arguments();
        ASSERT_FALSE(args.empty());
        // Both tools are on offer here, and the first recorded argument tells which one ran.
        EXPECT_EQ(args[0], "zenity");
        EXPECT_NE(std::find(args.begin(), args.end(), "--file-selection"), args.end());
        EXPECT_NE(std::find(args.begin(), args.end(),
                            "--file-filter=PNG and JPEG images | *.png *.PNG *.jpg *.JPG *.jpeg *.JPEG"),
                  args.end());
    }
}

TEST(DesktopImageChooserTest, KdialogServesWhereZenityIsMissing) {
    FakeChooser fake({"kdialog"});
    fake.Answer(WriteFile(fake.dir() / "pet.png", LogoBytes()));
    DesktopImageChooser chooser;
    chooser.Open();
    const std::optional<ImagePick> answer = AnswerOf(chooser);
    ASSERT_TRUE(answer);
    EXPECT_EQ(answer->outcome, Outcome::Picked) << answer->detail;
    const std::vector<std::string> args = fake.Arguments();
    ASSERT_GE(args.size(), 2u);
    EXPECT_EQ(args[0], "kdialog");
    const auto open = std::find(args.begin(), args.end(), "--getopenfilename");
    // The distance counts the option itself, so 3 means that exactly two arguments follow it and
    // the filter is the last.
    ASSERT_EQ(std::distance(open, args.end()), 3) << "a start folder and the filter follow";
    EXPECT_EQ(args.back(), "*.png *.PNG *.jpg *.JPG *.jpeg *.JPEG|PNG and JPEG images");
}

// The pick still has to finish with an answer, and its detail names the tools that could have
// served.
TEST(DesktopImageChooserTest, NoPortalAndNoToolIsUnavailable) {
    FakeChooser fake({});
    DesktopImageChooser chooser;
    chooser.Open();
    const std::optional<ImagePick> answer = AnswerOf(chooser);
    ASSERT_TRUE(answer);
    EXPECT_EQ(answer->outcome, Outcome::Unavailable);
    EXPECT_NE(answer->detail.find("zenity or kdialog"), std::string::npos) << answer->detail;
}

// Abandon is called while the tool is still open; it has to close the tool rather than wait for a
// choice, and no pick may come out afterwards.
TEST(DesktopImageChooserTest, AnAbandonedPickClosesTheChooserAndNeverAnswers) {
    FakeChooser fake({"zenity"});
    fake.Wait();
    DesktopImageChooser chooser;
    chooser.Open();
    // Give it time to be running, as a player who has not chosen yet.
    for (int i = 0; i < 200 && fake.Arguments().empty(); ++i) {
        // Recorded arguments show that the tool has started; the loop allows it about 2 s.
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    ASSERT_FALSE(fake.Arguments().empty());
    // The tool is open but nothing is chosen, so there is no answer yet.
    EXPECT_FALSE(chooser.Poll());
    const auto start = std::chrono::steady_clock::now();
    chooser.Abandon();
    // A generous bound: it catches an Abandon that waits for the tool to end by itself, without
    // failing on a slow machine.
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(30))
        << "the chooser was not closed";
    EXPECT_FALSE(chooser.Poll());
}

} // namespace
} // namespace engine
