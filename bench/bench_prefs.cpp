// Cost of one durable preference write (one SQLite transaction in WAL mode).
#include <benchmark/benchmark.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <thread>
#include <unistd.h>

#include "engine/prefs/SqlitePrefsStore.h"

#include <sqlite3.h>

namespace {

void BM_PrefsSetInt(benchmark::State& state) {
    namespace fs = std::filesystem;
    fs::path dir = fs::temp_directory_path() / ("petpen-bench-prefs-" + std::to_string(::getpid()));
    fs::create_directories(dir);
    {
        engine::SqlitePrefsStore store((dir / engine::SqlitePrefsStore::kFileName).string());
        std::int32_t value = 0;
        for (auto _ : state) {
            store.SetInt("PurchaseAnimalCount", ++value);
        }
    }
    fs::remove_all(dir);
}
BENCHMARK(BM_PrefsSetInt);

// What a Set costs the frame while another process holds the database's write lock: the write
// waits the short busy timeout, fails and stays pending.
void BM_PrefsSetIntWhileLocked(benchmark::State& state) {
    namespace fs = std::filesystem;
    fs::path dir = fs::temp_directory_path() / ("petpen-bench-prefs-locked-" + std::to_string(::getpid()));
    fs::create_directories(dir);
    const std::string file = (dir / engine::SqlitePrefsStore::kFileName).string();
    {
        engine::SqlitePrefsStore store(file);
        store.SetInt("PurchaseAnimalCount", 0);
        sqlite3* other = nullptr;
        sqlite3_open(file.c_str(), &other);
        sqlite3_exec(other, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr);
        std::int32_t value = 0;
        for (auto _ : state) {
            store.SetInt("PurchaseAnimalCount", ++value);
        }
        state.counters["pending"] = store.HasUnsavedChanges() ? 1 : 0;
        sqlite3_exec(other, "COMMIT", nullptr, nullptr, nullptr);
        sqlite3_close(other);
    }
    fs::remove_all(dir);
}
BENCHMARK(BM_PrefsSetIntWhileLocked)->Unit(benchmark::kMillisecond)->Iterations(50);

} // namespace

namespace {

// What a stage clear costs the main thread: the level's write and the request for its sync, and
// the first write after that sync (where synchronous=NORMAL would fsync the WAL's new header).
// The sync itself runs on the checkpointer's thread; the loop waits for it untimed, as the next
// stage clear comes seconds later. Arg 1: the same sync waited for on the main thread instead.
void BM_PrefsStageClearSync(benchmark::State& state) {
    namespace fs = std::filesystem;
    const bool waitHere = state.range(0) != 0;
    fs::path dir = fs::temp_directory_path() / ("petpen-bench-prefs-sync-" + std::to_string(::getpid()));
    fs::create_directories(dir);
    {
        engine::SqlitePrefsStore store((dir / engine::SqlitePrefsStore::kFileName).string());
        store.SetString("LastPlayTime", "0");
        std::int32_t level = 0;
        for (auto _ : state) {
            store.SetInt("level", ++level);
            if (waitHere) {
                store.Sync(engine::PrefsStore::SyncMode::Wait);
            } else {
                store.Sync(engine::PrefsStore::SyncMode::Later);
                state.PauseTiming();
                while (store.SyncsDone() < store.SyncsRequested()) {
                    std::this_thread::sleep_for(std::chrono::microseconds(100));
                }
                state.ResumeTiming();
            }
            store.SetString("LastPlayTime", std::to_string(level));
        }
        state.counters["syncs"] = static_cast<double>(store.SyncsDone());
    }
    fs::remove_all(dir);
}
BENCHMARK(BM_PrefsStageClearSync)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond)->Iterations(200);

} // namespace
