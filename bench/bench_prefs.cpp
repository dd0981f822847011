// Cost of one durable preference write (one SQLite transaction in WAL mode).
#include <benchmark/benchmark.h>

#include <filesystem>
#include <string>
#include <unistd.h>

#include "engine/prefs/SqlitePrefsStore.h"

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

} // namespace
