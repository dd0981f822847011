/*
 * Imitates an ad network with timed routines. A request marks its ad unit as loading, and after
 * the wait LoadRoutine either records it as loaded or raises the failure event. Showing a
 * full-screen ad uses up the loaded entry and starts a play routine, which holds the world's clock
 * until the ad ends. The sets of registered, loaded and loading units are kept per ad kind, so the
 * same unit name under two kinds does not clash. A load succeeds only if initialization has
 * finished and the unit was registered for its kind by the time the wait ends.
 */
#include "game/services/LocalAdSdk.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/platform/PauseHolds.h"

namespace game {

LocalAdSdk* LocalAdSdk::Create(const AdSettings& settings) {
    engine::GameObject* host = engine::GameObject::Create("LocalAdSdk");
    engine::DontDestroyOnLoad(host);
    auto* sdk = host->AddComponent<LocalAdSdk>();
    sdk->Configure(settings);
    return sdk;
}

void LocalAdSdk::OnDestroy() {
    // An ad screen that goes away with the SDK must not leave the app in the background.
    if (m_overlay != nullptr || m_interstitialShowing) {
        m_overlay.reset();
        engine::PauseHolds::Release(engine::PauseCause::Video);
    }
}

// The enum value is the array index, so the kinds must stay numbered from 0 and match the array
// size of 3.
std::set<std::string>& LocalAdSdk::Plugins(Kind kind) {
    return m_plugins[static_cast<int>(kind)];
}
std::set<std::string>& LocalAdSdk::Loaded(Kind kind) {
    return m_loaded[static_cast<int>(kind)];
}
std::set<std::string>& LocalAdSdk::Loading(Kind kind) {
    return m_loading[static_cast<int>(kind)];
}

void LocalAdSdk::InitializeSdk() {
    // Counts every call, including the repeats that the next check turns away.
    ++m_initializeCalls;
    if (m_initialized || m_initializing) {
        return;
    }
    m_initializing = true;
    StartRoutine("Initialize", InitializeRoutine());
}

engine::Routine LocalAdSdk::InitializeRoutine() {
    co_await engine::NextFrame{};
    // Both flags change before the event, so a handler that asks IsSdkInitialized already gets
    // true. The manager unit is read only now, so one set after InitializeSdk but before this
    // frame is still reported.
    m_initializing = false;
    m_initialized = true;
    SdkInitialized.Raise(m_managerUnit);
}

void LocalAdSdk::LoadBannerPlugins(const std::vector<std::string>& adUnits) {
    Plugins(Kind::Banner).insert(adUnits.begin(), adUnits.end());
}
void LocalAdSdk::LoadInterstitialPlugins(const std::vector<std::string>& adUnits) {
    Plugins(Kind::Interstitial).insert(adUnits.begin(), adUnits.end());
}
void LocalAdSdk::LoadRewardedVideoPlugins(const std::vector<std::string>& adUnits) {
    Plugins(Kind::RewardedVideo).insert(adUnits.begin(), adUnits.end());
}

// Asked when the load wait ends, not when the request is made. A request sent just before
// initialization completes can therefore still succeed, and SetOutcome affects loads already under
// way. Missing setup is reported ahead of the configured outcome.
std::string LocalAdSdk::LoadError(Kind kind, const std::string& adUnit) const {
    if (!m_initialized) {
        return "SDK not initialized";
    }
    if (m_plugins[static_cast<int>(kind)].count(adUnit) == 0) {
        return "no plugin loaded for ad unit " + adUnit;
    }
    switch (m_settings.outcome) {
    case AdOutcome::NoFill:
        return "NO_FILL: no ad available for ad unit " + adUnit + " (local ad SDK, outcome nofill)";
    case AdOutcome::FailLoad:
        return "NETWORK_ERROR: the ad request failed (local ad SDK, outcome fail-load)";
    // The outcomes that concern playback, such as FailPlay and CloseEarly, let the load succeed
    // and take effect when the video is shown.
    default:
        return std::string();
    }
}

void LocalAdSdk::RequestBanner(const std::string& adUnit, BannerPosition /*position*/, float /*maxWidth*/,
                               float /*maxHeight*/, const std::string& /*keywords*/,
                               const std::string& /*userDataKeywords*/) {
    // The insert reports false while this unit is still loading, so repeated requests share one
    // load and one result event.
    if (Loading(Kind::Banner).insert(adUnit).second) {
        StartRoutine("Load", LoadRoutine(Kind::Banner, adUnit));
    }
}

void LocalAdSdk::ShowBanner(const std::string& adUnit, bool show) {
    // Showing a unit that is not loaded hides it instead. The wish is not remembered, so the
    // caller has to show the banner again after BannerLoaded.
    if (show && Loaded(Kind::Banner).count(adUnit) > 0) {
        m_visibleBanners.insert(adUnit);
    } else {
        m_visibleBanners.erase(adUnit);
    }
}

void LocalAdSdk::DestroyBanner(const std::string& adUnit) {
    Loaded(Kind::Banner).erase(adUnit);
    m_visibleBanners.erase(adUnit);
}

void LocalAdSdk::RequestInterstitial(const std::string& adUnit, const std::string& /*keywords*/,
                                     const std::string& /*userDataKeywords*/) {
    if (Loading(Kind::Interstitial).insert(adUnit).second) {
        StartRoutine("Load", LoadRoutine(Kind::Interstitial, adUnit));
    }
}

bool LocalAdSdk::IsInterstitialReady(const std::string& adUnit) const {
    return !m_interstitialShowing && m_overlay == nullptr &&
           m_loaded[static_cast<int>(Kind::Interstitial)].count(adUnit) > 0;
}

void LocalAdSdk::ShowInterstitial(const std::string& adUnit) {
    // A refused interstitial gives only a log line, with no event, unlike a refused rewarded
    // video.
    if (!IsInterstitialReady(adUnit)) {
        engine::Log::Warning("LocalAdSdk >>> ShowInterstitial without a loaded interstitial for " + adUnit);
        return;
    }
    // One load pays for one showing. The flag is set here, not in the routine, so a second call
    // right after this one is already refused.
    Loaded(Kind::Interstitial).erase(adUnit);
    m_interstitialShowing = true;
    StartRoutine("Play", PlayInterstitialRoutine(adUnit));
}

void LocalAdSdk::DestroyInterstitial(const std::string& adUnit) {
    Loaded(Kind::Interstitial).erase(adUnit);
}

void LocalAdSdk::RequestRewardedVideo(const std::string& adUnit) {
    // Counts requests, including those that join a load already running.
    ++m_rewardedRequests;
    if (Loading(Kind::RewardedVideo).insert(adUnit).second) {
        StartRoutine("Load", LoadRoutine(Kind::RewardedVideo, adUnit));
    }
}

bool LocalAdSdk::HasRewardedVideo(const std::string& adUnit) const {
    return m_overlay == nullptr && m_loaded[static_cast<int>(Kind::RewardedVideo)].count(adUnit) > 0;
}

void LocalAdSdk::ShowRewardedVideo(const std::string& adUnit, const std::string& /*customData*/) {
    // The caller learns of the refusal through RewardedVideoFailedToPlay, as with a playback
    // failure, so it needs just one failure path.
    if (!HasRewardedVideo(adUnit)) {
        const char* why = m_overlay != nullptr ? "a video is already playing" : "no video loaded";
        StartRoutine("Play", FailToPlayRoutine(adUnit, std::string("SHOW_FAILED: ") + why));
        return;
    }
    // Removed before the outcome is looked at, so a video that fails to play is used up too and
    // must be requested again.
    Loaded(Kind::RewardedVideo).erase(adUnit);
    if (m_settings.outcome == AdOutcome::FailPlay) {
        StartRoutine("Play", FailToPlayRoutine(
                                 adUnit, "VIDEO_PLAYBACK_ERROR: the video could not be played (local ad SDK, "
                                         "outcome fail-play)"));
        return;
    }
    // Created before the routine starts, so HasRewardedVideo and IsInterstitialReady turn false at
    // once.
    m_overlay = std::make_unique<RewardedVideoOverlay>(m_settings.videoSeconds, m_settings.autoCloseSeconds);
    StartRoutine("Play", PlayRewardedVideoRoutine(adUnit));
}

bool LocalAdSdk::PressClose() {
    return m_overlay != nullptr && m_overlay->PressClose();
}

// The ad unit is taken by value because the coroutine outlives the call that started it; a
// reference could dangle after the first wait.
engine::Routine LocalAdSdk::LoadRoutine(Kind kind, std::string adUnit) {
    // Real time, so a load keeps progressing while a video holds the world's clock.
    co_await engine::WaitSecondsRealtime{m_settings.loadSeconds};
    // Cleared before any event is raised. A failure handler that requests the same unit again
    // would otherwise find it still loading, and its retry would be dropped.
    Loading(kind).erase(adUnit);
    const std::string error = LoadError(kind, adUnit);
    if (!error.empty()) {
        switch (kind) {
        case Kind::Banner:
            BannerFailed.Raise(adUnit, error);
            break;
        case Kind::Interstitial:
            InterstitialFailed.Raise(adUnit, error);
            break;
        case Kind::RewardedVideo:
            RewardedVideoFailed.Raise(adUnit, error);
            break;
        }
        co_return;
    }
    // Recorded before the event, so a handler can show the ad straight away.
    Loaded(kind).insert(adUnit);
    switch (kind) {
    case Kind::Banner:
        BannerLoaded.Raise(adUnit, kBannerHeight);
        break;
    case Kind::Interstitial:
        InterstitialLoaded.Raise(adUnit);
        break;
    case Kind::RewardedVideo:
        RewardedVideoLoaded.Raise(adUnit);
        break;
    }
}

// The wait puts the failure after ShowRewardedVideo has returned. No clock hold is taken, since
// nothing reaches the screen.
engine::Routine LocalAdSdk::FailToPlayRoutine(std::string adUnit, std::string error) {
    co_await engine::NextFrame{};
    RewardedVideoFailedToPlay.Raise(adUnit, error);
}

void LocalAdSdk::SetAppPaused(bool paused) {
    // The ad's screen takes the app to the background and back, as a phone's does. A phone's
    // game stops meanwhile; here the frames go on, so the video holds the world's clock instead,
    // a hold of its own: focus changes meanwhile neither free the world nor keep it frozen after.
    engine::PauseHolds::Set(engine::PauseCause::Video, paused);
}

engine::Routine LocalAdSdk::PlayRewardedVideoRoutine(std::string adUnit) {
    SetAppPaused(true);
    RewardedVideoShown.Raise(adUnit);
    ImpressionTracked.Raise(adUnit, "{\"adunit_id\":\"" + adUnit + "\",\"network\":\"local\"}");
    float watched = 0.f;
    while (m_overlay != nullptr && m_overlay->IsOpen()) {
        co_await engine::NextFrame{};
        // The overlay can be reset while this routine waits, as OnDestroy does, so it is checked
        // again before use.
        if (m_overlay == nullptr) {
            break;
        }
        // Unscaled time is needed because this routine itself holds the world's clock; scaled time
        // would leave the countdown standing.
        const float dt = engine::Time::unscaledDeltaTime();
        watched += dt;
        if (m_overlay->Advance(dt)) {
            RewardedVideoReceivedReward.Raise(adUnit, kRewardLabel, kRewardAmount);
        }
        // Presses the button on the viewer's behalf once enough time has been watched. With
        // closeEarlySeconds at 2 and frames of 0.5 s, that is the fourth frame. The phase check
        // limits this to a video still playing.
        if (m_settings.outcome == AdOutcome::CloseEarly &&
            m_overlay->phase() == RewardedVideoOverlay::Phase::Playing &&
            watched >= m_settings.closeEarlySeconds) {
            m_overlay->PressClose();
        }
    }
    // The overlay goes and the clock is freed before the event, so a handler of
    // RewardedVideoClosed finds the game running and may show the next loaded ad. Any reward was
    // raised earlier, inside the loop.
    m_overlay.reset();
    SetAppPaused(false);
    RewardedVideoClosed.Raise(adUnit);
}

engine::Routine LocalAdSdk::PlayInterstitialRoutine(std::string adUnit) {
    SetAppPaused(true);
    InterstitialShown.Raise(adUnit);
    // There is no overlay here; the ad simply lasts this long in real time. A negative setting
    // counts as 0.
    co_await engine::WaitSecondsRealtime{std::max(m_settings.autoCloseSeconds, 0.f)};
    // Cleared before InterstitialDismissed, so its handler can already show another interstitial.
    m_interstitialShowing = false;
    SetAppPaused(false);
    InterstitialDismissed.Raise(adUnit);
}

} // namespace game
