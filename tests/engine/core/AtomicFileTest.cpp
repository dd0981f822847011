// A file replaced whole: after a power cut at any call it is the old file or the new one, and
// once Write has returned it is the new one; a call failing once is tried again.
#include "engine/core/AtomicFile.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <string>

#include "tests/engine/prefs/TempDir.h"
#include "tests/fixtures/RecordingFileCalls.h"

namespace engine {
namespace {

// One starting state for Write: what the file held before, and the mode it is written with.
struct WriteCase {
    const char* name;
    const char* before; // nullptr: no file yet
    AtomicFile::Mode mode;
};

// GoogleTest finds this by argument lookup and prints the case's name in place of the struct's raw
// bytes.
void PrintTo(const WriteCase& c, std::ostream* os) {
    *os << c.name;
}

class AtomicFileTest : public ::testing::TestWithParam<WriteCase> {};

// Writes once through recorded file calls, then looks at what the file would hold had the power
// gone after each of them. The old content is put in the real file and also told to the recorder,
// so both start from the same state.
TEST_P(AtomicFileTest, APowerCutAtAnyCallLeavesTheOldFileOrTheNewOne) {
    const WriteCase& c = GetParam();
    testutil::TempDir dir;
    const std::string file = dir.File("install-id");
    testutil::RecordingFileCalls calls;
    if (c.before != nullptr) {
        testutil::WriteAll(file, c.before);
        calls.Existing(file, c.before);
    }
    calls.Watch(file);
    const std::string text = "0123456789abcdef0123456789abcdef\n";

    std::string error;
    ASSERT_TRUE(AtomicFile::Write(file, text, c.mode, error)) << error;

    const auto& cuts = calls.AfterCuts(file);
    // Without this an empty record would pass the loop unchecked, and cuts.back() below needs an
    // entry.
    ASSERT_FALSE(cuts.empty());
    for (std::size_t i = 0; i < cuts.size(); ++i) {
        SCOPED_TRACE("cut after call " + std::to_string(i + 1));
        // An empty entry means no file at all, which is right only if there was none before. Any
        // content other than the full new text must equal the old file exactly, so a cut leaving
        // just "0123" fails in every case.
        if (!cuts[i]) {
            EXPECT_EQ(c.before, nullptr) << "the old file vanished";
        } else if (*cuts[i] != text) {
            ASSERT_NE(c.before, nullptr) << "half a file: \"" << *cuts[i] << "\"";
            EXPECT_EQ(*cuts[i], c.before);
        }
    }
    // The last entry is a cut after the final call, when Write is about to return success.
    EXPECT_EQ(cuts.back(), text) << "returned before the new file was on the disk";
    EXPECT_EQ(testutil::ReadAll(file), text);
    // Nothing of the attempt is left beside it.
    for (const auto& entry : std::filesystem::directory_iterator(dir.Path())) {
        EXPECT_EQ(entry.path().filename(), "install-id");
    }
}

INSTANTIATE_TEST_SUITE_P(
    Writes, AtomicFileTest,
    ::testing::Values(WriteCase{"ReplaceAnOldFile", "old file\n", AtomicFile::Mode::Replace},
                      WriteCase{"ReplaceNothing", nullptr, AtomicFile::Mode::Replace},
                      WriteCase{"CreateANewFile", nullptr, AtomicFile::Mode::CreateIfNone}),
    [](const auto& info) { return std::string(info.param.name); });

// A clean run first counts the calls Write makes; then each of them fails once, with each error.
// With six calls that is twelve writes, and every one must still succeed.
TEST(AtomicFileFaultTest, ACallFailingOnceIsTriedAgainAndAFileLeftAsItWasOrWholeAnyway) {
    testutil::TempDir dir;
    const std::string file = dir.File("notifications.tsv");
    const std::string text = "# schedule v1\n42\treminder\n";
    long calls = 0;
    {
        testutil::RecordingFileCalls counting;
        std::string error;
        ASSERT_TRUE(AtomicFile::Write(file, text, AtomicFile::Mode::Replace, error));
        calls = counting.Calls();
    }
    ASSERT_GE(calls, 4); // open, write, sync, rename, and the folder's open and sync
    for (const int error : {EIO, ENOSPC}) {
        for (long n = 1; n <= calls; ++n) {
            SCOPED_TRACE("errno " + std::to_string(error) + ", call " + std::to_string(n));
            // Puts the old content back, since the round before left the new text, and does so
            // before the recorder exists, so that call 1 is Write's own.
            testutil::WriteAll(file, "old\n");
            testutil::RecordingFileCalls failing;
            failing.FailCall(n, error);
            std::string why;
            EXPECT_TRUE(AtomicFile::Write(file, text, AtomicFile::Mode::Replace, why)) << why;
            // Proves the planned failure was really reached; otherwise the success above would say
            // nothing about trying again.
            EXPECT_TRUE(failing.Failed());
            EXPECT_EQ(testutil::ReadAll(file), text);
            std::size_t entries = 0;
            for ([[maybe_unused]] const auto& entry : std::filesystem::directory_iterator(dir.Path())) {
                ++entries;
            }
            // A retry must not leave an earlier attempt's temporary file behind.
            EXPECT_EQ(entries, 1u);
        }
    }
}

// Here the error does not go away, so Write has to give up and return false with the old content
// untouched.
TEST(AtomicFileFaultTest, ADiskThatKeepsFailingLeavesTheOldFileAndSaysWhy) {
    testutil::TempDir dir;
    const std::string file = dir.File("notifications.tsv");
    testutil::WriteAll(file, "old\n");
    testutil::RecordingFileCalls calls;
    calls.FailFrom(3, ENOSPC); // each attempt gets as far as its write
    std::string error;
    EXPECT_FALSE(AtomicFile::Write(file, "new\n", AtomicFile::Mode::Replace, error));
    // The message must carry the system's own text for the error, so that a full disk can be told
    // from other causes.
    EXPECT_NE(error.find(std::strerror(ENOSPC)), std::string::npos) << error;
    EXPECT_EQ(testutil::ReadAll(file), "old\n");
    std::size_t entries = 0;
    for ([[maybe_unused]] const auto& entry : std::filesystem::directory_iterator(dir.Path())) {
        ++entries;
    }
    EXPECT_EQ(entries, 1u);
}

} // namespace
} // namespace engine
