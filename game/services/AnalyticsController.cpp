/*
 * Game events pass through the Log, progression and attribution methods to three SDK objects,
 * which at first share one JSON-lines sink. Sending is a separate stage: either the platform's
 * queue receives each line as the sink writes it, or a worker reads the sink's file and posts
 * batches with curl. Initialize has to run before StartUpload, because it loads the settings and
 * makes the sink. The player's switch, kept in the preferences, governs the upload and not the
 * logging.
 */
#include "game/services/AnalyticsController.h"

#include <atomic>
#include <exception>

#include "engine/core/Log.h"
#include "engine/platform/Device.h"
#include "engine/platform/EventUpload.h"
#include "engine/platform/TimeSpan.h"
#include "engine/prefs/Prefs.h"
#include "game/services/CurlHttpPoster.h"
#include "game/services/JsonLinesSink.h"
#include "game/services/LocalAnalyticsSdk.h"
#include "game/services/LocalAttributionSdk.h"
#include "game/services/LocalProgressionSdk.h"

namespace game {
namespace {

// Sets the identifiers; runs wherever the dependency check continues, so it touches only the
// SDK and the log, with values read on the main thread beforehand.
void ApplyIdentifiers(IAnalyticsSdk& sdk, const std::string& deviceId, const std::string& language) {
    // The first call that throws skips the ones after it. The exception ends here as a log line,
    // so the dependency continuation still goes on to mark the SDK available.
    try {
        sdk.SetCrashUserId(deviceId);
        sdk.SetCrashCustomKey("Language", language);
        sdk.SetUserId(deviceId);
    } catch (const std::exception& e) {
        engine::Log::Error(std::string("AnalyticsController >>> SetAnalyticsUserId failed: ") + e.what());
    }
}

} // namespace

AnalyticsController::~AnalyticsController() {
    if (m_sink) {
        m_sink->SetDeferredWrites(false); // everything in the file before the last sends
    }
    if (m_uploader) {
        m_uploader->Stop(kQuitDrainSeconds);
    }
}

// The local SDKs hold the same sink, so their events end up in one file, and the id prefix is set
// before any of them can write. No upload starts here; that waits for StartUpload.
void AnalyticsController::Initialize() {
    m_settings = AnalyticsSettings::Load();
    auto sink = std::make_shared<JsonLinesSink>(JsonLinesSink::DefaultPath(), m_settings.queueLimitBytes);
    sink->SetEventIdPrefix(JsonLinesSink::RunIdPrefix(engine::Device::UniqueIdentifier()));
    m_sink = sink;
    m_analytics = std::make_shared<LocalAnalyticsSdk>(sink);
    m_progression = std::make_shared<LocalProgressionSdk>(sink);
    m_attribution = std::make_shared<LocalAttributionSdk>(sink);
    CheckDependencies();
}

bool AnalyticsController::AnalyticsEnabled() {
    return engine::Prefs::GetInt(kEnabledKey, 1) == 1;
}

void AnalyticsController::SetAnalyticsEnabled(bool on) {
    const bool was = AnalyticsEnabled();
    // Saved before the branches, because StartUpload reads the preference again and would refuse
    // while it still said off. Switching on what is already on takes neither branch and leaves a
    // running upload alone.
    engine::Prefs::SetInt(kEnabledKey, on ? 1 : 0);
    if (!on) {
        StopUploadAndClear();
    } else if (!was) {
        // What was logged while off stays on this device: the upload starts from now.
        StopUploadAndClear();
        StartUpload(m_urlOverride);
    }
}

bool AnalyticsController::StartUpload(const std::string& urlOverride) {
    // Remembered before any check can refuse, so that switching analytics on later retries with
    // the same collector. An empty override is remembered too and means the settings' url.
    m_urlOverride = urlOverride;
    const std::string url = urlOverride.empty() ? m_settings.url : urlOverride;
    if (url.empty() || !m_sink || !AnalyticsEnabled()) {
        return false;
    }
    if (!AnalyticsSettings::IsAllowedUrl(url)) {
        engine::Log::Error(
            "AnalyticsController >>> the analytics url must be https (or http to this machine) and hold no "
            "password; "
            "nothing is sent");
        return false;
    }
    // Where the platform has an upload of its own it is the only route: if it fails to start, the
    // curl poster is not tried instead.
    if (engine::EventUpload::Available()) {
        return StartPlatformUpload(url);
    }
    AnalyticsUploader::HttpPoster poster = CurlHttpPoster::Make();
    if (!poster) {
        engine::Log::Warning("AnalyticsController >>> this build cannot upload analytics");
        return false;
    }
    AnalyticsUploader::Config config;
    config.url = url;
    config.installId = engine::Device::UniqueIdentifier();
    config.batchEvents = m_settings.batchEvents;
    // The age limit becomes a fixed moment when the upload starts: with maxAgeDays at 7, a start
    // on the 20th gives the 13th at the same time of day.
    config.oldestTimestamp =
        engine::Device::Now().Add(engine::TimeSpan::FromDays(-m_settings.maxAgeDays)).ToIsoString();
    // While the upload runs, logging an event costs the frame no file write (see JsonLinesSink).
    config.beforeRead = [sink = std::weak_ptr<JsonLinesSink>(m_sink)] {
        // The uploader holds the sink weakly, so this callback does not keep it alive; once the
        // sink is gone there is nothing left to flush.
        if (auto s = sink.lock()) {
            s->Flush();
        }
    };
    // Reached only after every refusal above, since waiting events rely on the uploader's
    // beforeRead call to get them into the file.
    m_sink->SetDeferredWrites(true);
    m_uploader = std::make_unique<AnalyticsUploader>(m_sink->path(), std::move(config), std::move(poster));
    m_uploader->Start();
    return true;
}

bool AnalyticsController::StartPlatformUpload(const std::string& url) {
    engine::EventUploadBackend::Config config;
    // The page's origin is not the collector's: the answer must be readable to count as confirmed.
    config.url = AnalyticsUploader::InsertUrl(url, true);
    config.batchRecords = m_settings.batchEvents;
    config.limitBytes = m_settings.queueLimitBytes;
    // Days to seconds: 7 days give 604800.
    config.maxAgeSeconds = m_settings.maxAgeDays * 86400.0;
    if (!engine::EventUpload::Start(config)) {
        engine::Log::Warning("AnalyticsController >>> the platform's upload did not start");
        return false;
    }
    // Attached only once the platform's upload has started, so a failed start leaves no listener
    // behind. Lines for which RowFromLine gives no row are not queued.
    m_sink->SetLineListener([installId = engine::Device::UniqueIdentifier()](std::string_view line) {
        if (auto row = AnalyticsUploader::RowFromLine(line, installId)) {
            engine::EventUpload::Enqueue(row->json);
        }
    });
    m_platformUpload = true;
    return true;
}

// Handles a running platform upload, a running worker and no upload at all, because an earlier run
// may have left events queued. The preference is not touched here; SetAnalyticsEnabled calls this
// both when switching off and just before switching on.
void AnalyticsController::StopUploadAndClear() {
    if (m_platformUpload) {
        // The listener goes first, otherwise a line logged after the clearing could enter the
        // platform's queue again.
        m_sink->SetLineListener({});
        engine::EventUpload::StopAndClear();
        m_platformUpload = false;
    } else if (engine::EventUpload::Available()) {
        // Not uploading this run: what an earlier run left queued goes too.
        engine::EventUpload::StopAndClear();
    }
    if (m_sink) {
        m_sink->SetDeferredWrites(false); // what waits is in the file, and cleared with the rest
    }
    if (m_uploader) {
        // The worker is stopped before this thread runs UploadOnce itself, and Clear has to
        // precede that pass, which is what carries the clearing out.
        m_uploader->Stop();
        m_uploader->Clear();
        m_uploader->UploadOnce(); // nothing is sent: the queue is only cleared
    } else if (m_sink) {
        // Not uploading now (no collector this run): the queue a later run would send goes too.
        AnalyticsUploader idle(m_sink->path(), {}, {});
        // A temporary uploader with an empty configuration and no poster is enough, as it only has
        // to clear the queue belonging to this file.
        idle.Clear();
        idle.UploadOnce();
    }
    // Makes Uploading() false for the worker; a later StartUpload builds a new uploader with a
    // fresh age limit.
    m_uploader.reset();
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
    // Only a new analytics SDK triggers the check. Replacing just the progression or attribution
    // SDK keeps the earlier answer.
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
    // Each check gets its own flag. If the SDK is replaced while a check is pending, the late
    // answer lands in the old flag and cannot change what DependenciesAvailable reports for the
    // new SDK.
    m_dependenciesAvailable = available;
    sdk->CheckAndFixDependencies([sdk, deviceId, language, available](int status) {
        if (status == IAnalyticsSdk::kDependencyAvailable) {
            engine::Log::Info("AnalyticsController >>> analytics SDK dependencies available");
            // The app is created before the identifiers are set on it, and the flag is stored
            // last, so whoever reads true knows that both steps have been run.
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

// Neither the player's switch nor the dependency flag is consulted: the event goes to whichever
// SDK is set, and is dropped only when there is none.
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

void AnalyticsController::LogAnalyticsEvent(const std::string& name, std::vector<AnalyticsParameter> extra) {
    if (!m_analytics) {
        return;
    }
    std::vector<AnalyticsParameter> params = {
        {IAnalyticsSdk::kParameterItemId, engine::Device::UniqueIdentifier()},
        {IAnalyticsSdk::kParameterLevel, static_cast<std::int64_t>(m_levelSource ? m_levelSource() : 0)}};
    // The extra parameters are moved out of the by-value vector, keeping their order: one extra
    // makes an event of three, with the device id and level first.
    params.insert(params.end(), std::make_move_iterator(extra.begin()), std::make_move_iterator(extra.end()));
    m_analytics->LogEvent(name, params);
}

void AnalyticsController::LogAnalyticsEvent(const std::string& name) {
    LogAnalyticsEvent(name, m_levelSource ? m_levelSource() : 0);
}

void AnalyticsController::InitializeProgression() {
    if (m_progression) {
        m_progression->Initialize();
    }
}

// Before Initialize or UseSdks has supplied a progression SDK, the event is dropped without a log
// line.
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
