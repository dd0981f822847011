// The data folder: one process at a time, and private to the user.
#include "engine/platform/Application.h"
#include "engine/platform/DataFolderLock.h"
#include "tests/engine/prefs/TempDir.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <optional>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

namespace engine {
namespace {

// Returns the permission bits together with the set-id and sticky bits, which the 01777 check
// below needs. A failed stat gives 0, a value no test here expects, so a missing file shows up as
// a mismatch.
unsigned Mode(const std::string& path) {
    struct stat info {};
    return ::stat(path.c_str(), &info) == 0 ? info.st_mode & 07777 : 0;
}

TEST(DataFolderLockTest, OneHolderAtATimeAndTheLockGoesWithIt) {
    testutil::TempDir dir;
    // The optional lets the test end the first lock's life early with reset, while the variable is
    // still in scope.
    std::optional<DataFolderLock> first(std::in_place, dir.Path());
    ASSERT_EQ(first->status(), DataFolderLock::Status::Held);
    {
        // flock belongs to the open file, so a second open in this process stands for a second game.
        DataFolderLock second(dir.Path());
        EXPECT_EQ(second.status(), DataFolderLock::Status::Busy);
        // Both locks live in this process, so the holder reported to the second one is our own
        // pid.
        EXPECT_EQ(second.holder(), static_cast<long>(::getpid()));
    }
    first.reset();
    // This can only be Held if destroying the first lock released the folder.
    DataFolderLock third(dir.Path());
    EXPECT_EQ(third.status(), DataFolderLock::Status::Held);
    EXPECT_EQ(Mode(third.path()), 0600u);
}

// Whatever sits at petpen.lock, the folder still belongs to one game; a link is never written through.
TEST(DataFolderLockTest, NothingPutAtTheLockFilesNameLetsASecondGameIn) {
    // Each make function puts an obstacle at the lock file's path before any lock is taken. The
    // second path is a bystander file, for the cases that need something to link to.
    struct Case {
        const char* name;
        void (*make)(const std::string& lock, const std::string& elsewhere);
    };
    const Case cases[] = {
        {"link to a file",
         [](const std::string& lock, const std::string& elsewhere) {
             std::filesystem::create_symlink(elsewhere, lock);
         }},
        {"dangling link",
         [](const std::string& lock, const std::string& elsewhere) {
             std::filesystem::create_symlink(elsewhere + ".missing", lock);
         }},
        {"folder",
         [](const std::string& lock, const std::string&) { std::filesystem::create_directory(lock); }},
        {"fifo", [](const std::string& lock, const std::string&) { ::mkfifo(lock.c_str(), 0600); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        testutil::TempDir dir;
        const std::string elsewhere = dir.File("elsewhere");
        testutil::WriteAll(elsewhere, "keep");
        std::filesystem::create_directory(dir.File("data"));
        c.make(dir.File("data/" + std::string(DataFolderLock::kFileName)), elsewhere);
        DataFolderLock first(dir.File("data"));
        // The first lock must still succeed with the obstacle in place; settling for an error
        // would leave the folder unguarded.
        ASSERT_EQ(first.status(), DataFolderLock::Status::Held);
        DataFolderLock second(dir.File("data"));
        EXPECT_EQ(second.status(), DataFolderLock::Status::Busy);
        // Unchanged content shows that locking did not write through the link into its target.
        EXPECT_EQ(testutil::ReadAll(elsewhere), "keep");
    }
}

// Mode 0500 lets the owner list and enter the folder but not create files in it, so holding the
// lock cannot depend on making a new file there.
TEST(DataFolderLockTest, AReadOnlyFolderIsLockedAllTheSame) {
    testutil::TempDir dir;
    std::filesystem::create_directory(dir.File("data"));
    ::chmod(dir.File("data").c_str(), 0500);
    DataFolderLock first(dir.File("data"));
    EXPECT_EQ(first.status(), DataFolderLock::Status::Held);
    DataFolderLock second(dir.File("data"));
    EXPECT_EQ(second.status(), DataFolderLock::Status::Busy);
    ::chmod(dir.File("data").c_str(), 0700);
}

TEST(DataFolderLockTest, AFolderWhereNoLockFileCanBeMadeIsReportedNotFatal) {
    testutil::TempDir dir;
    testutil::WriteAll(dir.File("file"), "x");
    // The path names a regular file, so no lock file can exist beneath it. The constructor must
    // still return, with a status of its own and an error text, not Busy.
    DataFolderLock lock(dir.File("file")); // not a folder
    EXPECT_EQ(lock.status(), DataFolderLock::Status::Unlockable);
    EXPECT_FALSE(lock.error().empty());
}

TEST(DataFolderTest, TheFolderIsPrivateAndSoAreTheFilesOfAnOlderVersion) {
    struct Case {
        const char* name;
        // Null and empty differ: nullptr means the folder does not exist yet, while "" means it
        // exists with nothing in it.
        const char* file; // a file in the folder before the game starts, or nullptr
        bool tightened;
    };
    const Case cases[] = {
        {"a new folder", nullptr, true},
        {"an existing empty folder", "", true},
        {"an older version's folder", "prefs.sqlite3", true},
        // Someone pointed --data-dir at a folder of their own: left as it is.
        {"a folder of other things", "holiday.jpg", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        testutil::TempDir root;
        const std::string dir = root.File("data");
        if (c.file != nullptr) {
            // The modes are set explicitly after creation, so the starting point is 0755 and 0644
            // whatever the umask.
            std::filesystem::create_directory(dir);
            ::chmod(dir.c_str(), 0755);
            if (*c.file != '\0') {
                testutil::WriteAll(dir + "/" + c.file, "x");
                ::chmod((dir + "/" + c.file).c_str(), 0644);
            }
        }
        ASSERT_TRUE(Application::SetDataDir(dir));
        // The folder's content decides: new, empty or holding prefs.sqlite3 it becomes 0700 and
        // that file 0600, while a folder with only a foreign file keeps its modes.
        EXPECT_EQ(Mode(dir), c.tightened ? 0700u : 0755u);
        if (c.file != nullptr && *c.file != '\0') {
            EXPECT_EQ(Mode(dir + "/" + c.file), c.tightened ? 0600u : 0644u);
        }
    }
    // A shared sticky folder (like /tmp) is never changed.
    testutil::TempDir shared;
    ::chmod(shared.Path().c_str(), 01777);
    // This folder is empty too, yet unlike the empty one in the table it must keep its mode, and
    // SetDataDir must still accept it.
    ASSERT_TRUE(Application::SetDataDir(shared.Path()));
    EXPECT_EQ(Mode(shared.Path()), 01777u);
}

} // namespace
} // namespace engine
