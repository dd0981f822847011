#pragma once
// IAdSdk — the ad mediation SDK as the game's ad controller uses it. An SDK lives on an engine
// object of its own (it times its work with routines) and delivers every event on the main thread.
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Event.h"

namespace game {

class IAdSdk : public engine::Component {
public:
    enum class BannerPosition {
        TopLeft,
        TopCenter,
        TopRight,
        Centered,
        BottomLeft,
        BottomCenter,
        BottomRight
    };

    // Set-up: the ad unit the SDK manager is configured with, then start (an SdkInitialized follows).
    virtual void SetManagerAdUnit(const std::string& adUnit) = 0;
    virtual void InitializeSdk() = 0;
    virtual void EnableLocationSupport(bool enabled) = 0;
    virtual bool IsSdkInitialized() const = 0;

    virtual void LoadBannerPlugins(const std::vector<std::string>& adUnits) = 0;
    virtual void LoadInterstitialPlugins(const std::vector<std::string>& adUnits) = 0;
    virtual void LoadRewardedVideoPlugins(const std::vector<std::string>& adUnits) = 0;

    virtual void RequestBanner(const std::string& adUnit, BannerPosition position, float maxWidth,
                               float maxHeight, const std::string& keywords,
                               const std::string& userDataKeywords) = 0;
    virtual void ShowBanner(const std::string& adUnit, bool show) = 0;
    virtual void DestroyBanner(const std::string& adUnit) = 0;

    virtual void RequestInterstitial(const std::string& adUnit, const std::string& keywords,
                                     const std::string& userDataKeywords) = 0;
    virtual bool IsInterstitialReady(const std::string& adUnit) const = 0;
    virtual void ShowInterstitial(const std::string& adUnit) = 0;
    virtual void DestroyInterstitial(const std::string& adUnit) = 0;

    virtual void RequestRewardedVideo(const std::string& adUnit) = 0;
    virtual bool HasRewardedVideo(const std::string& adUnit) const = 0;
    virtual void ShowRewardedVideo(const std::string& adUnit, const std::string& customData) = 0;

    // Events (ad unit first).
    engine::Event<std::string> SdkInitialized;
    engine::Event<std::string, float> BannerLoaded; // height
    engine::Event<std::string> BannerClicked;
    engine::Event<std::string, std::string> BannerFailed; // error
    engine::Event<std::string> InterstitialLoaded;
    engine::Event<std::string, std::string> InterstitialFailed;
    engine::Event<std::string> InterstitialExpired;
    engine::Event<std::string> InterstitialClicked;
    engine::Event<std::string> InterstitialDismissed;
    engine::Event<std::string> InterstitialShown;
    engine::Event<std::string> RewardedVideoLoaded;
    engine::Event<std::string, std::string> RewardedVideoFailed;
    engine::Event<std::string, std::string> RewardedVideoFailedToPlay;
    engine::Event<std::string, std::string, float> RewardedVideoReceivedReward; // label, amount
    engine::Event<std::string> RewardedVideoClosed;
    engine::Event<std::string> RewardedVideoShown;
    engine::Event<std::string, std::string> ImpressionTracked; // impression data

protected:
    IAdSdk() = default;
};

} // namespace game
