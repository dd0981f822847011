#pragma once
// AnalyticsController — starts the analytics SDK, identifies the device to it and is the one
// door through which the game's analytics, progression and attribution events leave. Without
// SDKs of its own it uses the local ones, which write <data dir>/analytics.jsonl.
#include <atomic>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "game/core/ComponentSingleton.h"
#include "game/profile/AnalyticsEventSink.h"
#include "game/services/AnalyticsSettings.h"
#include "game/services/AnalyticsUploader.h"
#include "game/services/IAnalyticsSdk.h"
#include "game/services/IAttributionSdk.h"
#include "game/services/IProgressionSdk.h"
#include "game/services/JsonLinesSink.h"

namespace game {

class AnalyticsController : public ComponentSingleton<AnalyticsController>, public AnalyticsEventSink {
public:
    // A quit gives the upload this long to send what is queued.
    static constexpr double kQuitDrainSeconds = 2.0;

    ~AnalyticsController() override;
    void Initialize() override;

    // Replaces the SDKs (any may be nullptr to keep the current one) and checks the analytics
    // SDK's dependencies again.
    void UseSdks(std::shared_ptr<IAnalyticsSdk> analytics, std::shared_ptr<IProgressionSdk> progression,
                 std::shared_ptr<IAttributionSdk> attribution);

    // Identifies the device: crash-report user id, its "Language" key, analytics user id.
    void SetAnalyticsUserId();

    // An analytics event with the two standard parameters: the device id and the level.
    void LogAnalyticsEvent(const std::string& name, int level);
    // The same with the level of the level source (0 while there is none).
    void LogAnalyticsEvent(const std::string& name);
    // The same with parameters of its own after the two standard ones.
    void LogAnalyticsEvent(const std::string& name, std::vector<AnalyticsParameter> extra);
    // The profile's events (level, kind and reset events) arrive here.
    void LogEvent(const std::string& name, const std::string& itemId, int level) override;
    // The player's profile tells the current level here.
    void SetLevelSource(std::function<int()> source) { m_levelSource = std::move(source); }

    // Second analytics SDK: start it, then progression events with the status complete.
    void InitializeProgression();
    void AddProgressionEvent(const std::string& progression);

    // Install attribution.
    void SendAttributionEvent(IAttributionSdk::EventType type, const std::string& name);

    // Sends the events file to the collector: urlOverride (--analytics-url) or the settings' url;
    // with neither, nothing is sent. Returns whether an upload runs.
    bool StartUpload(const std::string& urlOverride = {});
    // Stops the upload and forgets the queued events (the player turned analytics off).
    void StopUploadAndClear();
    // The player's analytics switch: integer under kEnabledKey, 1 on (or missing), 0 off. Off stops
    // the upload and clears its queue; on starts it again with the collector of the last StartUpload,
    // from the events logged after that moment (nothing logged while off is ever sent).
    static constexpr const char* kEnabledKey = "analytics";
    static bool AnalyticsEnabled();
    void SetAnalyticsEnabled(bool on);
    // The worker's upload (desktop); nullptr where the platform uploads (the browser) or none runs.
    AnalyticsUploader* Uploader() { return m_uploader.get(); }
    bool Uploading() const { return m_uploader != nullptr || m_platformUpload; }

    // Whether the last dependency check said the SDK can be used.
    bool DependenciesAvailable() const { return m_dependenciesAvailable && m_dependenciesAvailable->load(); }

private:
    void CheckDependencies();
    // The events go to the platform's queue as they are logged (the browser's IndexedDB).
    bool StartPlatformUpload(const std::string& url);

    AnalyticsSettings m_settings;
    std::shared_ptr<JsonLinesSink> m_sink;
    std::unique_ptr<AnalyticsUploader> m_uploader;
    std::string m_urlOverride;
    bool m_platformUpload = false;
    std::shared_ptr<IAnalyticsSdk> m_analytics;
    std::shared_ptr<IProgressionSdk> m_progression;
    std::shared_ptr<IAttributionSdk> m_attribution;
    std::function<int()> m_levelSource;
    std::shared_ptr<std::atomic<bool>> m_dependenciesAvailable;
};

} // namespace game
