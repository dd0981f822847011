#include "engine/core/AppendFile.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <cstdio>
#include <filesystem>
#include <string>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <unistd.h>

#include "engine/core/FileCalls.h"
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

// A disk with a set amount of room: writes take from it, fstatvfs tells it (or fails) and is
// counted.
struct LowDisk {
    static inline long long room = 0;
    static inline bool tells = true;
    static inline int readings = 0;

    LowDisk() {
        calls = FileCalls::System();
        calls.write = [](int fd, const void* data, size_t size) -> ssize_t {
            if (room < static_cast<long long>(size)) {
                errno = ENOSPC;
                return -1;
            }
            const ssize_t n = ::write(fd, data, size);
            room -= n > 0 ? n : 0;
            return n;
        };
        calls.fstatvfs = [](int fd, struct statvfs* info) {
            ++readings;
            if (!tells || ::fstatvfs(fd, info) != 0) {
                return -1;
            }
            info->f_frsize = 512;
            info->f_bavail = static_cast<fsblkcnt_t>(room / 512);
            return 0;
        };
        FileCalls::Use(&calls);
        tells = true;
        readings = 0;
    }
    ~LowDisk() { FileCalls::Use(nullptr); }
    FileCalls calls{};
};

std::size_t CountOf(const std::string& text, const std::string& part) {
    std::size_t n = 0;
    for (std::size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) {
        ++n;
    }
    return n;
}

// Saves need the disk's last room more than the log and the events do: records stop short of the
// reserve, the owner's note says so once, and writing resumes once there is room again.
TEST(AppendFileTest, ANearlyFullDiskMakesTheFileGiveWayAndRoomLetsItGoOn) {
    testutil::TempDir dir;
    const std::string path = dir.File("petpen.log");
    LowDisk disk;
    constexpr long long kReserve = 100 * 1024;
    AppendFile file(path, 0, kReserve);
    file.SetGiveWayNote(
        [](bool stopping) { return stopping ? std::string("STOPPED") : std::string("RESUMED"); });
    const std::string record(999, 'r'); // a thousand bytes with its newline

    // Plenty of room: written, the disk asked now and then, not for every record.
    LowDisk::room = kReserve + 1024 * 1024;
    int written = 0;
    while (file.Append(record)) {
        ++written;
        ASSERT_LT(written, 2000) << "the file never gave way";
    }
    EXPECT_TRUE(file.GivingWay());
    EXPECT_GE(LowDisk::room, kReserve) << "the reserve is left whole";
    EXPECT_LT(LowDisk::room, kReserve + 2000);
    EXPECT_GE(written, 1000);
    EXPECT_LT(LowDisk::readings, written / 4) << "the disk is not asked for every record";

    // Dropped quietly from now on, the note once.
    for (int i = 0; i < 20; ++i) {
        EXPECT_FALSE(file.Append(record));
    }
    std::string text = testutil::ReadAll(path);
    EXPECT_EQ(CountOf(text, "STOPPED\n"), 1u);
    EXPECT_EQ(CountOf(text, record), static_cast<std::size_t>(written));

    // Just above the reserve is not room enough to start again (no stop and start per record).
    LowDisk::room = kReserve + kReserve / 2 - 1024;
    EXPECT_FALSE(file.Append(record));
    LowDisk::room = kReserve + 200 * 1024;
    EXPECT_TRUE(file.Append("after"));
    EXPECT_FALSE(file.GivingWay());
    text = testutil::ReadAll(path);
    EXPECT_EQ(text.substr(text.size() - 14), "RESUMED\nafter\n");

    // Another program takes the disk's room: noticed within the 64 KiB written between readings.
    LowDisk::room = 10LL * 1024 * 1024;
    ASSERT_TRUE(file.Append(record));
    LowDisk::room = kReserve - 1;
    int after = 0;
    while (file.Append(record)) {
        ++after;
        ASSERT_LT(after, 1000);
    }
    EXPECT_LE(after, 66);
    EXPECT_TRUE(file.GivingWay());
}

// A file system that cannot say how much room it has is written to as before, and a reserve of 0
// never asks.
TEST(AppendFileTest, WithoutWordOfTheRoomLeftTheFileWritesAsBefore) {
    testutil::TempDir dir;
    LowDisk disk;
    LowDisk::room = 1024 * 1024;
    LowDisk::tells = false;
    AppendFile file(dir.File("analytics.jsonl"));
    for (int i = 0; i < 10; ++i) {
        EXPECT_TRUE(file.Append("{\"n\":" + std::to_string(i) + "}"));
    }
    EXPECT_FALSE(file.GivingWay());
    LowDisk::tells = true;
    LowDisk::readings = 0;
    AppendFile unreserved(dir.File("other.jsonl"), AppendFile::kDefaultLimitBytes, 0);
    EXPECT_TRUE(unreserved.Append("x"));
    EXPECT_EQ(LowDisk::readings, 0);
}

} // namespace
} // namespace engine
