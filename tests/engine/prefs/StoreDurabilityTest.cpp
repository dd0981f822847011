// The store against the disk's bad days: a power cut (every unsynced write dropped), a nearly
// full disk, a symbolic link where the store should be.
#include "engine/prefs/SqlitePrefsStore.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <filesystem>
#include <string>
#include <sys/wait.h>
#include <unistd.h>

#include "engine/core/AppendFile.h"
#include "engine/core/Log.h"
#include "tests/engine/prefs/TempDir.h"
#include "tests/fixtures/FaultVfs.h"
#include "tests/fixtures/SmallDisk.h"
#include "tests/fixtures/SqliteIntegrity.h"

namespace engine {
namespace {

class StoreDurabilityTest : public ::testing::Test {
protected:
    void SetUp() override { Log::SetConsoleLevel(LogLevel::Error); }
    void TearDown() override { Log::SetConsoleLevel(LogLevel::Info); }

    testutil::TempDir dir;
    std::string file = dir.File(SqlitePrefsStore::kFileName);
};

TEST_F(StoreDurabilityTest, APowerCutKeepsWhatASyncCoveredAndNeverDamagesTheFile) {
    testutil::FaultVfs vfs;
    SqlitePrefsStore store(file);
    ASSERT_TRUE(store.IsPersistent());

    // Nothing synced yet: a cut finds no level at all, as a fresh install did before syncs.
    store.SetInt("Level", 1);
    vfs.Cut(dir.File("before-sync"));

    for (int level = 2; level <= 9; ++level) {
        store.SetInt("Level", level);
    }
    ASSERT_TRUE(store.Sync(PrefsStore::SyncMode::Wait));
    EXPECT_EQ(store.SyncsDone(), store.SyncsRequested());
    store.SetInt("Level", 10); // after the sync: may go
    store.SetString("LastPlayTime", "t");
    vfs.Cut(dir.File("after-sync"));

    struct Case {
        const char* folder;
        int leastLevel; // 0: none stored
        int mostLevel;
    };
    for (const Case& c : {Case{"before-sync", 0, 1}, Case{"after-sync", 9, 10}}) {
        SCOPED_TRACE(c.folder);
        const std::string copy = dir.File(std::string(c.folder) + "/" + SqlitePrefsStore::kFileName);
        ASSERT_TRUE(std::filesystem::exists(copy));
        EXPECT_EQ(testutil::IntegrityCheck(copy), "ok");
        SqlitePrefsStore after(copy);
        EXPECT_TRUE(after.IsPersistent());
        const int level = after.GetInt("Level").value_or(0);
        EXPECT_GE(level, c.leastLevel);
        EXPECT_LE(level, c.mostLevel);
    }
}

TEST_F(StoreDurabilityTest, ALaterSyncWithNothingNewAsksForNothingAndAWaitedOneIsDone) {
    testutil::FaultVfs vfs;
    SqlitePrefsStore store(file);
    store.SetInt("Level", 3);
    ASSERT_TRUE(store.Sync(PrefsStore::SyncMode::Later));
    EXPECT_EQ(store.SyncsRequested(), 1u);
    ASSERT_TRUE(store.Sync(PrefsStore::SyncMode::Later));
    EXPECT_EQ(store.SyncsRequested(), 1u);
    ASSERT_TRUE(store.Sync(PrefsStore::SyncMode::Wait));
    EXPECT_EQ(store.SyncsDone(), 2u);
    // The WAL and the database, each once, both off the calling thread.
    EXPECT_GE(vfs.Of("prefs.sqlite3-wal").syncs, 1);
    EXPECT_GE(vfs.Of("prefs.sqlite3").syncs, 1);
}

TEST_F(StoreDurabilityTest, ASyncThatFailedIsAskedForAgainWithNothingNewWritten) {
    testutil::FaultVfs vfs;
    SqlitePrefsStore store(file);
    store.SetInt("Level", 4);
    vfs.FailCall(vfs.Total().Calls() + 1, SQLITE_IOERR_WRITE); // the checkpoint's sync of the WAL
    EXPECT_FALSE(store.Sync(PrefsStore::SyncMode::Wait));
    EXPECT_EQ(vfs.Failed().second, "prefs.sqlite3-wal");
    ASSERT_TRUE(store.Sync(PrefsStore::SyncMode::Later));
    EXPECT_EQ(store.SyncsRequested(), 2u);
    EXPECT_TRUE(store.Sync(PrefsStore::SyncMode::Wait));
    vfs.Cut(dir.File("cut"));
    SqlitePrefsStore after(dir.File(std::string("cut/") + SqlitePrefsStore::kFileName));
    EXPECT_EQ(after.GetInt("Level"), 4);
}

// A disk with a megabyte free: the game writes a level and a time string thousands of times a
// session. Three sessions in a row must each store everything they wrote.
TEST_F(StoreDurabilityTest, AMegabyteFreeTakesEverySaveOfThreeSessions) {
    testutil::FaultVfs vfs;
    vfs.SetQuota(1 << 20);
    int level = 0;
    for (int session = 0; session < 3; ++session) {
        SCOPED_TRACE(session);
        SqlitePrefsStore store(file);
        ASSERT_TRUE(store.IsPersistent());
        ASSERT_EQ(store.GetInt("Level").value_or(0), level);
        for (int i = 0; i < 1500; ++i) {
            store.SetInt("Level", ++level);
            store.SetString("LastPlayTime", std::string(200, static_cast<char>('a' + i % 26)));
            ASSERT_FALSE(store.HasUnsavedChanges()) << "write " << i << ", " << vfs.Used() << " bytes used";
            if (i % 100 == 99) {
                store.Sync(PrefsStore::SyncMode::Later); // a stage cleared now and then
            }
        }
        EXPECT_LE(vfs.Used(), 1 << 20);
    }
    SqlitePrefsStore last(file);
    EXPECT_EQ(last.GetInt("Level"), level);
    EXPECT_EQ(testutil::IntegrityCheck(file), "ok");
}

// Other files (the log, analytics) took the disk but a few pages: the store's own values, whose
// pages it already has, still go out, as the WAL is cut back whenever it runs into the end.
TEST_F(StoreDurabilityTest, AFullDiskWithAFewPagesLeftTakesEveryWriteOfTheValuesItHas) {
    testutil::FaultVfs vfs;
    // A run that was killed: its values are in the WAL only, the database has no pages for them.
    const pid_t child = ::fork();
    if (child == 0) {
        SqlitePrefsStore first(file);
        first.SetInt("Level", 1);
        first.SetString("LastPlayTime", "0");
        for (int i = 0; i < 20; ++i) {
            first.SetInt("Kind" + std::to_string(i), i);
        }
        ::_exit(0); // before the store is closed
    }
    ASSERT_GT(child, 0);
    ::waitpid(child, nullptr, 0);
    ASSERT_GT(std::filesystem::file_size(file + "-wal"), 0u);
    SqlitePrefsStore store(file);
    ASSERT_EQ(store.GetInt("Kind19"), 19);
    vfs.SetQuota(vfs.Used() + 40 * 1024);
    for (int i = 0; i < 2000; ++i) {
        store.SetInt("Level", i + 2);
        store.SetString("LastPlayTime", std::to_string(i));
        ASSERT_FALSE(store.HasUnsavedChanges()) << "write " << i << ", " << vfs.Used() << " bytes used";
    }
    EXPECT_EQ(testutil::IntegrityCheck(file), "ok");
}

// A disk with a few megabytes free that the log and the events would fill (they may take four
// between them, each file and its previous one). Each session starts by logging, before its first
// save, so whatever the last one gave back (its WAL is removed when it closes) would go to the log
// first. They stop short of the last megabyte instead: every save of three sessions goes out,
// and the log says why it stopped.
TEST_F(StoreDurabilityTest, TheLogAndTheEventsLeaveANearlyFullDiskToTheSaves) {
    testutil::FaultVfs vfs;
    {
        SqlitePrefsStore first(file);
        first.SetInt("Level", 1);
    }
    constexpr long long kFree = 5 << 19; // 2.5 MiB
    testutil::SmallDisk disk(vfs, dir.Path(), vfs.Used() + testutil::SmallDisk::OthersIn(dir.Path()) + kFree);
    const std::string line(150, 'l');
    const std::string event =
        "{\"name\":\"stage_clear\",\"params\":{\"pad\":\"" + std::string(220, 'e') + "\"}}";
    int level = 1;
    long written = 0;
    for (int session = 0; session < 3; ++session) {
        SCOPED_TRACE(session);
        ASSERT_TRUE(Log::SetFile(dir.File("petpen.log")));
        AppendFile events(dir.File("analytics.jsonl"));
        for (int i = 0; i < 200; ++i) {
            Log::Info(line); // starting up
        }
        SqlitePrefsStore store(file);
        ASSERT_EQ(store.GetInt("Level"), level);
        for (int round = 0; round < 1500; ++round) {
            for (int i = 0; i < 3; ++i) {
                Log::Info(line);
            }
            for (int i = 0; i < 2; ++i) {
                written += events.Append(event) ? 1 : 0;
            }
            store.SetInt("Level", ++level);
            store.SetString("LastPlayTime", std::to_string(round));
            if (round % 100 == 0) {
                store.SetInt("Kind" + std::to_string(session * 100 + round / 100), round); // a new kind met
            }
            ASSERT_FALSE(store.HasUnsavedChanges())
                << "round " << round << ": " << disk.Free() << " bytes free, the log and events hold "
                << disk.Others();
            if (round % 20 == 19) {
                store.Sync(PrefsStore::SyncMode::Later);
            }
        }
        EXPECT_TRUE(store.Sync(PrefsStore::SyncMode::Wait));
        Log::SetFile("");
    }
    EXPECT_GT(written, 1000) << "events were written while there was room";
    EXPECT_GE(disk.Free(), AppendFile::kDefaultReserveBytes - (64 << 10))
        << "the log and the events stop close to the reserve";
    const std::string log = testutil::ReadAll(dir.File("petpen.log"));
    std::size_t notes = 0;
    for (std::size_t at = log.find("the log stops here"); at != std::string::npos;
         at = log.find("the log stops here", at + 1)) {
        ++notes;
    }
    // Once a session that ran into the reserve, and again only when the store's journal gives
    // back half a megabyte (its checkpoints run on their own thread, so how often depends on the
    // machine); never once a record or a round.
    EXPECT_GE(notes, 1u);
    EXPECT_LE(notes, 30u);
    EXPECT_EQ(disk.Refused(), 0) << "no write ran into the full disk";
    SqlitePrefsStore after(file);
    EXPECT_EQ(after.GetInt("Level"), level);
    EXPECT_EQ(testutil::IntegrityCheck(file), "ok");
}

// With no room even after the WAL is cut back, values wait in memory and go out once there is.
TEST_F(StoreDurabilityTest, ADiskFullEvenAfterCheckpointingKeepsValuesUntilItHasRoom) {
    testutil::FaultVfs vfs;
    SqlitePrefsStore store(file);
    store.SetInt("Level", 1);
    ASSERT_TRUE(store.Sync(PrefsStore::SyncMode::Wait));
    vfs.SetQuota(vfs.Used()); // not a byte more
    for (int i = 0; i < 50; ++i) {
        store.SetString("Blob" + std::to_string(i), std::string(3000, 'x'));
    }
    EXPECT_TRUE(store.HasUnsavedChanges());
    vfs.SetQuota(0);
    EXPECT_TRUE(store.Save());
    SqlitePrefsStore again(dir.File(SqlitePrefsStore::kFileName));
    EXPECT_EQ(again.GetString("Blob49"), std::string(3000, 'x'));
}

TEST_F(StoreDurabilityTest, ASymbolicLinkInPlaceOfTheStoreIsNotFollowed) {
    const std::string elsewhere = dir.File("elsewhere.sqlite3");
    {
        SqlitePrefsStore target(elsewhere);
        target.SetInt("Level", 12);
    }
    std::filesystem::create_symlink(elsewhere, file);
    {
        SqlitePrefsStore store(file);
        EXPECT_FALSE(store.IsPersistent());
        store.SetInt("Level", 99);
        EXPECT_TRUE(store.HasUnsavedChanges());
    }
    EXPECT_TRUE(std::filesystem::is_symlink(file));
    SqlitePrefsStore target(elsewhere);
    EXPECT_EQ(target.GetInt("Level"), 12);
}

} // namespace
} // namespace engine
