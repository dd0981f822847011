// Late files: a listed resource resolves before it is here, arrives through its source once
// asked for, and tells everyone waiting; a failed fetch is reported and asked again on the next
// need; names that could leave the assets folder are not listed.
#include "engine/resources/LateFiles.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <string>

#include <unistd.h>

#include "engine/resources/Resources.h"

namespace engine {
namespace {

// Nothing here moves on by itself: Fetch counts the call and marks the file Fetching, and a test
// then sets the outcome in states by hand. Poll just hands that value back.
class FakeSource : public LateFiles::Source {
public:
    explicit FakeSource(std::vector<std::string> files) : m_files(std::move(files)) {}
    std::vector<std::string> Files() const override { return m_files; }
    void Fetch(const std::string& file) override {
        ++fetches[file];
        states[file] = LateFiles::State::Fetching;
    }
    LateFiles::State Poll(const std::string& file) override { return states[file]; }

    // Reading this map with [] adds an entry of 0, so a test that expects it to be empty must not
    // look up a name first.
    std::map<std::string, int> fetches;
    std::map<std::string, LateFiles::State> states;

private:
    std::vector<std::string> m_files;
};

class LateFilesTest : public ::testing::Test {
protected:
    void SetUp() override {
        // One folder per test and process: ctest runs the cases side by side.
        m_root = std::filesystem::path(::testing::TempDir()) /
                 ("petpen-late-files-" + std::to_string(::getpid()) + "-" +
                  ::testing::UnitTest::GetInstance()->current_test_info()->name());
        // Leftovers from an earlier run with the same process id could hold the font, and the file
        // would then not be late.
        std::filesystem::remove_all(m_root);
        std::filesystem::create_directories(m_root / "Font");
        Resources::SetRoot(m_root.string());
        // One name is good and three would leave the root: by a leading "..", by an absolute path,
        // and by climbing out from inside, as Font/../../Up.otf enters one folder and goes up two.
        auto fake = std::make_unique<FakeSource>(std::vector<std::string>{
            "Font/Late-Black.otf", "../Outside.otf", "/abs/Font.otf", "Font/../../Up.otf"});
        // Taken before the move, which leaves fake null. It may be used only while this source is
        // the one set.
        source = fake.get();
        LateFiles::SetSource(std::move(fake));
    }
    void TearDown() override {
        // The source and the root are shared by the whole process, so both are put back for the
        // tests that follow.
        LateFiles::SetSource(nullptr);
        Resources::SetRoot("");
        // With an error code remove_all does not throw for a file system error, so a failed
        // cleanup does not fail the test.
        std::error_code ignored;
        std::filesystem::remove_all(m_root, ignored);
    }
    // The file the source writes in place when a fetch ends well.
    void Arrive(const std::string& file) {
        // The temporary stream is flushed and closed at the end of this statement, so the bytes
        // are on disk before the state says Here.
        std::ofstream(m_root / file) << "font bytes";
        source->states[file] = LateFiles::State::Here;
    }
    std::string Place(const std::string& file) const { return (m_root / file).string(); }

    std::filesystem::path m_root;
    FakeSource* source = nullptr;
};

TEST_F(LateFilesTest, ListedFileResolvesBeforeItArrivesAndComesWhenNeeded) {
    EXPECT_EQ(LateFiles::Listed("Font/Late-Black"), "Font/Late-Black.otf");
    EXPECT_EQ(Resources::Resolve("Font/Late-Black"), Place("Font/Late-Black.otf"));
    EXPECT_TRUE(LateFiles::Awaited(Place("Font/Late-Black.otf")));
    // Still Absent after being listed, resolved and awaited: only Need starts a fetch.
    EXPECT_EQ(LateFiles::StateOf("Font/Late-Black"), LateFiles::State::Absent);

    std::vector<bool> answers;
    std::vector<std::string> arrived;
    const EventToken token =
        LateFiles::Arrived().Subscribe([&](const std::string& p) { arrived.push_back(p); });
    LateFiles::Need("Font/Late-Black", [&](bool ok) { answers.push_back(ok); });
    // The second asker joins the fetch under way, so the count stays at 1 while both callbacks
    // wait.
    LateFiles::Need("Font/Late-Black", [&](bool ok) { answers.push_back(ok); });
    EXPECT_EQ(source->fetches["Font/Late-Black.otf"], 1) << "one fetch for both askers";
    EXPECT_FALSE(LateFiles::Tick());
    EXPECT_TRUE(answers.empty()) << "nobody is answered while it is on its way";
    EXPECT_EQ(LateFiles::StateOf("Font/Late-Black"), LateFiles::State::Fetching);

    Arrive("Font/Late-Black.otf");
    // This Tick sees the new state, answers both askers and announces the arrival once, under the
    // resource name without its extension.
    EXPECT_TRUE(LateFiles::Tick());
    EXPECT_EQ(answers, (std::vector<bool>{true, true}));
    EXPECT_EQ(arrived, std::vector<std::string>{"Font/Late-Black"});
    EXPECT_FALSE(LateFiles::Awaited(Place("Font/Late-Black.otf")));
    EXPECT_EQ(LateFiles::StateOf("Font/Late-Black"), LateFiles::State::Here);

    // No Tick follows this Need, so the flag can only be set by a callback run inside the call.
    bool atOnce = false;
    LateFiles::Need("Font/Late-Black", [&](bool ok) { atOnce = ok; });
    EXPECT_TRUE(atOnce) << "a file that is here answers at once";
    EXPECT_EQ(source->fetches["Font/Late-Black.otf"], 1);
    // The subscriber captures local variables by reference, so it must be gone before they are.
    LateFiles::Arrived().Unsubscribe(token);
}

TEST_F(LateFilesTest, FailedFetchIsReportedAndTriedAgainOnTheNextNeed) {
    // Starts as true, so a false later proves that the callback ran with a failure.
    bool answer = true;
    LateFiles::Need("Font/Late-Black", [&](bool ok) { answer = ok; });
    // Set after Need, because Fetch writes Fetching over whatever state was there.
    source->states["Font/Late-Black.otf"] = LateFiles::State::Failed;
    EXPECT_FALSE(LateFiles::Tick());
    EXPECT_FALSE(answer);
    EXPECT_EQ(LateFiles::StateOf("Font/Late-Black"), LateFiles::State::Failed);
    EXPECT_TRUE(LateFiles::Awaited(Place("Font/Late-Black.otf"))) << "still to come";

    // A failure is not final: this Need calls Fetch again, which turns Failed back into Fetching.
    // Arrive has to come after it, or Fetch would overwrite Here.
    LateFiles::Need("Font/Late-Black", [&](bool ok) { answer = ok; });
    EXPECT_EQ(source->fetches["Font/Late-Black.otf"], 2);
    Arrive("Font/Late-Black.otf");
    LateFiles::Tick();
    EXPECT_TRUE(answer);
}

// Here means "nothing to wait for", not "the file exists": Font/Unknown gets Here and a true
// answer although it resolves to nothing.
TEST_F(LateFilesTest, ResourcesThatAreNotLateAnswerAtOnce) {
    std::ofstream(m_root / "Font" / "Packaged.otf") << "x";
    for (const char* path : {"Font/Packaged", "Font/Unknown", "../Outside", "Up"}) {
        EXPECT_EQ(LateFiles::StateOf(path), LateFiles::State::Here) << path;
        EXPECT_TRUE(LateFiles::Listed(path).empty()) << path;
        bool answer = false;
        LateFiles::Need(path, [&](bool ok) { answer = ok; });
        EXPECT_TRUE(answer) << path;
    }
    EXPECT_TRUE(source->fetches.empty()) << "names leaving the assets folder are never fetched";
    EXPECT_FALSE(Resources::Resolve("Font/Unknown").has_value());
}

TEST_F(LateFilesTest, WithoutASourceNothingIsLate) {
    // Null is a valid argument and switches late files off; the member pointer set in SetUp must
    // not be used after this.
    LateFiles::SetSource(nullptr);
    EXPECT_TRUE(LateFiles::Listed("Font/Late-Black").empty());
    EXPECT_FALSE(Resources::Resolve("Font/Late-Black").has_value());
    EXPECT_FALSE(LateFiles::Tick());
}

} // namespace
} // namespace engine
