#include "game/services/AnalyticsUploader.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "JsonLine.h"
#include "ServicesTest.h"
#include "engine/core/AppendFile.h"
#include "game/services/JsonLinesSink.h"

namespace game::test {
namespace {

// A collector that answers with the next status of its script (200 once the script is used up)
// and keeps the event ids of every body it was sent.
struct FakeCollector {
    std::vector<long> script;
    std::vector<std::vector<std::string>> bodies; // event ids per request
    std::vector<std::string> urls;

    AnalyticsUploader::HttpPoster Poster() {
        return [this](const std::string& url, const std::string& body, const std::atomic<bool>&,
                      std::string& error) {
            urls.push_back(url);
            std::vector<std::string> ids;
            std::size_t start = 0;
            while (start < body.size()) {
                const std::size_t end = body.find('\n', start);
                auto row = JsonLine::Parse(body.substr(start, end - start));
                EXPECT_TRUE(row.has_value()) << body.substr(start, end - start);
                if (row) {
                    ids.push_back(*row->at("event_id").Text());
                }
                start = end + 1;
            }
            bodies.push_back(ids);
            const long status = bodies.size() <= script.size() ? script[bodies.size() - 1] : 200;
            if (status == 0) {
                error = "connection refused";
            }
            return status;
        };
    }
    std::vector<std::string> Confirmed() const {
        std::vector<std::string> out;
        for (std::size_t i = 0; i < bodies.size(); ++i) {
            if ((i < script.size() ? script[i] : 200) == 200) {
                out.insert(out.end(), bodies[i].begin(), bodies[i].end());
            }
        }
        return out;
    }
};

class AnalyticsUploaderTest : public ServicesTest {
protected:
    std::string Path() const { return (std::filesystem::path(m_dataDir) / "analytics.jsonl").string(); }

    AnalyticsUploader::Config Config(int batch = 500) const {
        AnalyticsUploader::Config config;
        config.url = "http://127.0.0.1:1/";
        config.installId = "install-1";
        config.batchEvents = batch;
        return config;
    }

    // Logs n events through a sink with ids; returns their ids in order.
    std::vector<std::string> Log(JsonLinesSink& sink, int n) {
        std::vector<std::string> ids;
        for (int i = 0; i < n; ++i) {
            sink.Append("analytics", "LEVEL" + std::to_string(i), {{"level", std::int64_t{i}}});
            ids.push_back("install-1:run:" + std::to_string(++m_logged));
        }
        return ids;
    }
    static int Drain(AnalyticsUploader& uploader) {
        int steps = 0;
        while (uploader.UploadOnce() == AnalyticsUploader::Step::Sent && steps < 1000) {
            ++steps;
        }
        return steps;
    }

    int m_logged = 0;
};

TEST_F(AnalyticsUploaderTest, RowsCarryTheTypedColumnsAndParamsAsText) {
    const std::string line =
        JsonLinesSink::FormatLine("install-1:run:7", "2027-01-04T12:30:05.1234567", "analytics", "ad \"x\"",
                                  {{"level", std::int64_t{7}}, {"item_id", "dev"}});
    auto row = AnalyticsUploader::RowFromLine(line, "install-1");
    ASSERT_TRUE(row.has_value());
    auto object = JsonLine::Parse(row->json);
    ASSERT_TRUE(object.has_value()) << row->json;
    EXPECT_EQ(*object->at("event_id").Text(), "install-1:run:7");
    EXPECT_EQ(*object->at("install_id").Text(), "install-1");
    EXPECT_EQ(*object->at("ts").Text(), "2027-01-04 12:30:05");
    EXPECT_EQ(*object->at("sdk").Text(), "analytics");
    EXPECT_EQ(*object->at("name").Text(), "ad \"x\"");
    EXPECT_EQ(*object->at("params").Text(), "{\"level\":7,\"item_id\":\"dev\"}");
}

TEST_F(AnalyticsUploaderTest, LinesItCannotReadGiveNoRow) {
    const std::string good =
        JsonLinesSink::FormatLine("i:r:1", "2027-01-04T12:30:05", "analytics", "LEVEL1", {});
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"cut short by a kill", good.substr(0, good.size() - 5)},
        {"written before events had ids",
         JsonLinesSink::FormatLine("2027-01-04T12:30:05", "analytics", "L", {})},
        {"empty id", JsonLinesSink::FormatLine("", "2027-01-04T12:30:05", "analytics", "L", {})},
        {"no time", JsonLinesSink::FormatLine("i:r:1", "yesterday", "analytics", "L", {})},
        {"not an object", "garbage"},
        {"empty", ""},
    };
    for (const auto& [what, line] : cases) {
        EXPECT_FALSE(AnalyticsUploader::RowFromLine(line, "i").has_value()) << what << ": " << line;
    }
    EXPECT_TRUE(AnalyticsUploader::RowFromLine(good, "i").has_value());
}

TEST_F(AnalyticsUploaderTest, ABatchLeavesTheQueueOnlyOnceTheServerConfirmedIt) {
    JsonLinesSink sink(Path());
    sink.SetEventIdPrefix("install-1:run");
    const auto ids = Log(sink, 5);
    FakeCollector collector;
    collector.script = {0, 500, 200};
    AnalyticsUploader uploader(Path(), Config(), collector.Poster());

    EXPECT_EQ(uploader.UploadOnce(), AnalyticsUploader::Step::Failed); // no answer
    EXPECT_EQ(uploader.UploadOnce(), AnalyticsUploader::Step::Failed); // server error
    EXPECT_EQ(uploader.ConsecutiveFailures(), 2);
    EXPECT_EQ(uploader.UploadOnce(), AnalyticsUploader::Step::Sent);
    EXPECT_EQ(uploader.UploadOnce(), AnalyticsUploader::Step::Idle);
    ASSERT_EQ(collector.bodies.size(), 3u);
    for (const auto& body : collector.bodies) {
        EXPECT_EQ(body, ids); // each try sends the same events again
    }
    EXPECT_EQ(uploader.Uploaded(), 5);
    EXPECT_EQ(uploader.ConsecutiveFailures(), 0);
    EXPECT_EQ(collector.urls[0],
              "http://127.0.0.1:1/?query=INSERT%20INTO%20petpen.events%20FORMAT%20JSONEachRow");

    // A new uploader (the next run) goes on after what was confirmed.
    const auto more = Log(sink, 2);
    AnalyticsUploader next(Path(), Config(), collector.Poster());
    Drain(next);
    EXPECT_EQ(collector.bodies.back(), more);
}

TEST_F(AnalyticsUploaderTest, BatchesFollowTheFileAcrossRotationsInOrderAndOnce) {
    // A small file limit: the events fill several files while the server is away.
    JsonLinesSink sink(Path(), 600);
    sink.SetEventIdPrefix("install-1:run");
    FakeCollector collector;
    AnalyticsUploader uploader(Path(), Config(3), collector.Poster());
    std::vector<std::string> logged;
    for (int round = 0; round < 6; ++round) {
        auto ids = Log(sink, 2);
        logged.insert(logged.end(), ids.begin(), ids.end());
        Drain(uploader);
    }
    ASSERT_TRUE(std::filesystem::exists(Path() + ".1")) << "the file never rotated";
    EXPECT_EQ(collector.Confirmed(), logged);
    EXPECT_EQ(uploader.Dropped(), 0);
    for (const auto& body : collector.bodies) {
        EXPECT_LE(body.size(), 3u);
    }
}

TEST_F(AnalyticsUploaderTest, DeferredWritesKeepEveryEventInOrderAndReachTheUploadBeforeItReads) {
    // A small file limit: deferred lines still rotate the file at its limit, once per write.
    auto sink = std::make_shared<JsonLinesSink>(Path(), 2000);
    sink->SetEventIdPrefix("install-1:run");
    sink->SetDeferredWrites(true);
    FakeCollector collector;
    AnalyticsUploader::Config config = Config(4);
    config.beforeRead = [sink] { sink->Flush(); };
    AnalyticsUploader uploader(Path(), config, collector.Poster());
    std::vector<std::string> logged;
    for (int round = 0; round < 8; ++round) {
        auto ids = Log(*sink, 3);
        logged.insert(logged.end(), ids.begin(), ids.end());
        // Logged a moment ago and not yet written by the sink's thread: the pass sees them.
        EXPECT_EQ(uploader.UploadOnce(), AnalyticsUploader::Step::Sent) << round;
        Drain(uploader);
    }
    EXPECT_EQ(collector.Confirmed(), logged);

    // Without anyone reading, the sink's own thread writes what waits.
    const auto later = Log(*sink, 2);
    const auto inFile = [&] {
        std::vector<std::string> ids;
        for (const auto& line : ReadLines(Path())) {
            ids.push_back(*JsonLine::Parse(line)->at("id").Text());
        }
        return ids;
    };
    for (int i = 0; i < 200 && (inFile().empty() || inFile().back() != later.back()); ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(25));
    }
    ASSERT_FALSE(inFile().empty());
    EXPECT_EQ(inFile().back(), later.back()) << "the writer thread put the last events out";

    // Turning deferral off writes what waits at once, after what came before.
    const auto last = Log(*sink, 2);
    sink->SetDeferredWrites(false);
    const auto ids = inFile();
    ASSERT_GE(ids.size(), 2u);
    EXPECT_EQ(std::vector<std::string>(ids.end() - 2, ids.end()), last);
    EXPECT_EQ(sink->FailedWrites(), 0);
}

TEST_F(AnalyticsUploaderTest, EventsRotatedAwayUnsentAreCountedAsDropped) {
    JsonLinesSink sink(Path(), 600);
    sink.SetEventIdPrefix("install-1:run");
    FakeCollector collector;
    AnalyticsUploader uploader(Path(), Config(), collector.Poster());
    Log(sink, 1);
    Drain(uploader);
    // Offline long enough for the file to turn over twice: the oldest unsent events are gone.
    Log(sink, 40);
    ASSERT_LT(std::filesystem::file_size(Path()) + std::filesystem::file_size(Path() + ".1"),
              2 * 600u + 200u);
    Drain(uploader);
    const auto sent = collector.Confirmed();
    ASSERT_GT(sent.size(), 1u);
    // Whatever was not sent is counted, and what was sent is the newest, in order.
    EXPECT_EQ(static_cast<std::int64_t>(sent.size()) - 1 + uploader.Dropped(), 40);
    EXPECT_GT(uploader.Dropped(), 0);
    EXPECT_EQ(sent.back(), "install-1:run:41");
}

TEST_F(AnalyticsUploaderTest, QueuedEventsOlderThanTheAgeLimitAreDroppedAndCounted) {
    engine::AppendFile file(Path());
    const std::vector<std::pair<std::string, std::string>> events = {
        {"i:r:1", "2026-11-01T09:00:00"}, {"i:r:2", "2026-12-01T09:00:00"}, {"i:r:3", "2026-12-20T09:00:00"}};
    for (const auto& [id, ts] : events) {
        ASSERT_TRUE(file.Append(JsonLinesSink::FormatLine(id, ts, "analytics", "LEVEL1", {})));
    }
    FakeCollector collector;
    auto config = Config();
    config.oldestTimestamp = "2026-11-23T10:00:00";
    AnalyticsUploader uploader(Path(), config, collector.Poster());
    Drain(uploader);
    EXPECT_EQ(collector.Confirmed(), (std::vector<std::string>{"i:r:2", "i:r:3"}));
    EXPECT_EQ(uploader.Dropped(), 1);
}

TEST_F(AnalyticsUploaderTest, ALineStillBeingWrittenWaitsForItsEnd) {
    const std::string line =
        JsonLinesSink::FormatLine("i:r:1", "2026-12-20T09:00:00", "analytics", "LEVEL1", {});
    {
        std::ofstream out(Path());
        out << line.substr(0, 20);
    }
    FakeCollector collector;
    AnalyticsUploader uploader(Path(), Config(), collector.Poster());
    EXPECT_EQ(uploader.UploadOnce(), AnalyticsUploader::Step::Idle);
    {
        std::ofstream out(Path(), std::ios::app);
        out << line.substr(20) << '\n';
    }
    Drain(uploader);
    EXPECT_EQ(collector.Confirmed(), std::vector<std::string>{"i:r:1"});
}

TEST_F(AnalyticsUploaderTest, ClearForgetsTheQueueButNotLaterEvents) {
    JsonLinesSink sink(Path());
    sink.SetEventIdPrefix("install-1:run");
    Log(sink, 4);
    FakeCollector collector;
    AnalyticsUploader uploader(Path(), Config(), collector.Poster());
    uploader.Clear();
    Drain(uploader);
    EXPECT_TRUE(collector.bodies.empty());
    const auto later = Log(sink, 2);
    Drain(uploader);
    EXPECT_EQ(collector.Confirmed(), later);
}

TEST_F(AnalyticsUploaderTest, TheWorkerSendsWithoutTheCallerAndAQuitDrainsTheQueue) {
    JsonLinesSink sink(Path());
    sink.SetEventIdPrefix("install-1:run");
    FakeCollector collector;
    auto config = Config(2);
    config.pollSeconds = 60; // only the drain at Stop can send these
    AnalyticsUploader uploader(Path(), config, collector.Poster());
    uploader.Start();
    const auto ids = Log(sink, 5);
    uploader.Stop(5.0);
    EXPECT_EQ(collector.Confirmed(), ids);
}

TEST_F(AnalyticsUploaderTest, RetriesBackOffDoublingUpToTheCapWithJitter) {
    struct Case {
        int failures;
        double jitter;
        double seconds;
    };
    const std::vector<Case> cases = {
        {1, 1.0, 1.0}, {2, 1.0, 2.0},   {5, 1.0, 16.0}, {20, 1.0, 300.0}, {1000, 1.0, 300.0},
        {3, 0.5, 2.0}, {3, 1.49, 5.96}, {3, 9.0, 6.0},  {0, 1.0, 1.0},
    };
    for (const auto& c : cases) {
        EXPECT_NEAR(AnalyticsUploader::RetryDelay(c.failures, 1.0, 300.0, c.jitter), c.seconds, 1e-9)
            << c.failures << " failures, jitter " << c.jitter;
    }
}

} // namespace
} // namespace game::test
