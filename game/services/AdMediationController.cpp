/*
 * Runs banner, interstitial and rewarded-video ads through one replaceable IAdSdk.
 * InitializeAdBroker stores the ad units and starts the SDK; the SDK answers with events, which
 * Subscribe routes to the handlers here, and these preload ads, show the ones asked for and
 * preload again after use. The outcome of a rewarded video goes through SendRewardedVideoResult to
 * a routine that runs the caller's callback on a later frame. A success is held back until the
 * reward has arrived and the app is in the foreground.
 */
#include "game/services/AdMediationController.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Str.h"
#include "engine/core/World.h"
#include "game/services/AdSettings.h"
#include "game/services/LocalAdSdk.h"

namespace game {
namespace {

// A function-local static is built on first use, so it does not depend on the order in which other
// statics are set up.
engine::Ref<AdMediationController>& Slot() {
    static engine::Ref<AdMediationController> slot;
    return slot;
}

const char* BoolText(bool value) {
    return value ? "True" : "False";
}

constexpr float kBannerMaxWidth = 336.f;
constexpr float kBannerMaxHeight = 280.f;

} // namespace

AdMediationController* AdMediationController::Instance() {
    if (Slot()) {
        return Slot().Get();
    }
    return Create();
}

// Points the slot at the new controller without a check. Awake fills the slot only when it is
// empty, so a controller that wakes by other means does not displace the current one.
AdMediationController* AdMediationController::Create() {
    engine::GameObject* host = engine::GameObject::Create("AdMediationController");
    auto* controller = host->AddComponent<AdMediationController>();
    Slot() = controller;
    return controller;
}

bool AdMediationController::HasInstance() {
    return static_cast<bool>(Slot());
}

void AdMediationController::Awake() {
    if (!Slot()) {
        Slot() = this;
    }
    engine::DontDestroyOnLoad(&gameObject());
}

void AdMediationController::OnEnable() {
    Subscribe();
}

void AdMediationController::OnDisable() {
    Unsubscribe();
}

// Drops the old subscriptions before m_sdk changes. While the component is disabled no handlers
// are attached; OnEnable does that later. Setting an SDK does not start it.
void AdMediationController::SetSdk(IAdSdk* sdk) {
    Unsubscribe();
    m_sdk = sdk;
    if (isActiveAndEnabled()) {
        Subscribe();
    }
}

void AdMediationController::Log(const std::string& text) const {
    engine::Log::Info(text);
}

// --- subscriptions --------------------------------------------------------------------------

namespace {

template <typename... A, typename H>
std::function<void()> Bind(IAdSdk* sdk, engine::Event<A...> IAdSdk::*event, H handler) {
    // Subscribes the handler to one event of the SDK and returns a function that undoes just that.
    // The returned function tests a reference, so it does nothing when the SDK has gone first.
    const engine::EventToken token = (sdk->*event).Subscribe(std::move(handler));
    engine::Ref<IAdSdk> ref = sdk;
    return [ref, event, token] {
        if (IAdSdk* live = ref.Get()) {
            (live->*event).Unsubscribe(token);
        }
    };
}

} // namespace

// Returns early when this SDK is already subscribed, so OnEnable and SetSdk may both call it
// without handlers running twice. The handlers capture this, so Unsubscribe has to run before the
// controller goes away.
void AdMediationController::Subscribe() {
    IAdSdk* sdk = m_sdk.Get();
    if (sdk == nullptr || m_subscribedSdk == sdk) {
        return;
    }
    Unsubscribe();
    m_subscribedSdk = sdk;
    using S = const std::string&;
    auto& u = m_unsubscribers;
    u.push_back(Bind(sdk, &IAdSdk::SdkInitialized, [this](S unit) { OnSdkInitializedEvent(unit); }));
    u.push_back(Bind(sdk, &IAdSdk::BannerLoaded, [this](S unit, float h) { OnAdLoadedEvent(unit, h); }));
    u.push_back(Bind(sdk, &IAdSdk::BannerClicked, [this](S unit) { OnAdClickedEvent(unit); }));
    u.push_back(Bind(sdk, &IAdSdk::BannerFailed, [this](S unit, S e) { OnAdFailedEvent(unit, e); }));
    u.push_back(Bind(sdk, &IAdSdk::InterstitialLoaded, [this](S unit) { OnInterstitialLoadedEvent(unit); }));
    u.push_back(
        Bind(sdk, &IAdSdk::InterstitialFailed, [this](S unit, S e) { OnInterstitialFailedEvent(unit, e); }));
    u.push_back(
        Bind(sdk, &IAdSdk::InterstitialExpired, [this](S unit) { OnInterstitialExpiredEvent(unit); }));
    u.push_back(
        Bind(sdk, &IAdSdk::InterstitialClicked, [this](S unit) { OnInterstitialClickedEvent(unit); }));
    u.push_back(
        Bind(sdk, &IAdSdk::InterstitialDismissed, [this](S unit) { OnInterstitialDismissedEvent(unit); }));
    u.push_back(Bind(sdk, &IAdSdk::InterstitialShown, [this](S unit) { OnInterstitialShownEvent(unit); }));
    u.push_back(
        Bind(sdk, &IAdSdk::RewardedVideoLoaded, [this](S unit) { OnRewardedVideoLoadedEvent(unit); }));
    u.push_back(Bind(sdk, &IAdSdk::RewardedVideoFailed,
                     [this](S unit, S e) { OnRewardedVideoFailedEvent(unit, e); }));
    u.push_back(Bind(sdk, &IAdSdk::RewardedVideoFailedToPlay,
                     [this](S unit, S e) { OnRewardedVideoFailedToPlayEvent(unit, e); }));
    u.push_back(Bind(sdk, &IAdSdk::RewardedVideoReceivedReward, [this](S unit, S label, float amount) {
        OnRewardedVideoReceivedRewardEvent(unit, label, amount);
    }));
    u.push_back(
        Bind(sdk, &IAdSdk::RewardedVideoClosed, [this](S unit) { OnRewardedVideoClosedEvent(unit); }));
    u.push_back(Bind(sdk, &IAdSdk::RewardedVideoShown, [this](S unit) { OnRewardedVideoShownEvent(unit); }));
    u.push_back(Bind(sdk, &IAdSdk::ImpressionTracked,
                     [this](S unit, S data) { OnImpressionTrackedEvent(unit, data); }));
}

void AdMediationController::Unsubscribe() {
    for (auto& unsubscribe : m_unsubscribers) {
        unsubscribe();
    }
    m_unsubscribers.clear();
    // Cleared so that a later Subscribe to the same SDK is not taken for a repeat.
    m_subscribedSdk = nullptr;
}

// --- start-up -------------------------------------------------------------------------------

void AdMediationController::InitializeAdBroker(const std::string& bannerUnit,
                                               const std::string& interstitialUnit,
                                               const std::string& rewardedVideoUnit,
                                               BannerPosition position) {
    // CheckSDKInitialized passes these same fields back in, so a string may be assigned to itself
    // here, which std::string allows.
    m_bannerPosition = position;
    m_bannerAdUnit = bannerUnit;
    m_bannerAdUnits = {bannerUnit};
    m_interstitialAdUnit = interstitialUnit;
    m_interstitialAdUnits = {interstitialUnit};
    m_rewardVideoAdUnit = rewardedVideoUnit;
    m_rewardedVideoAdUnits = {rewardedVideoUnit};
    // The first unit that is not empty, in the order banner, interstitial, rewarded video, starts
    // the SDK; with an empty banner unit the interstitial one is tried next. If all three are
    // empty nothing starts.
    for (const std::string* unit : {&m_bannerAdUnit, &m_interstitialAdUnit, &m_rewardVideoAdUnit}) {
        if (!unit->empty()) {
            StartSdk(*unit);
            return;
        }
    }
}

// A call while a start is under way is ignored; OnSdkInitializedEvent ends that state.
void AdMediationController::StartSdk(const std::string& adUnit) {
    if (m_isInitializing) {
        return;
    }
    if (!m_sdk) {
        Log("AdBroker! no ad SDK set >>> using the local ad SDK");
        // SetSdk also subscribes if the component is active, so the handlers are in place before
        // InitializeSdk runs.
        SetSdk(LocalAdSdk::Create(AdSettings::Load()));
    }
    // Set before InitializeSdk: if the SDK reports back within that call, the handler clears the
    // flag, and setting it afterwards would block later starts.
    m_isInitializing = true;
    m_sdk->SetManagerAdUnit(adUnit);
    m_sdk->InitializeSdk();
    m_sdk->EnableLocationSupport(true);
}

// For each ad type that has a unit, hands the unit to the SDK and then preloads an ad without
// showing it.
void AdMediationController::OnSdkInitializedEvent(const std::string& /*adUnit*/) {
    Log("AdBroker! OnSdkInitializedEvent >>> ");
    m_isInitializing = false;
    if (!m_sdk) {
        return;
    }
    if (!m_bannerAdUnit.empty()) {
        m_sdk->LoadBannerPlugins(m_bannerAdUnits);
        RequstBanner(false);
    }
    if (!m_interstitialAdUnit.empty()) {
        m_sdk->LoadInterstitialPlugins(m_interstitialAdUnits);
        RequstInterstitial(false);
    }
    if (!m_rewardVideoAdUnit.empty()) {
        m_sdk->LoadRewardedVideoPlugins(m_rewardedVideoAdUnits);
        RequstRewardedVideo(false);
    }
}

// The interstitial and rewarded-video failure handlers call this: when the SDK is not initialized,
// it is started again with the units already stored.
void AdMediationController::CheckSDKInitialized() {
    const bool initialized = m_sdk && m_sdk->IsSdkInitialized();
    Log(std::string("AdBroker! CheckSDKInitialized >>> AdBroker.IsSdkInitialized : ") +
        BoolText(initialized));
    if (!initialized) {
        InitializeAdBroker(m_bannerAdUnit, m_interstitialAdUnit, m_rewardVideoAdUnit,
                           BannerPosition::BottomCenter);
    }
}

// --- banner ---------------------------------------------------------------------------------

void AdMediationController::RequstBanner(bool autoShow) {
    // Kept until the banner loads, where OnAdLoadedEvent uses it up.
    m_autoShowLoadedBanner = autoShow;
    if (m_sdk) {
        m_sdk->RequestBanner(m_bannerAdUnit, m_bannerPosition, kBannerMaxWidth, kBannerMaxHeight, "", "");
    }
}

void AdMediationController::OnAdLoadedEvent(const std::string& /*adUnit*/, float /*height*/) {
    Log("AdBroker! Banner Events OnAdLoadedEvent >>> ");
    if (m_sdk) {
        m_sdk->ShowBanner(m_bannerAdUnit, m_autoShowLoadedBanner);
    }
    // Copied before the flag is cleared, so m_isBannerShowing tells whether this load was shown or
    // kept hidden.
    m_isBannerShowing = m_autoShowLoadedBanner;
    m_autoShowLoadedBanner = false;
}

void AdMediationController::OnAdFailedEvent(const std::string& adUnit, const std::string& error) {
    Log("AdBroker! Banner Events OnAdFailedEvent >>> " + error);
    if (m_sdk) {
        m_sdk->DestroyBanner(adUnit);
    }
}

void AdMediationController::OnAdClickedEvent(const std::string& /*adUnit*/) {
    Log("AdBroker! Banner Events OnAdClickedEvent >>> ");
}

void AdMediationController::ShowBanner() {
    Log("AdBroker! ShowBanner >>> ");
    if (m_sdk) {
        m_sdk->ShowBanner(m_bannerAdUnit, true);
    }
    m_isBannerShowing = true;
}

void AdMediationController::HideBanner() {
    if (!m_isBannerShowing) {
        return;
    }
    Log("AdBroker! HideBanner >>> ");
    if (m_sdk) {
        m_sdk->ShowBanner(m_bannerAdUnit, false);
    }
    m_isBannerShowing = false;
}

// --- interstitial ---------------------------------------------------------------------------

void AdMediationController::RequstInterstitial(bool autoShow) {
    // The newest request decides: a later call with false withdraws an earlier wish to show the ad
    // on load.
    m_autoShowLoadedInterstitial = autoShow;
    if (m_sdk) {
        m_sdk->RequestInterstitial(m_interstitialAdUnit, "", "");
    }
}

void AdMediationController::ShowInterstitial() {
    Log("AdBroker! ShowInterstitial >>> ");
    // If no ad is ready, one is requested with auto-show, and OnInterstitialLoadedEvent shows it
    // when it arrives.
    if (m_sdk && m_sdk->IsInterstitialReady(m_interstitialAdUnit)) {
        m_sdk->ShowInterstitial(m_interstitialAdUnit);
    } else {
        RequstInterstitial(true);
    }
}

void AdMediationController::OnInterstitialLoadedEvent(const std::string& /*adUnit*/) {
    Log("AdBroker! Interstitial Events OnInterstitialLoadedEvent >>> ");
    if (m_autoShowLoadedInterstitial) {
        // Cleared before showing, so the next preload is not shown by itself.
        m_autoShowLoadedInterstitial = false;
        if (m_sdk) {
            m_sdk->ShowInterstitial(m_interstitialAdUnit);
        }
    }
}

void AdMediationController::OnInterstitialFailedEvent(const std::string& /*adUnit*/,
                                                      const std::string& error) {
    Log("AdBroker! Interstitial Events OnInterstitialFailedEvent >>> " + error);
    CheckSDKInitialized();
}

void AdMediationController::OnInterstitialExpiredEvent(const std::string& adUnit) {
    Log("AdBroker! Interstitial Events OnInterstitialExpiredEvent >>> ");
    if (m_sdk) {
        m_sdk->DestroyInterstitial(adUnit);
    }
    RequstInterstitial(false);
}

void AdMediationController::OnInterstitialClickedEvent(const std::string& /*adUnit*/) {
    Log("AdBroker! Interstitial Events OnInterstitialClickedEvent >>> ");
}

void AdMediationController::OnInterstitialDismissedEvent(const std::string& /*adUnit*/) {
    Log("AdBroker! Interstitial Events OnInterstitialDismissedEvent >>> ");
    // Preloads before telling the listeners: one that calls ShowInterstitial at once may set
    // auto-show, and a preload after it would reset that to false.
    RequstInterstitial(false);
    if (onInterstitialDismissedEvent.Count() > 0) {
        onInterstitialDismissedEvent.Raise();
    }
}

void AdMediationController::OnInterstitialShownEvent(const std::string& /*adUnit*/) {}

// --- rewarded video -------------------------------------------------------------------------

void AdMediationController::RequstRewardedVideo(bool autoShow) {
    // While a load is pending, auto-show can be switched on but not off: requests with false, true
    // and false again still end in showing the video. The loaded and failed events end the pending
    // state.
    if (m_isLodingRewardedVideo) {
        // A pending preload becomes an auto-show load; nothing is requested twice.
        if (autoShow) {
            m_autoShowLoadedRewardedVideo = true;
        }
        return;
    }
    m_isLodingRewardedVideo = true;
    m_autoShowLoadedRewardedVideo = autoShow;
    if (m_sdk) {
        m_sdk->RequestRewardedVideo(m_rewardVideoAdUnit);
    }
}

bool AdMediationController::HasRewardedVideo() const {
    return m_sdk && m_sdk->HasRewardedVideo(m_rewardVideoAdUnit);
}

void AdMediationController::ShowLoadedRewardedVideo() {
    if (m_sdk) {
        m_sdk->ShowRewardedVideo(m_rewardVideoAdUnit, "");
    }
}

void AdMediationController::ShowRewardedVideo(ResultCallback onResult, std::function<void()> onClosed,
                                              float resultDelay) {
    // Stores the callbacks and clears the old reward mark before calling the SDK, so events raised
    // during that call find the new state. Callbacks still waiting from an earlier video are
    // replaced.
    m_resultDelay = resultDelay;
    m_isRewardReceived = false;
    Log("AdBroker! ShowRewardedVideo >>> ");
    m_rewardedVideoResultAction = std::move(onResult);
    m_closedEvent = std::move(onClosed);
    if (HasRewardedVideo()) {
        ShowLoadedRewardedVideo();
    } else {
        RequstRewardedVideo(true);
    }
}

void AdMediationController::OnRewardedVideoLoadedEvent(const std::string& /*adUnit*/) {
    Log("AdBroker! Rewarded Video Events OnRewardedVideoLoadedEvent >>> ");
    m_isLodingRewardedVideo = false;
    if (m_autoShowLoadedRewardedVideo) {
        m_autoShowLoadedRewardedVideo = false;
        ShowLoadedRewardedVideo();
    }
}

void AdMediationController::OnRewardedVideoReceivedRewardEvent(const std::string& /*adUnit*/,
                                                               const std::string& label, float amount) {
    Log(engine::Str("AdBroker! Rewarded Video Events OnRewardedVideoReceivedRewardEvent >>> ", label, ", ",
                    amount));
    // Stays set if the app is in the background; OnApplicationPause then sends the result on
    // return.
    m_isRewardReceived = true;
    SendRewardedVideoResult(true, "");
}

void AdMediationController::OnApplicationPause(bool paused) {
    m_isForeground = !paused;
    if (!paused) {
        SendRewardedVideoResult(true, "");
    }
}

void AdMediationController::OnRewardedVideoFailedEvent(const std::string& /*adUnit*/,
                                                       const std::string& error) {
    Log("AdBroker! Rewarded Video Events OnRewardedVideoFailedEvent >>> " + error);
    m_isLodingRewardedVideo = false;
    // A failed preload also comes through here; with no callback waiting, InvokeResult does
    // nothing.
    SendRewardedVideoResult(false, error);
    CheckSDKInitialized();
}

void AdMediationController::OnRewardedVideoFailedToPlayEvent(const std::string& /*adUnit*/,
                                                             const std::string& error) {
    Log("AdBroker! Rewarded Video Events OnRewardedVideoFailedToPlayEvent >>> " + error);
    SendRewardedVideoResult(false, error);
    RequstRewardedVideo(false);
    CheckSDKInitialized();
}

void AdMediationController::OnRewardedVideoClosedEvent(const std::string& /*adUnit*/) {
    Log("AdBroker! Rewarded Video Events OnRewardedVideoClosedEvent >>> ");
    RequstRewardedVideo(false);
    if (onRewardedVideoClosedEvent.Count() > 0) {
        onRewardedVideoClosedEvent.Raise();
    }
    if (m_closedEvent) {
        // Moved to a local first, because the callback may call ShowRewardedVideo, which stores a
        // new m_closedEvent; clearing the field after the call would wipe it. The explicit null is
        // needed because a moved-from std::function has unspecified content.
        auto closed = std::move(m_closedEvent);
        m_closedEvent = nullptr;
        closed();
    }
}

void AdMediationController::OnRewardedVideoShownEvent(const std::string& /*adUnit*/) {}

void AdMediationController::OnImpressionTrackedEvent(const std::string& /*adUnit*/,
                                                     const std::string& /*impressionData*/) {}

// --- results --------------------------------------------------------------------------------

void AdMediationController::SendRewardedVideoResult(bool success, const std::string& error) {
    StopAllRoutines();
    if (!success) {
        StartRoutine("SendRewardedVideoFailCallbackRoutine", SendRewardedVideoFailCallbackRoutine(error));
        return;
    }
    Log(std::string("isRewardReceived >>> ") + BoolText(m_isRewardReceived) + ", isForeground >>> " +
        BoolText(m_isForeground));
    // The two conditions may be met in either order: a reward in the foreground goes on at once,
    // one that arrives during a pause goes on at the return.
    if (m_isRewardReceived && m_isForeground) {
        StartRoutine("SendRewardedVideoSuccessCallbackRoutine", SendRewardedVideoSuccessCallbackRoutine());
        // Uses the reward up, so the next return to the foreground does not pay it again.
        m_isRewardReceived = false;
    }
}

// Runs the waiting callback at most once for each ShowRewardedVideo. The field is emptied before
// the call, so a callback that starts another video does not lose the one it has just stored.
void AdMediationController::InvokeResult(bool success, const std::string& error) {
    if (!m_rewardedVideoResultAction) {
        return;
    }
    ResultCallback callback = std::move(m_rewardedVideoResultAction);
    m_rewardedVideoResultAction = nullptr;
    callback(success, error);
}

// Takes error by value because the routine outlives the call that started it, and a reference
// could dangle after the wait. A failure is not held back by the result delay.
engine::Routine AdMediationController::SendRewardedVideoFailCallbackRoutine(std::string error) {
    co_await engine::NextFrame{};
    InvokeResult(false, error);
}

// Waits one frame and then m_resultDelay seconds if that is above 0: with 0.5 the callback runs
// about half a second after that frame.
engine::Routine AdMediationController::SendRewardedVideoSuccessCallbackRoutine() {
    co_await engine::NextFrame{};
    if (m_resultDelay > 0.f) {
        co_await engine::WaitSeconds{m_resultDelay};
    }
    InvokeResult(true, "");
}

} // namespace game
