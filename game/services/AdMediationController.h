#pragma once
// AdMediationController — the game's one wrapper around the ad mediation SDK. It starts the SDK
// with the game's ad units, keeps one ad of each kind loaded, shows them on request and turns
// the SDK's events into one result per rewarded-video request and a closed notification.
// Everything runs on the main thread.
#include <functional>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Ref.h"
#include "engine/routine/Routine.h"
#include "game/services/IAdSdk.h"

namespace game {

class AdMediationController : public engine::Component {
public:
    using ResultCallback = std::function<void(bool success, const std::string& error)>;
    using BannerPosition = IAdSdk::BannerPosition;

    // The instance; made on a new object named after the class when there is none.
    static AdMediationController* Instance();
    static AdMediationController* Create();
    static bool HasInstance();

    // The SDK the controller drives. Without one, the first start makes a LocalAdSdk from the ad
    // settings resource.
    void SetSdk(IAdSdk* sdk);
    IAdSdk* Sdk() const { return m_sdk.Get(); }

    void InitializeAdBroker(const std::string& bannerUnit, const std::string& interstitialUnit,
                            const std::string& rewardedVideoUnit, BannerPosition position);
    void CheckSDKInitialized();

    void RequstBanner(bool autoShow);
    void RequstInterstitial(bool autoShow);
    void RequstRewardedVideo(bool autoShow);
    void ShowBanner();
    void HideBanner();
    void ShowInterstitial();
    bool HasRewardedVideo() const;
    // Exactly one result reaches onResult per paid-out video; see SendRewardedVideoResult.
    void ShowRewardedVideo(ResultCallback onResult, std::function<void()> onClosed, float resultDelay);
    void SendRewardedVideoResult(bool success, const std::string& error);
    void Log(const std::string& text) const;

    // Raised when an interstitial is dismissed / a rewarded video's screen closes.
    engine::Event<> onInterstitialDismissedEvent;
    engine::Event<> onRewardedVideoClosedEvent;

    // SDK event handlers.
    void OnSdkInitializedEvent(const std::string& adUnit);
    void OnAdLoadedEvent(const std::string& adUnit, float height);
    void OnAdClickedEvent(const std::string& adUnit);
    void OnAdFailedEvent(const std::string& adUnit, const std::string& error);
    void OnInterstitialLoadedEvent(const std::string& adUnit);
    void OnInterstitialFailedEvent(const std::string& adUnit, const std::string& error);
    void OnInterstitialExpiredEvent(const std::string& adUnit);
    void OnInterstitialClickedEvent(const std::string& adUnit);
    void OnInterstitialDismissedEvent(const std::string& adUnit);
    void OnInterstitialShownEvent(const std::string& adUnit);
    void OnRewardedVideoLoadedEvent(const std::string& adUnit);
    void OnRewardedVideoFailedEvent(const std::string& adUnit, const std::string& error);
    void OnRewardedVideoFailedToPlayEvent(const std::string& adUnit, const std::string& error);
    void OnRewardedVideoReceivedRewardEvent(const std::string& adUnit, const std::string& label,
                                            float amount);
    void OnRewardedVideoClosedEvent(const std::string& adUnit);
    void OnRewardedVideoShownEvent(const std::string& adUnit);
    void OnImpressionTrackedEvent(const std::string& adUnit, const std::string& impressionData);

    // State, for the game's checks and tests.
    const std::string& bannerAdUnit() const { return m_bannerAdUnit; }
    const std::string& interstitialAdUnit() const { return m_interstitialAdUnit; }
    const std::string& rewardVideoAdUnit() const { return m_rewardVideoAdUnit; }
    BannerPosition bannerPosition() const { return m_bannerPosition; }
    bool isInitializing() const { return m_isInitializing; }
    bool isRewardReceived() const { return m_isRewardReceived; }
    bool isForeground() const { return m_isForeground; }
    bool isBannerShowing() const { return m_isBannerShowing; }
    bool isLodingRewardedVideo() const { return m_isLodingRewardedVideo; }
    bool autoShowLoadedRewardedVideo() const { return m_autoShowLoadedRewardedVideo; }
    bool HasPendingResult() const { return static_cast<bool>(m_rewardedVideoResultAction); }

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnApplicationPause(bool paused) override;

private:
    void StartSdk(const std::string& adUnit);
    void Subscribe();
    void Unsubscribe();
    void ShowLoadedRewardedVideo();
    engine::Routine SendRewardedVideoFailCallbackRoutine(std::string error);
    engine::Routine SendRewardedVideoSuccessCallbackRoutine();
    // Takes the stored result callback out before calling it, so that a callback that starts a
    // new request keeps the new request's callback.
    void InvokeResult(bool success, const std::string& error);

    ResultCallback m_rewardedVideoResultAction;
    std::function<void()> m_closedEvent;
    std::string m_bannerAdUnit;
    std::vector<std::string> m_bannerAdUnits;
    std::string m_interstitialAdUnit;
    std::vector<std::string> m_interstitialAdUnits;
    std::string m_rewardVideoAdUnit;
    std::vector<std::string> m_rewardedVideoAdUnits;
    BannerPosition m_bannerPosition = BannerPosition::BottomCenter;
    bool m_isInitializing = false;
    bool m_isRewardReceived = false;
    bool m_autoShowLoadedBanner = false;
    bool m_autoShowLoadedInterstitial = false;
    bool m_autoShowLoadedRewardedVideo = false;
    bool m_isForeground = true;
    bool m_isBannerShowing = false;
    bool m_isLodingRewardedVideo = false;
    float m_resultDelay = 0.f;

    engine::Ref<IAdSdk> m_sdk;
    engine::Ref<IAdSdk> m_subscribedSdk;
    std::vector<std::function<void()>> m_unsubscribers;
};

} // namespace game
