#pragma once
// SqlitePrefsStore — preferences written through to an SQLite database (prefs.sqlite3 in the data
// folder), one transaction per Set, so a killed process loses nothing a Set had returned from.
// Reads are served from an in-memory copy loaded at open.
//
// A store whose prefs table has the key, kind and value columns is used whatever else it holds
// (extra columns of a later version are left alone). A file that cannot be read as one (not
// SQLite, damaged, no such table) is renamed to
// "<file>.corrupt-YYYYMMDD-HHMMSS" and a fresh store starts; a good file is never overwritten.
// When the file cannot be written (read-only folder, full disk, locked by another process) the
// failure is logged once and values live on in memory, where reads see them; every later Set and
// every Save tries again (reopening a file that could not be opened at all) and writes
// everything changed meanwhile in one transaction. A write waits only a few milliseconds for
// another connection's lock, and while writes fail a Set does not wait at all, so a held lock
// never stalls a frame; closing the store waits longer for a last attempt.
//
// Commits are not synced on the main thread: a killed process loses nothing, a power cut what
// was not synced since. Sync makes everything written so far durable through a WalCheckpointer,
// off the main thread; the game asks for it at the moments a player would miss (a stage cleared,
// a purchase, a reset, pausing, quitting). The same checkpoints keep the WAL short (it is
// checkpointed whenever it passes checkpointFrames and cut back to journalSizeLimitBytes), the
// store checkpoints once at open (the database takes its pages), and a write that fails for want
// of space checkpoints and truncates the WAL and is tried once more, so a disk with a megabyte
// free still takes every save. The file is never followed through a symbolic link (no other file
// of the data folder is either).
#include "engine/prefs/MemoryPrefsStore.h"
#include "engine/prefs/PrefsStore.h"
#include "engine/prefs/WalCheckpointer.h"

#include <cstdint>
#include <memory>
#include <set>
#include <string>

struct sqlite3;
struct sqlite3_stmt;

namespace engine {

class SqlitePrefsStore : public PrefsStore {
public:
    struct Settings {
        // false: commits are synced by Sync and the checkpoints, off the main thread (the default).
        // true: synchronous=FULL — every Set safe against power loss, at one fsync per Set.
        bool syncEachWrite = false;
        // How long a write waits for another connection's lock before it counts as failed, in ms.
        int busyTimeoutMs = 4;
        // How long the last attempt at closing waits, in ms.
        int closingBusyTimeoutMs = 1000;
        // The WAL is checkpointed (off the main thread) once it holds this many pages...
        int checkpointFrames = 64;
        // ...and cut back to this size when it starts over.
        std::int64_t journalSizeLimitBytes = 256 * 1024;
    };

    // The file name of the store inside the data folder.
    static constexpr const char* kFileName = "prefs.sqlite3";

    explicit SqlitePrefsStore(std::string path) : SqlitePrefsStore(std::move(path), Settings{}) {}
    SqlitePrefsStore(std::string path, Settings settings);
    ~SqlitePrefsStore() override;
    SqlitePrefsStore(const SqlitePrefsStore&) = delete;
    SqlitePrefsStore& operator=(const SqlitePrefsStore&) = delete;

    std::optional<std::int32_t> GetInt(const std::string& key) const override { return m_values.GetInt(key); }
    std::optional<float> GetFloat(const std::string& key) const override { return m_values.GetFloat(key); }
    std::optional<std::string> GetString(const std::string& key) const override {
        return m_values.GetString(key);
    }
    void SetInt(const std::string& key, std::int32_t value) override;
    void SetFloat(const std::string& key, float value) override;
    void SetString(const std::string& key, const std::string& value) override;
    bool HasKey(const std::string& key) const override { return m_values.HasKey(key); }
    void DeleteKey(const std::string& key) override;
    void DeleteAll() override;
    std::map<std::string, PrefsValue> Snapshot() const override { return m_values.Values(); }
    void ReplaceAll(const std::map<std::string, PrefsValue>& values) override;
    bool Save() override;
    bool HasUnsavedChanges() const override { return m_pendingAll || !m_pending.empty(); }
    bool Sync(SyncMode mode) override;

    const std::string& Path() const { return m_path; }
    // True while the database is open for writing (false: values are kept in memory only).
    bool IsPersistent() const { return m_db != nullptr; }
    // Where a damaged file was moved at open, or empty.
    const std::string& MovedAsideTo() const { return m_movedAsideTo; }
    // Syncs asked for and syncs done so far (tickets of the WalCheckpointer; 0 before the first).
    std::uint64_t SyncsRequested() const { return m_checkpointer ? m_checkpointer->Requested() : 0; }
    std::uint64_t SyncsDone() const { return m_checkpointer ? m_checkpointer->Synced() : 0; }

private:
    enum class Check { Good, Blank, Foreign, Unusable, ReadOnly };

    void Open();
    Check Inspect(std::string& reason) const;
    bool CreateSchema();
    bool Configure();
    bool Prepare();
    void Load(sqlite3* db);
    void LoadReadOnly();
    bool MoveAside(const std::string& reason);
    void FallBackToMemory(const std::string& reason);
    void Reopen();
    void CloseDb();

    void Changed(const std::string& key);
    // Writes what is pending, waiting up to waitMs for another connection's lock.
    void Flush(int waitMs);
    bool FlushOnce();
    // After a write failed for space: checkpoints and truncates the WAL. True when that worked.
    bool MakeRoom();
    // A checkpoint on this connection, with syncs.
    int CheckpointHere(int mode);
    WalCheckpointer& Checkpointer();
    static int OnCommit(void* self, sqlite3* db, const char* name, int walFrames);

    std::string m_path;
    Settings m_settings;
    sqlite3* m_db = nullptr;
    sqlite3_stmt* m_begin = nullptr;
    sqlite3_stmt* m_commit = nullptr;
    sqlite3_stmt* m_rollback = nullptr;
    sqlite3_stmt* m_upsert = nullptr;
    sqlite3_stmt* m_delete = nullptr;
    sqlite3_stmt* m_deleteAll = nullptr;

    MemoryPrefsStore m_values;
    std::set<std::string> m_pending; // keys whose disk value is behind m_values
    bool m_pendingAll = false;       // every row on disk must go before m_pending is written
    bool m_failing = false;          // the last write failed (logged once per failure streak)
    bool m_reopening = false;        // a retry of Open: its failure is not logged again
    int m_lastRc = 0;
    std::string m_lastError;
    std::string m_movedAsideTo;
    std::unique_ptr<WalCheckpointer> m_checkpointer;
    int m_walFrames = 0;     // the WAL's length after the last commit
    bool m_unsynced = false; // a commit since the last sync was asked for
};

} // namespace engine
