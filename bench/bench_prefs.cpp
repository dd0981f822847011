// Cost of one durable preference write (one SQLite transaction in WAL mode).
#include <benchmark/benchmark.h>

#include <filesystem>
#include <string>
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
