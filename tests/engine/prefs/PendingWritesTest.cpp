// Writes that cannot reach the disk: kept in memory, retried, and reported once per failure.
#include "engine/prefs/MemoryPrefsStore.h"
#include "engine/prefs/Prefs.h"
#include "engine/prefs/SqlitePrefsStore.h"
#include "tests/engine/prefs/TempDir.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <chrono>
#include <memory>
#include <string>
#include <thread>

namespace engine {
namespace {

// A second connection that holds the database's write lock, as another process would.
class WriteLockHolder {
public:
    // BEGIN IMMEDIATE takes the write lock at once, where a plain BEGIN would wait for the first
    // write. If the lock is not granted m_held stays false, so tests assert held() before relying
    // on it.
    explicit WriteLockHolder(const std::string& file) {
        sqlite3_open(file.c_str(), &m_db);
        m_held = sqlite3_exec(m_db, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr) == SQLITE_OK;
    }
    ~WriteLockHolder() {
        Release();
        sqlite3_close(m_db);
    }
    WriteLockHolder(const WriteLockHolder&) = delete;
    WriteLockHolder& operator=(const WriteLockHolder&) = delete;
    bool held() const { return m_held; }
    // m_held makes a second call do nothing, so the destructor may follow an explicit Release.
    void Release() {
        if (m_held) {
            sqlite3_exec(m_db, "COMMIT", nullptr, nullptr, nullptr);
            m_held = false;
        }
    }

private:
    sqlite3* m_db = nullptr;
    bool m_held = false;
};

// Reads through a fresh store on the same file, so it sees what reached the disk and not what
// another store still holds in memory.
std::optional<std::int32_t> Reopened(const std::string& file) {
    return SqlitePrefsStore(file).GetInt("level");
}

TEST(PendingWritesTest, WritesBlockedByAnotherProcessStayPendingAndGoOutWhenTheLockIsFree) {
    testutil::TempDir dir;
    const std::string file = dir.File(SqlitePrefsStore::kFileName);
    SqlitePrefsStore store(file);
    store.SetInt("level", 1);
    ASSERT_FALSE(store.HasUnsavedChanges());

    // Level 1 is already on disk when the lock is taken. The file then stays at 1 while the store
    // answers 3, and after the release only the last value per key matters: 3 is what a reopened
    // store finds.
    WriteLockHolder other(file);
    ASSERT_TRUE(other.held());
    store.SetInt("level", 2);
    store.SetInt("level", 3);
    store.SetString("petids", ",1,2");
    EXPECT_TRUE(store.HasUnsavedChanges());
    EXPECT_EQ(store.GetInt("level"), 3) << "reads see what is still pending";
    EXPECT_FALSE(store.Save());

    other.Release();
    EXPECT_TRUE(store.Save());
    EXPECT_FALSE(store.HasUnsavedChanges());
    EXPECT_EQ(Reopened(file), 3);
    EXPECT_EQ(SqlitePrefsStore(file).GetString("petids"), ",1,2");
}

TEST(PendingWritesTest, ClosingWaitsForALockThatIsReleasedSoon) {
    testutil::TempDir dir;
    const std::string file = dir.File(SqlitePrefsStore::kFileName);
    auto store = std::make_unique<SqlitePrefsStore>(file);
    WriteLockHolder other(file);
    ASSERT_TRUE(other.held());
    store->SetInt("level", 7);
    ASSERT_TRUE(store->HasUnsavedChanges());
    // The release has to come from another thread, because this one is blocked inside the store's
    // destructor until the lock is free.
    std::thread release([&other] {
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
        other.Release();
    });
    store.reset(); // the last attempt at closing waits for the lock
    // Joined before other is used or destroyed, and because destroying a thread that is still
    // joinable ends the program.
    release.join();
    EXPECT_EQ(Reopened(file), 7);
}

// A store that fails on demand, to follow what the facade reports.
class FlakyStore : public MemoryPrefsStore {
public:
    bool failing = false;
    int saves = 0;
    // The value is kept in memory even when the write counts as failed. Once set, m_unsaved
    // survives later writes that work; only a successful Save clears it.
    void SetInt(const std::string& key, std::int32_t value) override {
        MemoryPrefsStore::SetInt(key, value);
        m_unsaved = m_unsaved || failing;
    }
    // Fails only if something is unsaved and the store is still failing; with nothing pending it
    // returns true even while failing is set.
    bool Save() override {
        ++saves;
        m_unsaved = m_unsaved && failing;
        return !m_unsaved;
    }
    bool HasUnsavedChanges() const override { return m_unsaved; }

private:
    bool m_unsaved = false;
};

TEST(PendingWritesTest, TheFacadeReportsAFailureOnceAndRetriesAboutOnceASecond) {
    auto owned = std::make_unique<FlakyStore>();
    // Prefs takes ownership below, so this reference is good only until SetStore(nullptr) at the
    // end.
    FlakyStore& store = *owned;
    Prefs::SetStore(std::move(owned));
    int reported = 0;
    const EventToken token = Prefs::SavingFailed.Subscribe([&reported] { ++reported; });

    Prefs::SetInt("level", 1);
    EXPECT_EQ(reported, 0);
    store.failing = true;
    Prefs::SetInt("level", 2);
    Prefs::SetInt("level", 3);
    EXPECT_EQ(reported, 1) << "told once for a run of failed writes";
    EXPECT_TRUE(Prefs::HasUnsavedChanges());

    // The first tick with something unsaved tries at once. 10.5 is only 0.5 after that try and is
    // skipped; 11.1 is 1.1 after it and tries again, as does 12.2.
    Prefs::Tick(10.0);
    const int first = store.saves;
    EXPECT_EQ(first, 1);
    Prefs::Tick(10.5);
    EXPECT_EQ(store.saves, first) << "not every frame";
    Prefs::Tick(11.1);
    EXPECT_EQ(store.saves, first + 1);

    store.failing = false;
    Prefs::Tick(12.2);
    EXPECT_FALSE(Prefs::HasUnsavedChanges());
    // The save at 12.2 worked, so even a tick 7.8 later must not call Save.
    const int settled = store.saves;
    Prefs::Tick(20.0);
    EXPECT_EQ(store.saves, settled) << "nothing to retry";

    store.failing = true;
    Prefs::SetInt("level", 4);
    EXPECT_EQ(reported, 2) << "a new failure after saving worked again";

    // The subscriber captures the local reported, so it has to be gone before this test returns.
    // Prefs outlives the test, so the flaky store is taken out as well.
    Prefs::SavingFailed.Unsubscribe(token);
    Prefs::SetStore(nullptr);
}

TEST(PendingWritesTest, AStoreKeptInMemoryOnlySaysItsValuesAreUnsaved) {
    testutil::TempDir dir;
    // "blocked" is a plain file, so no database can be created beneath it and the store falls back
    // to memory.
    testutil::WriteAll(dir.File("blocked"), "x");
    SqlitePrefsStore store(dir.File("blocked/" + std::string(SqlitePrefsStore::kFileName)));
    ASSERT_FALSE(store.IsPersistent());
    EXPECT_FALSE(store.HasUnsavedChanges()) << "nothing was set yet";
    store.SetInt("level", 3);
    EXPECT_TRUE(store.HasUnsavedChanges());
    EXPECT_FALSE(store.Save());
    EXPECT_EQ(store.GetInt("level"), 3);
}

} // namespace
} // namespace engine
