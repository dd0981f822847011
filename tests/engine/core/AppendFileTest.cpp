/*
 * Exercises `AppendFile` on real files in a temporary directory: how a record joins what the file
 * already holds, how the file rolls over at its size limit, and who else can reach it. The last
 * test holds the file opened by `Log` to the same privacy rules. Contents are read back by path
 * while the `AppendFile` is still open, so `Append` must have handed its bytes to the system by
 * the time it returns.
 */
#include "engine/core/AppendFile.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <string>
#include <sys/stat.h>

#include "engine/core/Log.h"
#include "tests/engine/prefs/TempDir.h"

namespace engine {
namespace {

// The files a child process started now would find open, as the paths they point at.
std::string FilesAChildInherits() {
    // The command runs in a shell forked from this process, so a descriptor not marked
    // close-on-exec turns up there. `$$` is that shell's own process id, and `readlink` prints one
    // target per line.
    std::FILE* pipe = ::popen("for f in /proc/$$/fd/*; do readlink \"$f\"; done", "r");
    std::string out;
    if (pipe == nullptr) {
        return out;
    }
    char buffer[512];
    while (std::fgets(buffer, sizeof buffer, pipe) != nullptr) {
        out += buffer;
    }
    ::pclose(pipe);
    return out;
}

TEST(AppendFileTest, EveryRecordStartsOnAFreshLine) {
    struct Case {
        const char* name;
        std::string before;
        std::string after;
    };
    const Case cases[] = {
        {"no file yet", "", "{\"n\":1}\n"},
        {"whole lines", "{\"n\":0}\n", "{\"n\":0}\n{\"n\":1}\n"},
        // What a full disk or a kill in the middle of a write leaves behind.
        {"a partial line", "{\"n\":0}\n{\"na", "{\"n\":0}\n{\"na\n{\"n\":1}\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        testutil::TempDir dir;
        const std::string path = dir.File("events.jsonl");
        // An empty `before` leaves the file absent, not empty, so the first row also covers
        // creating it.
        if (!c.before.empty()) {
            testutil::WriteAll(path, c.before);
        }
        AppendFile file(path);
        // The record is passed without a newline. `Append` ends it with one and, after a partial
        // line, also puts one in front, so the broken `{"na` spoils only its own line.
        ASSERT_TRUE(file.Append("{\"n\":1}"));
        EXPECT_EQ(testutil::ReadAll(path), c.after);
    }
}

TEST(AppendFileTest, AtItsLimitTheFileMovesToDotOneAndOnlyOnePreviousFileIsKept) {
    testutil::TempDir dir;
    const std::string path = dir.File("petpen.log");
    // A record takes 18 or 19 bytes with its newline, so 50 of them come to 940 bytes and roll a
    // 100-byte file over several times.
    AppendFile file(path, 100);
    for (int i = 0; i < 50; ++i) {
        ASSERT_TRUE(file.Append("record " + std::to_string(i) + " ........"));
        // The slack of 20 leaves room for one record past the limit.
        EXPECT_LT(std::filesystem::file_size(path), 100u + 20u);
    }
    const std::string current = testutil::ReadAll(path);
    const std::string previous = testutil::ReadAll(file.PreviousPath());
    EXPECT_NE(current.find("record 49 "), std::string::npos);
    EXPECT_FALSE(previous.empty());
    EXPECT_EQ(previous.find("record 0 "), std::string::npos) << "older files are not kept";
    EXPECT_FALSE(std::filesystem::exists(path + ".2"));
    // Nothing between the previous file and the current one is lost.
    const int last = std::stoi(previous.substr(previous.rfind("record ") + 7));
    // `last` is the final record number in the previous file: 7 skips "record " and `stoi` stops
    // at the space after the digits. The space in the search keeps "record 4 " from matching
    // "record 40 ".
    EXPECT_NE(current.find("record " + std::to_string(last + 1) + " "), std::string::npos);
}

TEST(AppendFileTest, TheFileIsPrivateAndNotInheritedByChildProcesses) {
    testutil::TempDir dir;
    const std::string appended = dir.File("analytics.jsonl");
    const std::string logged = dir.File("petpen.log");
    AppendFile file(appended);
    ASSERT_TRUE(file.Append("x"));
    ASSERT_TRUE(Log::SetFile(logged));
    Log::Info("a line for the file");

    const std::string inherited = FilesAChildInherits();
    EXPECT_EQ(inherited.find(appended), std::string::npos) << inherited;
    EXPECT_EQ(inherited.find(logged), std::string::npos) << inherited;
    for (const std::string& path : {appended, logged}) {
        struct stat info {};
        ASSERT_EQ(::stat(path.c_str(), &info), 0);
        EXPECT_EQ(info.st_mode & 0777, 0600u) << path;
    }
    Log::SetFile("");
}

} // namespace
} // namespace engine
