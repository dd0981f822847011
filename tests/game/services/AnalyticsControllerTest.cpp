#include "game/services/AnalyticsController.h"

#include <filesystem>

#include "JsonLine.h"
#include "ServicesTest.h"
#include "engine/core/Log.h"
#include "engine/platform/Device.h"
#include "engine/platform/EventUpload.h"
#include "game/services/JsonLinesSink.h"
#include "game/services/LocalAnalyticsSdk.h"

namespace game::test {
namespace {

class AnalyticsControllerTest : public ServicesTest {
protected:
    std::vector<JsonObject> Lines() const {
        std::vector<JsonObject> out;
        for (const auto& line : ReadLines(JsonLinesSink::DefaultPath())) {
            auto object = JsonLine::Parse(line);
            EXPECT_TRUE(object.has_value()) << line;
            if (object) {
                EXPECT_EQ(object->size(), 5u) << line; // id, ts, sdk, name, params
                out.push_back(*object);
            }
        }
        return out;
    }
    static std::string TextOf(const JsonObject& o, const std::string& key) {
        auto it = o.find(key);
        return it != o.end() && it->second.Text() != nullptr ? *it->second.Text() : "<missing>";
    }
    static const JsonObject& Params(const JsonObject& o) { return *o.at("params").Object(); }
};

TEST_F(AnalyticsControllerTest, EventsCarryTheDeviceIdAndLevelOnOneLineEach) {
    auto* analytics = AnalyticsController::Instance();
    int level = 7;
    analytics->SetLevelSource([&] { return level; });
    const std::vector<std::string> names = {"LEVEL7", "tutorial_begin", "odd \"name\"\twith\\escapes\n"};
    for (const auto& name : names) {
        analytics->LogAnalyticsEvent(name);
        ++level;
    }
    analytics->LogAnalyticsEvent("ad_custom_all", 42);
    const auto lines = Lines();
    ASSERT_EQ(lines.size(), 4u);
    for (std::size_t i = 0; i < lines.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(TextOf(lines[i], "ts"), "2026-12-23T10:00:00");
        EXPECT_EQ(TextOf(lines[i], "sdk"), "analytics");
        EXPECT_EQ(TextOf(lines[i], "name"), i < names.size() ? names[i] : "ad_custom_all");
        EXPECT_EQ(TextOf(Params(lines[i]), "item_id"), engine::Device::UniqueIdentifier());
        ASSERT_NE(Params(lines[i]).at("level").Int(), nullptr);
        EXPECT_EQ(*Params(lines[i]).at("level").Int(), i < names.size() ? 7 + static_cast<int>(i) : 42);
    }
}

TEST_F(AnalyticsControllerTest, EventsOfEveryKindCarryIdsOfThisRunInOrder) {
    auto* analytics = AnalyticsController::Instance();
    analytics->SetLevelSource([] { return 3; });
    analytics->LogAnalyticsEvent("ad_request", {{"placement", std::string("hint")}});
    analytics->AddProgressionEvent("Animal3");
    analytics->SendAttributionEvent(IAttributionSdk::EventType::AdView, "RV_hint");
    const auto lines = Lines();
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_EQ(TextOf(Params(lines[0]), "placement"), "hint");
    EXPECT_EQ(*Params(lines[0]).at("level").Int(), 3);
    const std::string first = TextOf(lines[0], "id");
    const std::string run = first.substr(0, first.rfind(':') + 1);
    EXPECT_EQ(run.rfind(engine::Device::UniqueIdentifier() + ":", 0), 0u) << first;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        EXPECT_EQ(TextOf(lines[i], "id"), run + std::to_string(i + 1));
    }
}

TEST_F(AnalyticsControllerTest, TurningAnalyticsOffStopsTheUploadAndForgetsItsQueue) {
    auto* analytics = AnalyticsController::Instance();
    EXPECT_TRUE(AnalyticsController::AnalyticsEnabled()); // a fresh install
    EXPECT_FALSE(analytics->StartUpload()) << "the packaged settings name no collector";
    // A collector that never answers: the events stay queued.
    ASSERT_TRUE(analytics->StartUpload("http://127.0.0.1:9/"));
    analytics->LogAnalyticsEvent("LEVEL1", 1);
    analytics->LogAnalyticsEvent("LEVEL2", 2);
    const std::string cursor = JsonLinesSink::DefaultPath() + std::string(AnalyticsUploader::kCursorSuffix);

    analytics->SetAnalyticsEnabled(false);
    EXPECT_FALSE(AnalyticsController::AnalyticsEnabled());
    EXPECT_EQ(analytics->Uploader(), nullptr);
    const auto lines = ReadLines(cursor);
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_EQ(lines[1], "offset=" + std::to_string(std::filesystem::file_size(JsonLinesSink::DefaultPath())))
        << "the queue is cleared to the end of the file";
    EXPECT_FALSE(analytics->StartUpload("http://127.0.0.1:9/")) << "off stays off at the next start";
    // Played while off: kept in the local file, never sent.
    analytics->LogAnalyticsEvent("LEVEL3", 3);

    analytics->SetAnalyticsEnabled(true);
    ASSERT_NE(analytics->Uploader(), nullptr);
    analytics->Uploader()->Stop(); // from here only this test steps it
    EXPECT_EQ(analytics->Uploader()->UploadOnce(), AnalyticsUploader::Step::Idle)
        << "nothing from before, nor from while it was off";
    analytics->SetAnalyticsEnabled(true); // on again while on: nothing is forgotten
    ASSERT_NE(analytics->Uploader(), nullptr);
    analytics->Uploader()->Stop();
    analytics->LogAnalyticsEvent("LEVEL4", 4);
    EXPECT_EQ(analytics->Uploader()->UploadOnce(), AnalyticsUploader::Step::Failed)
        << "an event from after the switch is sent (to a collector that does not answer)";
}

// A platform that queues the upload itself (as the browser does), recording what it is handed.
struct RecordingUpload : engine::EventUploadBackend {
    struct Log {
        std::vector<Config> starts;
        std::vector<std::string> records;
        int clears = 0;
    };
    explicit RecordingUpload(std::shared_ptr<Log> log) : log(std::move(log)) {}
    bool Start(const Config& config) override {
        log->starts.push_back(config);
        return true;
    }
    void Enqueue(const std::string& record) override { log->records.push_back(record); }
    void StopAndClear() override { ++log->clears; }
    std::shared_ptr<Log> log;
};

TEST_F(AnalyticsControllerTest, APlatformUploadGetsEachEventAsATableRowWhileSwitchedOn) {
    auto log = std::make_shared<RecordingUpload::Log>();
    engine::EventUpload::SetBackend(std::make_unique<RecordingUpload>(log));
    struct Unplug {
        ~Unplug() { engine::EventUpload::SetBackend(nullptr); }
    } unplug;
    auto* analytics = AnalyticsController::Instance();
    analytics->LogAnalyticsEvent("LEVEL1", 1); // before the upload starts: the file only
    ASSERT_TRUE(analytics->StartUpload("http://127.0.0.1:8123/"));
    EXPECT_TRUE(analytics->Uploading());
    EXPECT_EQ(analytics->Uploader(), nullptr) << "no worker of our own beside the platform's";
    ASSERT_EQ(log->starts.size(), 1u);
    EXPECT_EQ(log->starts[0].url, AnalyticsUploader::InsertUrl("http://127.0.0.1:8123/", true));
    EXPECT_NE(log->starts[0].url.find("add_http_cors_header=1"), std::string::npos);

    analytics->LogAnalyticsEvent("LEVEL2", 2);
    analytics->SendAttributionEvent(IAttributionSdk::EventType::AdView, "RV_hint");
    const auto lines = ReadLines(JsonLinesSink::DefaultPath());
    ASSERT_EQ(lines.size(), 3u);
    ASSERT_EQ(log->records.size(), 2u);
    for (std::size_t i = 0; i < 2; ++i) {
        // The same row the desktop upload makes of the file's line, so the table keeps one of each.
        const auto row = AnalyticsUploader::RowFromLine(lines[i + 1], engine::Device::UniqueIdentifier());
        ASSERT_TRUE(row.has_value());
        EXPECT_EQ(log->records[i], row->json);
    }

    analytics->SetAnalyticsEnabled(false);
    EXPECT_EQ(log->clears, 1);
    EXPECT_FALSE(analytics->Uploading());
    analytics->LogAnalyticsEvent("LEVEL3", 3);
    EXPECT_EQ(log->records.size(), 2u) << "nothing is queued while off";
    analytics->SetAnalyticsEnabled(true);
    EXPECT_EQ(log->starts.size(), 2u);
    analytics->LogAnalyticsEvent("LEVEL4", 4);
    ASSERT_EQ(log->records.size(), 3u);
    EXPECT_NE(log->records[2].find("\"LEVEL4\""), std::string::npos) << log->records[2];
}

TEST_F(AnalyticsControllerTest, ProgressionAndAttributionGoToTheSameFile) {
    auto* analytics = AnalyticsController::Instance();
    analytics->InitializeProgression();
    analytics->AddProgressionEvent("Animal212");
    analytics->SendAttributionEvent(IAttributionSdk::EventType::AdView, "RV_hint");
    const auto lines = Lines();
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(TextOf(lines[0], "sdk"), "progression");
    EXPECT_EQ(TextOf(lines[0], "name"), "Animal212");
    EXPECT_EQ(TextOf(Params(lines[0]), "status"), "complete");
    EXPECT_EQ(TextOf(lines[1], "sdk"), "attribution");
    EXPECT_EQ(TextOf(lines[1], "name"), "RV_hint");
    EXPECT_EQ(TextOf(Params(lines[1]), "type"), "ad_view");
}

TEST_F(AnalyticsControllerTest, AvailableDependenciesIdentifyTheDevice) {
    engine::Device::SetLanguage(engine::SystemLanguage::Korean);
    auto sdk =
        std::make_shared<LocalAnalyticsSdk>(std::make_shared<JsonLinesSink>(JsonLinesSink::DefaultPath()));
    engine::LogCapture log;
    AnalyticsController::Instance()->UseSdks(sdk, nullptr, nullptr);
    EXPECT_TRUE(AnalyticsController::Instance()->DependenciesAvailable());
    EXPECT_TRUE(sdk->HasDefaultApp());
    EXPECT_EQ(sdk->UserId(), engine::Device::UniqueIdentifier());
    EXPECT_EQ(sdk->CrashUserId(), engine::Device::UniqueIdentifier());
    EXPECT_EQ(sdk->CrashCustomKey("Language"), "Korean");
    EXPECT_EQ(engine::Device::UniqueIdentifier().size(), 32u);
    EXPECT_TRUE(log.Contains("dependencies available"));
}

TEST_F(AnalyticsControllerTest, UnavailableDependenciesSetNoIdsAndEventsStillReachTheSdk) {
    const std::string badPath = (std::filesystem::path(m_dataDir) / "missing" / "analytics.jsonl").string();
    auto sink = std::make_shared<JsonLinesSink>(badPath);
    auto sdk = std::make_shared<LocalAnalyticsSdk>(sink);
    engine::LogCapture log;
    int errors = 0;
    const int token = engine::Log::AddListener([&errors](engine::LogLevel level, const std::string&) {
        errors += level == engine::LogLevel::Error;
    });
    auto* analytics = AnalyticsController::Instance();
    analytics->UseSdks(sdk, nullptr, nullptr);
    engine::Log::RemoveListener(token);
    EXPECT_FALSE(analytics->DependenciesAvailable());
    EXPECT_TRUE(log.Contains("dependencies not available: status 3"));
    // Said as what it is, with the file, and not as an error of the game.
    EXPECT_TRUE(log.Contains("cannot write " + badPath));
    EXPECT_TRUE(log.Contains("analytics is off for this run"));
    EXPECT_EQ(errors, 0);
    EXPECT_EQ(sdk->UserId(), "");
    EXPECT_FALSE(sdk->HasDefaultApp());
    analytics->LogAnalyticsEvent("a", 1);
    analytics->LogAnalyticsEvent("b", 2);
    // The sink tried both, said so once, and the game went on.
    EXPECT_EQ(sink->FailedWrites(), 2);
    EXPECT_EQ(log.Count("cannot write events"), 1);
}

TEST_F(AnalyticsControllerTest, LinesAreWrittenAsEachEventHappens) {
    auto* analytics = AnalyticsController::Instance();
    for (int i = 1; i <= 3; ++i) {
        analytics->LogAnalyticsEvent("LEVEL" + std::to_string(i), i);
        // Visible to another reader at once, nothing held back.
        EXPECT_EQ(Lines().size(), static_cast<std::size_t>(i));
    }
}

} // namespace
} // namespace game::test
