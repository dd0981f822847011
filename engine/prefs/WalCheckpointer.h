#pragma once
// WalCheckpointer — makes a WAL store's commits durable off the main thread. A commit with
// synchronous=NORMAL is in the kernel's page cache only, which a killed process keeps but a power
// cut drops; a checkpoint syncs the WAL, copies its pages into the database and syncs that too,
// which also keeps the WAL from growing. An fsync costs milliseconds (more on a phone's flash), so
// a thread of its own, on a connection of its own, does it: the main thread only asks.
//
// Each Request returns a ticket; Synced() is the highest ticket whose frames are known to be on
// disk. Requests made while a checkpoint runs are served together by the next one.
#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <string>
#include <thread>

struct sqlite3;

namespace engine {

class WalCheckpointer {
public:
    explicit WalCheckpointer(std::string path) : m_path(std::move(path)) {}
    // Serves what was asked before it returns, then closes its connection.
    ~WalCheckpointer();
    WalCheckpointer(const WalCheckpointer&) = delete;
    WalCheckpointer& operator=(const WalCheckpointer&) = delete;

    // Asks for every frame up to walFrames (the WAL's length after the last commit) to be synced.
    std::uint64_t Request(int walFrames);
    // Waits until ticket is served; true when it was synced (false: failed or timed out).
    bool Wait(std::uint64_t ticket, int timeoutMs);

    // Waits for a running checkpoint to end, closes the thread's connection and starts no
    // other until Resume: the store's own checkpoint (truncating the WAL) needs it alone.
    void Hold();
    void Resume();

    std::uint64_t Requested() const { return m_requested.load(); }
    std::uint64_t Synced() const { return m_synced.load(); }
    // Checkpoints that failed (disk error, or the database busy for too long).
    int Failures() const { return m_failures.load(); }
    // Whether the last checkpoint it served failed (what it was asked for is not on disk yet).
    bool LastFailed() const { return m_synced.load() < m_attempted.load(); }

private:
    void Loop();
    bool Checkpoint(int walFrames);

    std::string m_path;
    std::thread m_thread;
    std::mutex m_mutex;
    std::condition_variable m_wake;
    std::condition_variable m_served;
    bool m_stop = false;
    bool m_held = false;
    bool m_running = false;
    int m_walFrames = 0;
    std::atomic<std::uint64_t> m_requested{0};
    std::atomic<std::uint64_t> m_attempted{0};
    std::atomic<std::uint64_t> m_synced{0};
    std::atomic<int> m_failures{0};
    sqlite3* m_db = nullptr; // the thread's own
};

} // namespace engine
