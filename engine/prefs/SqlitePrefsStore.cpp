#include "engine/prefs/SqlitePrefsStore.h"

#include "engine/core/Log.h"

#include <sqlite3.h>

#include <cmath>
#include <ctime>
#include <fcntl.h>
#include <filesystem>
#include <limits>
#include <system_error>
#include <unistd.h>

namespace engine {
namespace {

constexpr const char* kSchema = "CREATE TABLE prefs(key TEXT PRIMARY KEY, kind TEXT NOT NULL CHECK (kind IN "
                                "('int','float','string')), value NOT NULL)";

// Result codes that say the file itself is not a usable database, as opposed to a file we
// merely cannot reach, lock or write (those must never lead to moving a good file away).
bool IsDamage(int rc) {
    const int primary = rc & 0xff;
    return primary == SQLITE_NOTADB || primary == SQLITE_CORRUPT;
}

std::string Timestamp() {
    std::time_t now = std::time(nullptr);
    std::tm tm{};
    localtime_r(&now, &tm);
    char text[32];
    std::strftime(text, sizeof text, "%Y%m%d-%H%M%S", &tm);
    return text;
}

bool IsSymlink(const std::string& path) {
    std::error_code ec;
    return std::filesystem::is_symlink(std::filesystem::symlink_status(path, ec));
}

bool Exists(const std::string& path) {
    std::error_code ec;
    return std::filesystem::exists(std::filesystem::symlink_status(path, ec));
}

// A path as an SQLite URI (for the immutable read-only open).
std::string FileUri(const std::string& path) {
    std::string uri = "file:";
    for (char c : path) {
        if (c == '%' || c == '?' || c == '#') {
            static const char* hex = "0123456789ABCDEF";
            uri += '%';
            uri += hex[(static_cast<unsigned char>(c) >> 4) & 0xf];
            uri += hex[static_cast<unsigned char>(c) & 0xf];
        } else {
            uri += c;
        }
    }
    return uri + "?immutable=1";
}

void Finalize(sqlite3_stmt*& stmt) {
    sqlite3_finalize(stmt);
    stmt = nullptr;
}

// Runs one statement of a single-value pragma; returns its first column as text, or nothing on error.
std::optional<std::string> QueryText(sqlite3* db, const char* sql, int* rcOut = nullptr) {
    sqlite3_stmt* stmt = nullptr;
    int rc = sqlite3_prepare_v2(db, sql, -1, &stmt, nullptr);
    std::optional<std::string> result;
    if (rc == SQLITE_OK) {
        rc = sqlite3_step(stmt);
        if (rc == SQLITE_ROW) {
            const unsigned char* text = sqlite3_column_text(stmt, 0);
            result = text != nullptr ? reinterpret_cast<const char*>(text) : "";
            rc = SQLITE_OK;
        } else if (rc == SQLITE_DONE) {
            result = "";
            rc = SQLITE_OK;
        }
    }
    sqlite3_finalize(stmt);
    if (rcOut != nullptr) {
        *rcOut = rc;
    }
    return result;
}

} // namespace

SqlitePrefsStore::SqlitePrefsStore(std::string path, Settings settings)
    : m_path(std::move(path)), m_settings(settings) {
    Open();
}

SqlitePrefsStore::~SqlitePrefsStore() {
    if (m_db == nullptr && HasUnsavedChanges()) {
        Reopen();
    }
    if (m_db != nullptr && HasUnsavedChanges()) {
        // The last chance: wait a little longer for a lock another process holds.
        Flush(m_settings.closingBusyTimeoutMs);
    }
    // The checkpointer goes first, so the main connection closes last and checkpoints (synced)
    // what is left of the WAL.
    m_checkpointer.reset();
    if (HasUnsavedChanges()) {
        Log::Error("Prefs: " + std::to_string(m_pending.size() + (m_pendingAll ? 1 : 0)) +
                   " changes of this run could not be saved to " + m_path +
                   (m_lastError.empty() ? "" : " (" + m_lastError + ")"));
    }
    CloseDb();
}

void SqlitePrefsStore::CloseDb() {
    m_checkpointer.reset();
    m_walFrames = 0;
    m_unsynced = false;
    if (m_db != nullptr && !m_settings.syncEachWrite) {
        // Closing checkpoints what is left of the WAL; it must sync as it goes (see Configure).
        sqlite3_exec(m_db, "PRAGMA synchronous=NORMAL", nullptr, nullptr, nullptr);
    }
    for (sqlite3_stmt** stmt : {&m_begin, &m_commit, &m_rollback, &m_upsert, &m_delete, &m_deleteAll}) {
        Finalize(*stmt);
    }
    if (m_db != nullptr) {
        sqlite3_close(m_db);
        m_db = nullptr;
    }
}

void SqlitePrefsStore::Open() {
    for (int attempt = 0; attempt < 2; ++attempt) {
        // Made private before SQLite sees it: its journal and WAL files take the same mode.
        const int fd = ::open(m_path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
        if (fd >= 0) {
            ::close(fd);
        }
        int rc = sqlite3_open_v2(m_path.c_str(), &m_db,
                                 SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOFOLLOW, nullptr);
        if (rc != SQLITE_OK) {
            std::string reason = m_db != nullptr ? sqlite3_errmsg(m_db) : sqlite3_errstr(rc);
            if (IsSymlink(m_path)) {
                // Like every file of the data folder: a link planted there must not redirect saves.
                reason = "it is a symbolic link, which is not followed";
            }
            CloseDb();
            FallBackToMemory(reason);
            return;
        }
        sqlite3_busy_timeout(m_db, m_settings.busyTimeoutMs);
        sqlite3_extended_result_codes(m_db, 1);

        std::string reason;
        const Check check = Inspect(reason);
        if (check == Check::Foreign && attempt == 0) {
            CloseDb();
            if (!MoveAside(reason)) {
                // Cannot rename it (read-only folder?): leave the file exactly as it is.
                FallBackToMemory("it is not a valid preference store (" + reason +
                                 ") and cannot be moved aside");
                return;
            }
            continue;
        }
        if (check == Check::Foreign || check == Check::Unusable || check == Check::ReadOnly) {
            CloseDb();
            FallBackToMemory(reason);
            return;
        }
        if (sqlite3_db_readonly(m_db, "main") == 1) {
            FallBackToMemory("the file is read-only");
            return;
        }
        if (!Configure() || (check == Check::Blank && !CreateSchema()) || !Prepare()) {
            FallBackToMemory(sqlite3_errmsg(m_db));
            return;
        }
        Load(m_db);
        // The database takes its pages now, and a WAL a killed run left goes: once the disk is
        // full, a checkpoint that has to grow the database could not make room any more.
        CheckpointHere(SQLITE_CHECKPOINT_TRUNCATE);
        return;
    }
}

SqlitePrefsStore::Check SqlitePrefsStore::Inspect(std::string& reason) const {
    sqlite3_stmt* stmt = nullptr;
    int rc = sqlite3_prepare_v2(m_db, "SELECT type, name FROM sqlite_master", -1, &stmt, nullptr);
    bool anyObject = false;
    bool hasPrefs = false;
    if (rc == SQLITE_OK) {
        while ((rc = sqlite3_step(stmt)) == SQLITE_ROW) {
            anyObject = true;
            const char* type = reinterpret_cast<const char*>(sqlite3_column_text(stmt, 0));
            const char* name = reinterpret_cast<const char*>(sqlite3_column_text(stmt, 1));
            if (type != nullptr && name != nullptr && std::string_view(type) == "table" &&
                std::string_view(name) == "prefs") {
                hasPrefs = true;
            }
        }
    }
    sqlite3_finalize(stmt);
    if (rc != SQLITE_DONE) {
        reason = sqlite3_errmsg(m_db);
        return IsDamage(rc) ? Check::Foreign : Check::Unusable;
    }
    if (!anyObject) {
        return Check::Blank;
    }
    if (!hasPrefs) {
        reason = "it has no prefs table";
        return Check::Foreign;
    }

    // We need key, kind and value; a later version may add columns of its own, which are kept as
    // they are. A column we cannot fill (NOT NULL without a default) makes the store read-only.
    rc = sqlite3_prepare_v2(m_db,
                            "SELECT name, \"notnull\", dflt_value IS NOT NULL, pk FROM "
                            "pragma_table_info('prefs')",
                            -1, &stmt, nullptr);
    bool hasKey = false;
    bool hasKind = false;
    bool hasValue = false;
    std::string unfillable;
    const bool prepared = rc == SQLITE_OK;
    while (prepared && (rc = sqlite3_step(stmt)) == SQLITE_ROW) {
        const char* text = reinterpret_cast<const char*>(sqlite3_column_text(stmt, 0));
        const std::string name = text != nullptr ? text : "";
        if (sqlite3_stricmp(name.c_str(), "key") == 0) {
            hasKey = true;
        } else if (sqlite3_stricmp(name.c_str(), "kind") == 0) {
            hasKind = true;
        } else if (sqlite3_stricmp(name.c_str(), "value") == 0) {
            hasValue = true;
        } else if (sqlite3_column_int(stmt, 1) != 0 && sqlite3_column_int(stmt, 2) == 0 &&
                   sqlite3_column_int(stmt, 3) == 0) {
            unfillable = name;
        }
    }
    sqlite3_finalize(stmt);
    if (rc != SQLITE_DONE) {
        reason = sqlite3_errmsg(m_db);
        return IsDamage(rc) ? Check::Foreign : Check::Unusable;
    }
    if (!hasKey || !hasKind || !hasValue) {
        reason = "its prefs table lacks the key, kind or value column";
        return Check::Foreign;
    }

    std::optional<std::string> integrity = QueryText(m_db, "PRAGMA quick_check", &rc);
    if (!integrity) {
        reason = sqlite3_errmsg(m_db);
        return IsDamage(rc) ? Check::Foreign : Check::Unusable;
    }
    if (*integrity != "ok") {
        reason = "it is damaged: " + *integrity;
        return Check::Foreign;
    }
    if (!unfillable.empty()) {
        reason = "its prefs table has a column this version cannot fill (" + unfillable + ")";
        return Check::ReadOnly;
    }
    return Check::Good;
}

bool SqlitePrefsStore::Configure() {
    // WAL: a commit appends its pages to prefs.sqlite3-wal with write() before sqlite3_step
    // returns. Those bytes are in the kernel's page cache, which outlives a killed process, so
    // a commit loses nothing on SIGKILL or a crash of the game; only a power cut or a kernel
    // crash can drop the commits since the last sync. FULL adds an fsync per Set (milliseconds
    // on the main thread) to cover that case too.
    //
    // Otherwise this connection never syncs (synchronous=OFF): its commits only append to the
    // WAL, and even NORMAL would fsync the WAL's header on the main thread each time the WAL
    // starts over. Every checkpoint, which is where skipping a sync could damage the file, runs
    // with syncs: the checkpointer's connection has its own setting, and the checkpoints this
    // one runs (for room, and at closing) switch to NORMAL first. A WAL header or frames lost
    // to a power cut only shorten the WAL back to the last sync; its salts and checksums make
    // SQLite stop reading there.
    std::optional<std::string> mode = QueryText(m_db, "PRAGMA journal_mode=WAL");
    if (!mode || *mode != "wal") {
        return false;
    }
    const char* sync = m_settings.syncEachWrite ? "PRAGMA synchronous=FULL" : "PRAGMA synchronous=OFF";
    const std::string limit = "PRAGMA journal_size_limit=" + std::to_string(m_settings.journalSizeLimitBytes);
    if (sqlite3_exec(m_db, sync, nullptr, nullptr, nullptr) != SQLITE_OK || !QueryText(m_db, limit.c_str())) {
        return false;
    }
    // Replaces SQLite's own auto-checkpoint, which would run on the main thread at every
    // thousandth page with two fsyncs; ours runs on the checkpointer's thread.
    sqlite3_wal_hook(m_db, &SqlitePrefsStore::OnCommit, this);
    return true;
}

bool SqlitePrefsStore::CreateSchema() {
    return sqlite3_exec(m_db, kSchema, nullptr, nullptr, nullptr) == SQLITE_OK;
}

bool SqlitePrefsStore::Prepare() {
    const std::pair<sqlite3_stmt**, const char*> statements[] = {
        {&m_begin, "BEGIN IMMEDIATE"},
        {&m_commit, "COMMIT"},
        {&m_rollback, "ROLLBACK"},
        {&m_upsert, "INSERT INTO prefs(key, kind, value) VALUES(?1, ?2, ?3) "
                    "ON CONFLICT(key) DO UPDATE SET kind = excluded.kind, value = excluded.value"},
        {&m_delete, "DELETE FROM prefs WHERE key = ?1"},
        {&m_deleteAll, "DELETE FROM prefs"},
    };
    for (const auto& [stmt, sql] : statements) {
        if (sqlite3_prepare_v3(m_db, sql, -1, SQLITE_PREPARE_PERSISTENT, stmt, nullptr) != SQLITE_OK) {
            return false;
        }
    }
    return true;
}

void SqlitePrefsStore::Load(sqlite3* db) {
    sqlite3_stmt* stmt = nullptr;
    if (sqlite3_prepare_v2(db, "SELECT key, kind, value FROM prefs", -1, &stmt, nullptr) != SQLITE_OK) {
        Log::Error(std::string("Prefs: cannot read ") + m_path + ": " + sqlite3_errmsg(db));
        return;
    }
    int rc;
    while ((rc = sqlite3_step(stmt)) == SQLITE_ROW) {
        const unsigned char* keyText = sqlite3_column_text(stmt, 0);
        const unsigned char* kindText = sqlite3_column_text(stmt, 1);
        if (keyText == nullptr || kindText == nullptr) {
            continue;
        }
        std::string key(reinterpret_cast<const char*>(keyText), sqlite3_column_bytes(stmt, 0));
        const std::string_view kind(reinterpret_cast<const char*>(kindText));
        const int type = sqlite3_column_type(stmt, 2);
        if (kind == "int" && type == SQLITE_INTEGER) {
            const sqlite3_int64 value = sqlite3_column_int64(stmt, 2);
            if (value >= std::numeric_limits<std::int32_t>::min() &&
                value <= std::numeric_limits<std::int32_t>::max()) {
                m_values.Put(key, static_cast<std::int32_t>(value));
                continue;
            }
        } else if (kind == "float" && (type == SQLITE_FLOAT || type == SQLITE_INTEGER)) {
            m_values.Put(key, static_cast<float>(sqlite3_column_double(stmt, 2)));
            continue;
        } else if (kind == "string" && type == SQLITE_TEXT) {
            const char* text = reinterpret_cast<const char*>(sqlite3_column_text(stmt, 2));
            m_values.Put(key, std::string(text, sqlite3_column_bytes(stmt, 2)));
            continue;
        }
        // Left on disk untouched; a later Set of the key replaces it.
        Log::Warning("Prefs: ignoring stored value of \"" + key + "\" (kind " + std::string(kind) +
                     " does not match its value)");
    }
    if (rc != SQLITE_DONE) {
        Log::Error(std::string("Prefs: reading ") + m_path + " stopped: " + sqlite3_errmsg(db));
    }
    sqlite3_finalize(stmt);
}

void SqlitePrefsStore::LoadReadOnly() {
    // Still show the saved values when the file cannot be written.
    for (int attempt = 0; attempt < 2; ++attempt) {
        sqlite3* db = nullptr;
        const int rc =
            attempt == 0
                ? sqlite3_open_v2(m_path.c_str(), &db, SQLITE_OPEN_READONLY | SQLITE_OPEN_NOFOLLOW, nullptr)
                : sqlite3_open_v2(FileUri(m_path).c_str(), &db,
                                  SQLITE_OPEN_READONLY | SQLITE_OPEN_URI | SQLITE_OPEN_NOFOLLOW, nullptr);
        bool loaded = false;
        if (rc == SQLITE_OK) {
            std::optional<std::string> count = QueryText(db, "SELECT count(*) FROM prefs");
            if (count) {
                Load(db);
                loaded = true;
            }
        }
        sqlite3_close(db);
        if (loaded) {
            return;
        }
    }
}

bool SqlitePrefsStore::MoveAside(const std::string& reason) {
    const std::string base = m_path + ".corrupt-" + Timestamp();
    std::string target = base;
    for (int n = 1; Exists(target) || Exists(target + "-wal"); ++n) {
        target = base + "-" + std::to_string(n);
    }
    std::error_code ec;
    std::filesystem::rename(m_path, target, ec);
    if (ec) {
        Log::Error("Prefs: " + m_path + " is not a valid preference store (" + reason +
                   ") and cannot be moved aside: " + ec.message());
        return false;
    }
    // Its journal belongs to it: a stale -wal next to a fresh store would be replayed into it.
    for (const char* suffix : {"-wal", "-shm", "-journal"}) {
        if (Exists(m_path + suffix)) {
            std::filesystem::rename(m_path + suffix, target + suffix, ec);
            if (ec) {
                std::filesystem::remove(m_path + suffix, ec);
            }
        }
    }
    m_movedAsideTo = target;
    Log::Warning("Prefs: " + m_path + " is not a valid preference store (" + reason + "); moved it to " +
                 target + " and started a fresh store");
    return true;
}

void SqlitePrefsStore::FallBackToMemory(const std::string& reason) {
    CloseDb();
    m_lastError = reason;
    if (m_reopening) {
        return; // said once already; what is in memory stays the truth
    }
    Log::Error("Prefs: cannot write " + m_path + " (" + reason +
               "); preferences are kept in memory until it can be written");
    LoadReadOnly();
}

void SqlitePrefsStore::Reopen() {
    // The disk may have room again (or the lock been let go): open it anew, keep this run's
    // values over what the file holds, and write them out.
    MemoryPrefsStore values = m_values;
    m_reopening = true;
    Open();
    m_reopening = false;
    m_values = std::move(values);
    if (m_db != nullptr) {
        Log::Info("Prefs: " + m_path + " can be written again");
        Flush(m_settings.busyTimeoutMs);
    }
}

void SqlitePrefsStore::SetInt(const std::string& key, std::int32_t value) {
    m_values.SetInt(key, value);
    Changed(key);
}

void SqlitePrefsStore::SetFloat(const std::string& key, float value) {
    if (std::isnan(value)) {
        m_values.SetFloat(key, value); // logs and refuses, like every store
        return;
    }
    m_values.SetFloat(key, value);
    Changed(key);
}

void SqlitePrefsStore::SetString(const std::string& key, const std::string& value) {
    m_values.SetString(key, value);
    Changed(key);
}

void SqlitePrefsStore::DeleteKey(const std::string& key) {
    m_values.DeleteKey(key);
    Changed(key);
}

void SqlitePrefsStore::DeleteAll() {
    m_values.DeleteAll();
    m_pending.clear();
    m_pendingAll = true;
    if (m_db != nullptr) {
        Flush(m_failing ? 0 : m_settings.busyTimeoutMs);
    }
}

void SqlitePrefsStore::ReplaceAll(const std::map<std::string, PrefsValue>& values) {
    m_values.DeleteAll();
    m_pending.clear();
    for (const auto& [key, value] : values) {
        if (const auto* f = std::get_if<float>(&value); f != nullptr && std::isnan(*f)) {
            continue;
        }
        m_values.Put(key, value);
        m_pending.insert(key);
    }
    // The old rows go and the new ones come in the same transaction.
    m_pendingAll = true;
    if (m_db != nullptr) {
        Flush(m_failing ? 0 : m_settings.busyTimeoutMs);
    }
}

void SqlitePrefsStore::Changed(const std::string& key) {
    // Kept even without a database, so the store can say that something went unsaved.
    m_pending.insert(key);
    if (m_db != nullptr) {
        // While writes fail, a Set only tries without waiting: a frame of several Sets must not
        // wait for a held lock once per Set. Save (about once a second) waits the short timeout.
        Flush(m_failing ? 0 : m_settings.busyTimeoutMs);
    }
}

bool SqlitePrefsStore::Save() {
    if (HasUnsavedChanges()) {
        if (m_db != nullptr) {
            Flush(m_settings.busyTimeoutMs);
        } else {
            Reopen();
        }
    }
    return !HasUnsavedChanges();
}

void SqlitePrefsStore::Flush(int waitMs) {
    sqlite3_busy_timeout(m_db, waitMs);
    bool written = FlushOnce();
    if (!written && (m_lastRc & 0xff) == SQLITE_FULL && MakeRoom()) {
        sqlite3_busy_timeout(m_db, waitMs);
        written = FlushOnce();
    }
    if (written) {
        if (m_failing) {
            m_failing = false;
            Log::Info("Prefs: writing " + m_path + " works again; changes made meanwhile are saved");
        }
        return;
    }
    if (!m_failing) {
        m_failing = true;
        Log::Error("Prefs: writing " + m_path + " failed (" + m_lastError +
                   "); changes are kept in memory until writing works again");
    }
}

bool SqlitePrefsStore::FlushOnce() {
    auto run = [](sqlite3_stmt* stmt) {
        const int rc = sqlite3_step(stmt);
        sqlite3_reset(stmt);
        return rc == SQLITE_DONE;
    };
    if (!run(m_begin)) {
        m_lastRc = sqlite3_extended_errcode(m_db);
        m_lastError = sqlite3_errmsg(m_db);
        return false;
    }
    bool ok = !m_pendingAll || run(m_deleteAll);
    for (auto it = m_pending.begin(); ok && it != m_pending.end(); ++it) {
        const std::string& key = *it;
        const auto found = m_values.Values().find(key);
        if (found == m_values.Values().end()) {
            sqlite3_bind_text(m_delete, 1, key.data(), static_cast<int>(key.size()), SQLITE_STATIC);
            ok = run(m_delete);
            sqlite3_clear_bindings(m_delete);
            continue;
        }
        sqlite3_bind_text(m_upsert, 1, key.data(), static_cast<int>(key.size()), SQLITE_STATIC);
        const PrefsValue& value = found->second;
        if (const auto* i = std::get_if<std::int32_t>(&value)) {
            sqlite3_bind_text(m_upsert, 2, "int", 3, SQLITE_STATIC);
            sqlite3_bind_int(m_upsert, 3, *i);
        } else if (const auto* f = std::get_if<float>(&value)) {
            sqlite3_bind_text(m_upsert, 2, "float", 5, SQLITE_STATIC);
            sqlite3_bind_double(m_upsert, 3, static_cast<double>(*f));
        } else {
            const std::string& s = std::get<std::string>(value);
            sqlite3_bind_text(m_upsert, 2, "string", 6, SQLITE_STATIC);
            sqlite3_bind_text(m_upsert, 3, s.data(), static_cast<int>(s.size()), SQLITE_STATIC);
        }
        ok = run(m_upsert);
        sqlite3_clear_bindings(m_upsert);
    }
    if (ok && run(m_commit)) {
        m_pending.clear();
        m_pendingAll = false;
        return true;
    }
    // Keep the message of the failure for the log, not that of the rollback.
    m_lastRc = sqlite3_extended_errcode(m_db);
    m_lastError = sqlite3_errmsg(m_db);
    if (sqlite3_get_autocommit(m_db) == 0) {
        run(m_rollback);
    }
    return false;
}

bool SqlitePrefsStore::MakeRoom() {
    // The game's values take a few pages; what fills a nearly full disk is the WAL. Copied into
    // the database and cut to nothing, it gives back all but what the database itself needs.
    // Truncating needs every other connection out of the WAL: the checkpointer's waits.
    if (m_checkpointer) {
        m_checkpointer->Hold();
    }
    sqlite3_busy_timeout(m_db, m_settings.closingBusyTimeoutMs);
    const int rc = CheckpointHere(SQLITE_CHECKPOINT_TRUNCATE);
    if (m_checkpointer) {
        m_checkpointer->Resume();
    }
    if (rc == SQLITE_OK) {
        m_walFrames = 0;
        return true;
    }
    m_lastRc = rc;
    m_lastError = std::string("the disk is full and the journal cannot be cut back: ") + sqlite3_errstr(rc);
    return false;
}

int SqlitePrefsStore::CheckpointHere(int mode) {
    if (!m_settings.syncEachWrite) {
        sqlite3_exec(m_db, "PRAGMA synchronous=NORMAL", nullptr, nullptr, nullptr);
    }
    const int rc = sqlite3_wal_checkpoint_v2(m_db, "main", mode, nullptr, nullptr);
    if (!m_settings.syncEachWrite) {
        sqlite3_exec(m_db, "PRAGMA synchronous=OFF", nullptr, nullptr, nullptr);
    }
    return rc;
}

WalCheckpointer& SqlitePrefsStore::Checkpointer() {
    if (!m_checkpointer) {
        m_checkpointer = std::make_unique<WalCheckpointer>(m_path);
    }
    return *m_checkpointer;
}

int SqlitePrefsStore::OnCommit(void* self, sqlite3* /*db*/, const char* /*name*/, int walFrames) {
    auto* store = static_cast<SqlitePrefsStore*>(self);
    store->m_walFrames = walFrames;
    store->m_unsynced = true;
    if (walFrames >= store->m_settings.checkpointFrames) {
        store->Checkpointer().Request(walFrames); // for the WAL's size: nobody waits for it
    }
    return SQLITE_OK;
}

bool SqlitePrefsStore::Sync(SyncMode mode) {
    if (HasUnsavedChanges()) {
        Save();
    }
    if (m_db == nullptr) {
        return false;
    }
    const bool behind = m_checkpointer && m_checkpointer->LastFailed();
    if (mode == SyncMode::Later && !m_unsynced && !behind) {
        return true; // nothing committed since the last sync
    }
    m_unsynced = false;
    const std::uint64_t ticket = Checkpointer().Request(m_walFrames);
    if (mode == SyncMode::Wait) {
        return m_checkpointer->Wait(ticket, m_settings.closingBusyTimeoutMs + 1000) && !HasUnsavedChanges();
    }
    return !HasUnsavedChanges();
}

} // namespace engine
