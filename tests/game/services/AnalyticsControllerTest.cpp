#include "game/services/AnalyticsController.h"

#include <filesystem>

#include "JsonLine.h"
#include "ServicesTest.h"
#include "engine/core/Log.h"
#include "engine/platform/Device.h"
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

    analytics->SetAnalyticsEnabled(true);
    ASSERT_NE(analytics->Uploader(), nullptr);
    analytics->Uploader()->Stop(); // from here only this test steps it
    EXPECT_EQ(analytics->Uploader()->UploadOnce(), AnalyticsUploader::Step::Idle) << "nothing from before";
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
