#include "game/services/AnalyticsController.h"

#include <atomic>
#include <exception>

#include "engine/core/Log.h"
#include "engine/platform/Device.h"
#include "game/services/JsonLinesSink.h"
#include "game/services/LocalAnalyticsSdk.h"
#include "game/services/LocalAttributionSdk.h"
#include "game/services/LocalProgressionSdk.h"

namespace game {
namespace {

// Sets the identifiers; runs wherever the dependency check continues, so it touches only the
// SDK and the log, with values read on the main thread beforehand.
void ApplyIdentifiers(IAnalyticsSdk& sdk, const std::string& deviceId, const std::string& language) {
    try {
        sdk.SetCrashUserId(deviceId);
        sdk.SetCrashCustomKey("Language", language);
        sdk.SetUserId(deviceId);
    } catch (const std::exception& e) {
        engine::Log::Error(std::string("AnalyticsController >>> SetAnalyticsUserId failed: ") + e.what());
    }
}

} // namespace

void AnalyticsController::Initialize() {
    auto sink = std::make_shared<JsonLinesSink>(JsonLinesSink::DefaultPath());
    m_analytics = std::make_shared<LocalAnalyticsSdk>(sink);
    m_progression = std::make_shared<LocalProgressionSdk>(sink);
    m_attribution = std::make_shared<LocalAttributionSdk>(sink);
    CheckDependencies();
}

void AnalyticsController::UseSdks(std::shared_ptr<IAnalyticsSdk> analytics,
                                  std::shared_ptr<IProgressionSdk> progression,
                                  std::shared_ptr<IAttributionSdk> attribution) {
    if (progression) {
        m_progression = std::move(progression);
    }
    if (attribution) {
        m_attribution = std::move(attribution);
    }
    if (analytics) {
        m_analytics = std::move(analytics);
        CheckDependencies();
    }
}

void AnalyticsController::CheckDependencies() {
    engine::Log::Info("AnalyticsController >>> checking the analytics SDK's dependencies");
    std::shared_ptr<IAnalyticsSdk> sdk = m_analytics;
    const std::string deviceId = engine::Device::UniqueIdentifier();
    const std::string language = engine::LanguageName(engine::Device::Language());
    // The continuation may outlive this call and run on another thread: it owns what it uses.
    auto available = std::make_shared<std::atomic<bool>>(false);
    m_dependenciesAvailable = available;
    sdk->CheckAndFixDependencies([sdk, deviceId, language, available](int status) {
        if (status == IAnalyticsSdk::kDependencyAvailable) {
            engine::Log::Info("AnalyticsController >>> analytics SDK dependencies available");
            sdk->CreateDefaultApp();
            ApplyIdentifiers(*sdk, deviceId, language);
            available->store(true);
        } else {
            // Not an error of the game: it plays on, only without analytics.
            engine::Log::Warning("AnalyticsController >>> analytics is off for this run (dependencies not "
                                 "available: status " +
                                 std::to_string(status) + ")");
        }
    });
}

void AnalyticsController::SetAnalyticsUserId() {
    if (m_analytics) {
        ApplyIdentifiers(*m_analytics, engine::Device::UniqueIdentifier(),
                         engine::LanguageName(engine::Device::Language()));
    }
}

void AnalyticsController::LogAnalyticsEvent(const std::string& name, int level) {
    if (!m_analytics) {
        return;
    }
    m_analytics->LogEvent(name, {{IAnalyticsSdk::kParameterItemId, engine::Device::UniqueIdentifier()},
                                 {IAnalyticsSdk::kParameterLevel, static_cast<std::int64_t>(level)}});
}

void AnalyticsController::LogEvent(const std::string& name, const std::string& itemId, int level) {
    if (!m_analytics) {
        return;
    }
    m_analytics->LogEvent(name, {{IAnalyticsSdk::kParameterItemId, itemId},
                                 {IAnalyticsSdk::kParameterLevel, static_cast<std::int64_t>(level)}});
}

void AnalyticsController::LogAnalyticsEvent(const std::string& name) {
    LogAnalyticsEvent(name, m_levelSource ? m_levelSource() : 0);
}

void AnalyticsController::InitializeProgression() {
    if (m_progression) {
        m_progression->Initialize();
    }
}

void AnalyticsController::AddProgressionEvent(const std::string& progression) {
    if (m_progression) {
        m_progression->AddProgressionEvent(IProgressionSdk::Status::Complete, progression);
    }
}

void AnalyticsController::SendAttributionEvent(IAttributionSdk::EventType type, const std::string& name) {
    if (m_attribution) {
        m_attribution->SendEvent(type, name);
    }
}

} // namespace game
