// The desktop's file chooser for saving and loading a small text file, against a fake zenity or
// kdialog on PATH: what the tools are asked, the file written where the player chose, a cancel,
// and the documents folder when there is no chooser.
#include "engine/backend/sdl/DesktopFileExchange.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>
#include <thread>

#include "engine/core/World.h"
#include "tests/fixtures/FakeChooser.h"

namespace engine {
namespace {

namespace fs = std::filesystem;

// Gives each test a fresh World and a temporary home with a Documents folder, and points HOME
// there so that nothing is written to the real one.
class DesktopFileExchangeTest : public ::testing::Test {
protected:
    void SetUp() override {
        World::Reset();
        // The process id keeps test processes that run at the same time out of each other's
        // folder.
        m_home = fs::temp_directory_path() / ("petpen-files-" + std::to_string(::getpid()));
        fs::remove_all(m_home);
        fs::create_directories(m_home / "Documents");
        const char* home = std::getenv("HOME");
        // Copied before setenv below, which may invalidate the pointer getenv returned.
        m_oldHome = home != nullptr ? std::optional<std::string>(home) : std::nullopt;
        ::setenv("HOME", m_home.c_str(), 1);
        ::unsetenv("XDG_DOCUMENTS_DIR");
    }
    void TearDown() override {
        if (m_oldHome) {
            ::setenv("HOME", m_oldHome->c_str(), 1);
        }
        World::Reset();
        // With an error code, a failed removal does not throw out of TearDown.
        std::error_code ignored;
        fs::remove_all(m_home, ignored);
    }

    // Steps frames until the exchange has answered.
    static void WaitFor(DesktopFileExchange& files) {
        // At most 500 rounds of 10 ms, about 5 s, so a chooser that hangs fails the caller's
        // ASSERT instead of blocking the run.
        for (int i = 0; i < 500 && files.Busy(); ++i) {
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
            World::Get().Step(1.0f / 60.0f);
        }
        // The loop can end as soon as Busy turns false, or not run at all; one more frame lets an
        // answer still waiting for a step arrive.
        World::Get().Step(1.0f / 60.0f);
    }
    // A missing file reads as "", the same as an empty one.
    static std::string Read(const fs::path& file) {
        std::ifstream in(file);
        std::stringstream text;
        text << in.rdbuf();
        return text.str();
    }

    fs::path m_home;
    std::optional<std::string> m_oldHome;
};

TEST_F(DesktopFileExchangeTest, SavesWhereThePlayerChoseAndReadsWhatTheyPick) {
    for (const char* tool : {"zenity", "kdialog"}) {
        SCOPED_TRACE(tool);
        petpen::test::FakeChooser chooser({tool});
        DesktopFileExchange files;
        // One file per tool, so the kdialog round cannot pass on what the zenity round wrote.
        const fs::path chosen = m_home / (std::string("chosen-") + tool + ".txt");
        chooser.Answer(chosen.string());
        // Stays empty until the callback runs, which tells "no answer yet" from an answer of
        // false.
        std::optional<std::pair<bool, std::string>> saved;
        files.Save("petpen-progress.txt", "PETPEN-CODE\n",
                   [&](bool ok, std::string where) { saved = std::make_pair(ok, where); });
        EXPECT_FALSE(saved) << "never answered inside Save";
        WaitFor(files);
        ASSERT_TRUE(saved);
        EXPECT_TRUE(saved->first);
        EXPECT_EQ(saved->second, chosen.string());
        EXPECT_EQ(Read(chosen), "PETPEN-CODE\n");
        const std::vector<std::string> asked = chooser.Arguments();
        const std::string suggested = (m_home / "Documents" / "petpen-progress.txt").string();
        // Looks for the path inside each argument, so it also matches when a tool takes it as part
        // of a longer option.
        EXPECT_NE(std::find_if(asked.begin(), asked.end(),
                               [&](const std::string& a) { return a.find(suggested) != std::string::npos; }),
                  asked.end())
            << "the documents folder and the file name are offered";

        // The outer optional says whether the callback ran, the inner one whether it brought text.
        // A cancel sets the outer and leaves the inner empty.
        std::optional<std::optional<std::string>> opened;
        files.Open("petpen-progress.txt", 1024, [&](std::optional<std::string> text) { opened = text; });
        WaitFor(files);
        ASSERT_TRUE(opened);
        EXPECT_EQ(*opened, std::optional<std::string>("PETPEN-CODE\n"));

        // A cancel writes nothing and says nothing (an empty where).
        chooser.Answer("", 1);
        // Cleared so that the first save's answer cannot satisfy the checks below.
        saved.reset();
        files.Save("petpen-progress.txt", "OTHER",
                   [&](bool ok, std::string where) { saved = std::make_pair(ok, where); });
        WaitFor(files);
        ASSERT_TRUE(saved);
        EXPECT_FALSE(saved->first);
        EXPECT_EQ(saved->second, "");
        // Still the text of the first save: "OTHER" never reached the file.
        EXPECT_EQ(Read(chosen), "PETPEN-CODE\n");
        opened.reset();
        files.Open("petpen-progress.txt", 1024, [&](std::optional<std::string> text) { opened = text; });
        WaitFor(files);
        ASSERT_TRUE(opened);
        EXPECT_FALSE(*opened);
    }
}

// With no tool to ask, Save writes straight into Documents under the suggested name and reports
// that path, and Open finds the file there by the same name.
TEST_F(DesktopFileExchangeTest, WithoutAChooserTheDocumentsFolderKeepsTheFile) {
    petpen::test::FakeChooser chooser({}); // PATH holds neither tool
    DesktopFileExchange files;
    std::optional<std::pair<bool, std::string>> saved;
    files.Save("petpen-progress.txt", "PETPEN-CODE\n",
               [&](bool ok, std::string where) { saved = std::make_pair(ok, where); });
    WaitFor(files);
    ASSERT_TRUE(saved);
    EXPECT_TRUE(saved->first);
    const fs::path file = m_home / "Documents" / "petpen-progress.txt";
    EXPECT_EQ(saved->second, file.string());
    EXPECT_EQ(Read(file), "PETPEN-CODE\n");
    std::optional<std::optional<std::string>> opened;
    files.Open("petpen-progress.txt", 1024, [&](std::optional<std::string> text) { opened = text; });
    WaitFor(files);
    ASSERT_TRUE(opened);
    EXPECT_EQ(*opened, std::optional<std::string>("PETPEN-CODE\n"));
    // A file larger than asked for is cut there, and the reader sees it is too long.
    opened.reset();
    // The file holds 12 bytes and the limit is 4, so 5 come back, "PETPE": one byte past the limit
    // is how a caller recognises a file that is too long.
    files.Open("petpen-progress.txt", 4, [&](std::optional<std::string> text) { opened = text; });
    WaitFor(files);
    ASSERT_TRUE(opened && *opened);
    EXPECT_EQ(**opened, "PETPE");
}

} // namespace
} // namespace engine
