// What one analytics event costs the frame: the JSON-lines file sink alone (a write per event), and
// the same set up as the game does while the upload runs (the sink's writer thread writes, the
// upload's worker reads the file and posts batches at the same time). The poster is a stand-in
// that takes a millisecond per request, or libcurl to PETPEN_BENCH_ANALYTICS_URL when it is set
// (a ClickHouse HTTP interface with the petpen schema). Run the two with
// --benchmark_enable_random_interleaving --benchmark_repetitions=N for alternating rounds.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <thread>
#include <unistd.h>

#include "game/services/AnalyticsUploader.h"
#include "game/services/CurlHttpPoster.h"
#include "game/services/JsonLinesSink.h"

namespace {

namespace fs = std::filesystem;

fs::path BenchDir(const char* name) {
    fs::path dir = fs::temp_directory_path() / (std::string(name) + std::to_string(::getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir);
    return dir;
}

void LogEvents(benchmark::State& state, game::JsonLinesSink& sink) {
    const std::vector<game::AnalyticsParameter> params = {{"item_id", "443fb1e67f5822f27a54e5dc11a5d9e5"},
                                                          {"level", std::int64_t{12}}};
    for (auto _ : state) {
        benchmark::DoNotOptimize(sink.Append("analytics", "LEVEL12", params));
    }
}

void BM_AnalyticsEventFileOnly(benchmark::State& state) {
    const fs::path dir = BenchDir("petpen-bench-analytics-file-");
    {
        game::JsonLinesSink sink((dir / "analytics.jsonl").string());
        sink.SetEventIdPrefix(game::JsonLinesSink::RunIdPrefix("443fb1e67f5822f27a54e5dc11a5d9e5"));
        LogEvents(state, sink);
    }
    fs::remove_all(dir);
}
BENCHMARK(BM_AnalyticsEventFileOnly);

void BM_AnalyticsEventWithUpload(benchmark::State& state) {
    const fs::path dir = BenchDir("petpen-bench-analytics-upload-");
    {
        const std::string path = (dir / "analytics.jsonl").string();
        auto sink = std::make_shared<game::JsonLinesSink>(path);
        sink->SetEventIdPrefix(game::JsonLinesSink::RunIdPrefix("443fb1e67f5822f27a54e5dc11a5d9e5"));
        sink->SetDeferredWrites(true);
        game::AnalyticsUploader::Config config;
        config.beforeRead = [sink] { sink->Flush(); };
        config.installId = "443fb1e67f5822f27a54e5dc11a5d9e5";
        config.pollSeconds = 0.01;
        game::AnalyticsUploader::HttpPoster poster;
        if (const char* url = std::getenv("PETPEN_BENCH_ANALYTICS_URL")) {
            config.url = url;
            poster = game::CurlHttpPoster::Make();
        } else {
            config.url = "http://127.0.0.1:1/";
            poster = [](const std::string&, const std::string&, const std::atomic<bool>&, std::string&) {
                std::this_thread::sleep_for(std::chrono::milliseconds(1));
                return 200L;
            };
        }
        game::AnalyticsUploader uploader(path, config, poster);
        uploader.Start();
        LogEvents(state, *sink);
        sink->SetDeferredWrites(false);
        uploader.Stop();
        state.counters["uploaded"] = static_cast<double>(uploader.Uploaded());
    }
    fs::remove_all(dir);
}
BENCHMARK(BM_AnalyticsEventWithUpload);

} // namespace
