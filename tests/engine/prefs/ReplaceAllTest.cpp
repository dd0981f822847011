// Replacing a whole store at once (an imported profile): exactly the new values afterwards, on
// disk too, and never a mix of old and new when the write cannot be made.
#include "engine/core/Log.h"
#include "engine/prefs/MemoryPrefsStore.h"
#include "engine/prefs/SqlitePrefsStore.h"
#include "tests/engine/prefs/TempDir.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <cmath>
#include <limits>
#include <map>
#include <memory>
#include <string>

namespace engine {
namespace {

using Values = std::map<std::string, PrefsValue>;

const Values kOld = {{"level", 3}, {"petids", std::string(",1,2")}, {"old-only", 1.5f}};
const Values kNew = {{"level", 40}, {"petids", std::string("")}, {"bgmvolume", -0.f}, {"resetcount", 2}};

TEST(ReplaceAllTest, EveryStoreHoldsExactlyTheNewValuesAndSkipsNaN) {
    testutil::TempDir dir;
    std::unique_ptr<PrefsStore> stores[] = {std::make_unique<MemoryPrefsStore>(),
                                            std::make_unique<SqlitePrefsStore>(dir.File("prefs.sqlite3"))};
    for (auto& store : stores) {
        store->ReplaceAll(kOld);
        ASSERT_EQ(store->Snapshot(), kOld);
        Values incoming = kNew;
        incoming["nan"] = std::numeric_limits<float>::quiet_NaN();
        Log::SetConsoleLevel(LogLevel::Error);
        store->ReplaceAll(incoming);
        Log::SetConsoleLevel(LogLevel::Info);
        EXPECT_EQ(store->Snapshot(), kNew);
        EXPECT_FALSE(store->HasKey("old-only"));
        EXPECT_FALSE(store->HasKey("nan"));
        EXPECT_TRUE(std::signbit(*store->GetFloat("bgmvolume")));
    }
    // What the SQLite store wrote is what a new start reads.
    EXPECT_EQ(SqlitePrefsStore(dir.File("prefs.sqlite3")).Snapshot(), kNew);
}

// Commits by other connections since the last look, as another reader of the file counts them.
int DataVersion(sqlite3* db) {
    sqlite3_stmt* stmt = nullptr;
    sqlite3_prepare_v2(db, "PRAGMA data_version", -1, &stmt, nullptr);
    const int version = sqlite3_step(stmt) == SQLITE_ROW ? sqlite3_column_int(stmt, 0) : -1;
    sqlite3_finalize(stmt);
    return version;
}

TEST(ReplaceAllTest, TheSqliteStoreReplacesEverythingInOneTransaction) {
    testutil::TempDir dir;
    const std::string file = dir.File(SqlitePrefsStore::kFileName);
    SqlitePrefsStore store(file);
    store.ReplaceAll(kOld);
    sqlite3* reader = nullptr;
    ASSERT_EQ(sqlite3_open(file.c_str(), &reader), SQLITE_OK);
    const int before = DataVersion(reader);
    store.ReplaceAll(kNew);
    // One commit: a crash leaves the old profile or the new one, never a part of each.
    EXPECT_EQ(DataVersion(reader), before + 1);
    sqlite3_close(reader);
}

TEST(ReplaceAllTest, ABlockedReplacementLeavesTheOldValuesWholeOnDiskUntilItCanBeWritten) {
    testutil::TempDir dir;
    const std::string file = dir.File(SqlitePrefsStore::kFileName);
    SqlitePrefsStore store(file);
    store.ReplaceAll(kOld);
    ASSERT_FALSE(store.HasUnsavedChanges());

    sqlite3* other = nullptr;
    ASSERT_EQ(sqlite3_open(file.c_str(), &other), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(other, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr), SQLITE_OK);
    Log::SetConsoleLevel(LogLevel::Error);
    store.ReplaceAll(kNew);
    Log::SetConsoleLevel(LogLevel::Info);
    EXPECT_TRUE(store.HasUnsavedChanges());
    EXPECT_EQ(store.Snapshot(), kNew); // reads see the new values at once
    // Another reader sees the old profile whole: no key of the new one half written.
    sqlite3_exec(other, "COMMIT", nullptr, nullptr, nullptr);
    EXPECT_EQ(SqlitePrefsStore(file).Snapshot(), kOld);

    EXPECT_TRUE(store.Save());
    EXPECT_EQ(SqlitePrefsStore(file).Snapshot(), kNew);
    sqlite3_close(other);
}

} // namespace
} // namespace engine
