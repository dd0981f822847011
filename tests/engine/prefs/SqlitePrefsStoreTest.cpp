/*
 * Runs SqlitePrefsStore against real files: values must outlive a reopen and a killed writer, a
 * file it cannot use as a store must be moved aside intact, and a place that cannot be written
 * must still leave a store that works from memory. Each case works in its own TempDir, so nothing
 * passes from one to the next. Where the store's own answer is not proof enough, QueryText opens
 * the file through a separate read-only connection and looks at the rows or schema themselves.
 */
#include "engine/prefs/SqlitePrefsStore.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <csignal>
#include <filesystem>
#include <string>
#include <sys/wait.h>
#include <unistd.h>

#include "tests/engine/prefs/TempDir.h"

namespace engine {
namespace {

// Gives the first column of the first row as text, so a stored 6 comes back as "6". A failed open,
// a bad statement, no row and NULL all give an empty string, which then fails the caller's
// comparison instead of crashing the test.
std::string QueryText(const std::string& file, const std::string& sql) {
    sqlite3* db = nullptr;
    std::string out;
    if (sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
        sqlite3_stmt* st = nullptr;
        if (sqlite3_prepare_v2(db, sql.c_str(), -1, &st, nullptr) == SQLITE_OK &&
            sqlite3_step(st) == SQLITE_ROW) {
            // The text belongs to the statement and is gone after sqlite3_finalize, so it is
            // copied into out first.
            const unsigned char* text = sqlite3_column_text(st, 0);
            out = text != nullptr ? reinterpret_cast<const char*>(text) : "";
        }
        sqlite3_finalize(st);
    }
    // SQLite usually hands back a handle even when opening fails, so the close sits outside the
    // success branch; closing null does nothing.
    sqlite3_close(db);
    return out;
}

TEST(SqlitePrefsStoreTest, ValuesSurviveReopenWithTheDocumentedSchemaAndWal) {
    testutil::TempDir dir;
    const std::string file = dir.File(SqlitePrefsStore::kFileName);
    {
        // The inner scope destroys this store before the file is opened again, so the values read
        // below come from disk.
        SqlitePrefsStore store(file);
        ASSERT_TRUE(store.IsPersistent());
        store.SetInt("Level", 7);
        store.SetFloat("BGMVolume", 0.25f);
        store.SetString("StringBagLanguage", "kJapanese");
        store.SetInt("Gone", 1);
        store.DeleteKey("Gone");
    }
    SqlitePrefsStore again(file);
    EXPECT_EQ(again.GetInt("Level"), 7);
    // 0.25 is a power of two and exact in binary, so plain equality holds after the round trip.
    EXPECT_EQ(again.GetFloat("BGMVolume"), 0.25f);
    EXPECT_EQ(again.GetString("StringBagLanguage"), "kJapanese");
    EXPECT_FALSE(again.HasKey("Gone"));
    const std::string schema = QueryText(file, "SELECT sql FROM sqlite_master WHERE name='prefs'");
    EXPECT_NE(schema.find("key TEXT PRIMARY KEY"), std::string::npos) << schema;
    EXPECT_NE(schema.find("CHECK (kind IN ('int','float','string'))"), std::string::npos) << schema;
    EXPECT_EQ(QueryText(file, "PRAGMA journal_mode"), "wal");
}

TEST(SqlitePrefsStoreTest, AKilledWriterLosesNoAcknowledgedWrite) {
    testutil::TempDir dir;
    const std::string file = dir.File(SqlitePrefsStore::kFileName);
    const std::string acks = dir.File("acks");
    int pipeFds[2];
    ASSERT_EQ(pipe(pipeFds), 0);
    // The fork comes before any store is opened, because an SQLite connection must not be carried
    // across a fork.
    pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        // With its own read end closed, the child cannot write on for ever if the parent goes
        // away: the pipe then has no reader and the write stops it.
        close(pipeFds[0]);
        SqlitePrefsStore store(file);
        for (int i = 1;; ++i) {
            // Both writes return before i is sent. An acknowledged i therefore promises Key1 to
            // Key i and a Counter of at least i; Counter may be ahead, as the child can die
            // between a write and its message.
            store.SetInt("Counter", i);
            store.SetString("Key" + std::to_string(i), std::to_string(i));
            // Tell the parent this write has returned.
            if (write(pipeFds[1], &i, sizeof i) != sizeof i) {
                _exit(1);
            }
        }
    }
    // While the parent held a write end, the draining loop below would wait for ever instead of
    // reaching end of file.
    close(pipeFds[1]);
    int acknowledged = 0;
    int value = 0;
    while (acknowledged < 200 && read(pipeFds[0], &value, sizeof value) == sizeof value) {
        acknowledged = value;
    }
    kill(child, SIGKILL);
    int status = 0;
    // Waiting here makes sure the child is gone, and its file locks with it, before the store is
    // reopened.
    waitpid(child, &status, 0);
    // Drain what the child acknowledged before it died.
    while (read(pipeFds[0], &value, sizeof value) == sizeof value) {
        acknowledged = value;
    }
    close(pipeFds[0]);
    ASSERT_GE(acknowledged, 200);
    SqlitePrefsStore reopened(file);
    EXPECT_GE(reopened.GetInt("Counter").value_or(0), acknowledged);
    for (int i = 1; i <= acknowledged; ++i) {
        ASSERT_EQ(reopened.GetString("Key" + std::to_string(i)), std::to_string(i)) << "write " << i;
    }
}

TEST(SqlitePrefsStoreTest, AFileThatIsNotAStoreIsMovedAsideAndAFreshStoreStarts) {
    struct Case {
        const char* name;
        std::string bytes;
    };
    // The second case passes its length, 15 + 1 + 7 = 23, because the zero byte inside would
    // otherwise end the string after 15 characters.
    const Case cases[] = {
        {"text", "this is not a database at all"},
        {"truncated header", std::string("SQLite format 3\0garbage", 23)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        testutil::TempDir dir;
        const std::string file = dir.File(SqlitePrefsStore::kFileName);
        testutil::WriteAll(file, c.bytes);
        SqlitePrefsStore store(file);
        EXPECT_TRUE(store.IsPersistent());
        EXPECT_FALSE(store.HasKey("Level"));
        ASSERT_FALSE(store.MovedAsideTo().empty());
        EXPECT_EQ(testutil::ReadAll(store.MovedAsideTo()), c.bytes) << "the broken file is kept as it was";
        store.SetInt("Level", 2);
        // The first store is still open here, so its write has to be visible to a second
        // connection at once.
        EXPECT_EQ(SqlitePrefsStore(file).GetInt("Level"), 2);
    }
}

TEST(SqlitePrefsStoreTest, AnotherSchemaIsNotOverwritten) {
    testutil::TempDir dir;
    const std::string file = dir.File(SqlitePrefsStore::kFileName);
    sqlite3* db = nullptr;
    // A sound SQLite database without a prefs table: it must be moved aside with its row, not
    // taken over.
    ASSERT_EQ(sqlite3_open(file.c_str(), &db), SQLITE_OK);
    sqlite3_exec(db, "CREATE TABLE notes(text TEXT); INSERT INTO notes VALUES('keep me');", nullptr, nullptr,
                 nullptr);
    sqlite3_close(db);
    SqlitePrefsStore store(file);
    ASSERT_FALSE(store.MovedAsideTo().empty());
    EXPECT_EQ(QueryText(store.MovedAsideTo(), "SELECT text FROM notes"), "keep me");
}

// A later version may add columns to the table: the store is still ours and keeps the progress.
TEST(SqlitePrefsStoreTest, AStoreWithTheColumnsWeNeedIsKeptWhateverElseItHolds) {
    struct Case {
        const char* name;
        const char* schema;
        // False means the store can read the table but not add rows to it, so changes must stay in
        // memory.
        bool writable;
    };
    const Case cases[] = {
        {"extra column",
         "CREATE TABLE prefs(key TEXT PRIMARY KEY, kind TEXT NOT NULL, value NOT NULL, note TEXT)", true},
        {"extra column with a default",
         "CREATE TABLE prefs(key TEXT PRIMARY KEY, kind TEXT NOT NULL, value NOT NULL, "
         "changed INTEGER NOT NULL DEFAULT 0)",
         true},
        {"other order and types", "CREATE TABLE prefs(note TEXT, value BLOB, kind TEXT, key TEXT UNIQUE)",
         true},
        {"a column we cannot fill",
         "CREATE TABLE prefs(key TEXT PRIMARY KEY, kind TEXT NOT NULL, value NOT NULL, owner TEXT NOT NULL)",
         false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        testutil::TempDir dir;
        const std::string file = dir.File(SqlitePrefsStore::kFileName);
        sqlite3* db = nullptr;
        ASSERT_EQ(sqlite3_open(file.c_str(), &db), SQLITE_OK);
        ASSERT_EQ(sqlite3_exec(db, c.schema, nullptr, nullptr, nullptr), SQLITE_OK);
        // The table with owner NOT NULL and no default refuses a row that leaves owner out, so the
        // setup row has to name it.
        const bool hasOwner = std::string(c.schema).find("owner") != std::string::npos;
        const std::string insert =
            hasOwner ? "INSERT INTO prefs(key, kind, value, owner) VALUES('level', 'int', 5, 'x')"
                     : "INSERT INTO prefs(key, kind, value) VALUES('level', 'int', 5)";
        ASSERT_EQ(sqlite3_exec(db, insert.c_str(), nullptr, nullptr, nullptr), SQLITE_OK);
        sqlite3_close(db);

        {
            SqlitePrefsStore store(file);
            EXPECT_EQ(store.GetInt("level"), 5);
            EXPECT_EQ(store.MovedAsideTo(), "");
            EXPECT_EQ(store.IsPersistent(), c.writable);
            store.SetInt("level", 6);
            EXPECT_EQ(store.GetInt("level"), 6);
        }
        // The store itself answered 6 in each case; the file holds 6 when the table is writable
        // and still 5 when it is not.
        EXPECT_EQ(QueryText(file, "SELECT value FROM prefs WHERE key = 'level'"), c.writable ? "6" : "5");
        EXPECT_EQ(SqlitePrefsStore(file).GetInt("level"), c.writable ? 6 : 5);
    }
}

TEST(SqlitePrefsStoreTest, AnUnwritablePlaceKeepsValuesInMemory) {
    testutil::TempDir dir;
    // A regular file where the folder should be: no user (not even root) can create the store.
    testutil::WriteAll(dir.File("blocked"), "x");
    SqlitePrefsStore store(dir.File("blocked/" + std::string(SqlitePrefsStore::kFileName)));
    EXPECT_FALSE(store.IsPersistent());
    store.SetInt("Level", 3);
    EXPECT_EQ(store.GetInt("Level"), 3);
    EXPECT_EQ(testutil::ReadAll(dir.File("blocked")), "x");
}

} // namespace
} // namespace engine
