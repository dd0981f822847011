#include "engine/prefs/WalCheckpointer.h"

#include <sqlite3.h>

#include <algorithm>
#include <chrono>
#include <utility>

namespace engine {
namespace {

// A PASSIVE checkpoint never waits for a lock; while another checkpoint runs (the main
// connection's, when a write failed for space) it is tried again for about a second.
constexpr int kAttempts = 250;
constexpr auto kRetryDelay = std::chrono::milliseconds(4);

} // namespace

WalCheckpointer::~WalCheckpointer() {
    {
        std::lock_guard lock(m_mutex);
        m_stop = true;
    }
    m_wake.notify_all();
    if (m_thread.joinable()) {
        m_thread.join();
    }
    if (m_db != nullptr) {
        sqlite3_close(m_db);
    }
}

std::uint64_t WalCheckpointer::Request(int walFrames) {
    std::uint64_t ticket = 0;
    {
        std::lock_guard lock(m_mutex);
        if (!m_thread.joinable()) {
            m_thread = std::thread([this] { Loop(); });
        }
        m_walFrames = std::max(m_walFrames, walFrames);
        ticket = ++m_requested;
    }
    m_wake.notify_all();
    return ticket;
}

bool WalCheckpointer::Wait(std::uint64_t ticket, int timeoutMs) {
    std::unique_lock lock(m_mutex);
    m_served.wait_for(lock, std::chrono::milliseconds(timeoutMs),
                      [&] { return m_attempted.load() >= ticket; });
    return m_synced.load() >= ticket;
}

void WalCheckpointer::Hold() {
    std::unique_lock lock(m_mutex);
    m_held = true;
    m_served.wait(lock, [this] { return !m_running; });
    if (m_db != nullptr) {
        sqlite3_close(m_db); // the thread is idle: its connection is free to close
        m_db = nullptr;
    }
}

void WalCheckpointer::Resume() {
    {
        std::lock_guard lock(m_mutex);
        m_held = false;
    }
    m_wake.notify_all();
}

void WalCheckpointer::Loop() {
    std::unique_lock lock(m_mutex);
    for (;;) {
        m_wake.wait(lock, [this] { return m_stop || (!m_held && m_attempted.load() < m_requested.load()); });
        if (m_held || m_attempted.load() >= m_requested.load()) {
            return; // stopping, and nothing left to serve
        }
        const std::uint64_t ticket = m_requested.load();
        const int frames = std::exchange(m_walFrames, 0);
        m_running = true;
        lock.unlock();
        const bool ok = Checkpoint(frames);
        lock.lock();
        m_running = false;
        if (ok) {
            m_synced = ticket;
        } else {
            ++m_failures;
            m_walFrames = std::max(m_walFrames, frames); // the next request tries them again
        }
        m_attempted = ticket;
        m_served.notify_all();
    }
}

bool WalCheckpointer::Checkpoint(int walFrames) {
    if (m_db == nullptr) {
        // No create: the store made the file; a missing one is not ours to make again.
        if (sqlite3_open_v2(m_path.c_str(), &m_db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_NOFOLLOW, nullptr) !=
            SQLITE_OK) {
            sqlite3_close(m_db);
            m_db = nullptr;
            return false;
        }
        // A connection knows it is in WAL mode (and opens the WAL) only once it has read.
        if (sqlite3_exec(m_db, "SELECT count(*) FROM sqlite_master", nullptr, nullptr, nullptr) !=
            SQLITE_OK) {
            sqlite3_close(m_db);
            m_db = nullptr;
            return false;
        }
    }
    for (int attempt = 0; attempt < kAttempts; ++attempt) {
        int log = 0;
        int done = 0;
        const int rc = sqlite3_wal_checkpoint_v2(m_db, "main", SQLITE_CHECKPOINT_PASSIVE, &log, &done);
        // Done when every frame asked for has been copied (and so synced). A WAL shorter than
        // that was restarted, which only happens after all its frames were checkpointed.
        if (rc == SQLITE_OK && log >= 0 && (done >= walFrames || log < walFrames)) {
            return true;
        }
        if (rc != SQLITE_OK && rc != SQLITE_BUSY && rc != SQLITE_LOCKED) {
            return false;
        }
        std::this_thread::sleep_for(kRetryDelay);
    }
    return false;
}

} // namespace engine
