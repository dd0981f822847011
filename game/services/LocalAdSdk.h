#pragma once
// LocalAdSdk — an ad SDK that works without a network: loads take a set time, a rewarded video
// is a full-screen countdown overlay (RewardedVideoOverlay) during which the app is paused as on
// a phone, and the outcome (fill, no fill, load or play failure, closed early) is the
// configured one. Every event is delivered on a later frame, never inside the call that caused it.
#include <memory>
#include <set>
#include <string>

#include "engine/routine/Routine.h"
#include "game/services/AdSettings.h"
#include "game/services/IAdSdk.h"
#include "game/services/RewardedVideoOverlay.h"

namespace game {

class LocalAdSdk : public IAdSdk {
public:
    static constexpr float kBannerHeight = 50.f;
    static constexpr const char* kRewardLabel = "Reward";
    static constexpr float kRewardAmount = 1.f;

    // On a new object "LocalAdSdk" that survives scene loads.
    static LocalAdSdk* Create(const AdSettings& settings);

    void Configure(const AdSettings& settings) { m_settings = settings; }
    const AdSettings& settings() const { return m_settings; }
    void SetOutcome(AdOutcome outcome) { m_settings.outcome = outcome; }

    void OnDestroy() override;

    void SetManagerAdUnit(const std::string& adUnit) override { m_managerUnit = adUnit; }
    void InitializeSdk() override;
    void EnableLocationSupport(bool enabled) override { m_locationSupport = enabled; }
    bool IsSdkInitialized() const override { return m_initialized; }

    void LoadBannerPlugins(const std::vector<std::string>& adUnits) override;
    void LoadInterstitialPlugins(const std::vector<std::string>& adUnits) override;
    void LoadRewardedVideoPlugins(const std::vector<std::string>& adUnits) override;

    void RequestBanner(const std::string& adUnit, BannerPosition position, float maxWidth, float maxHeight,
                       const std::string& keywords, const std::string& userDataKeywords) override;
    void ShowBanner(const std::string& adUnit, bool show) override;
    void DestroyBanner(const std::string& adUnit) override;

    void RequestInterstitial(const std::string& adUnit, const std::string& keywords,
                             const std::string& userDataKeywords) override;
    bool IsInterstitialReady(const std::string& adUnit) const override;
    void ShowInterstitial(const std::string& adUnit) override;
    void DestroyInterstitial(const std::string& adUnit) override;

    void RequestRewardedVideo(const std::string& adUnit) override;
    bool HasRewardedVideo(const std::string& adUnit) const override;
    void ShowRewardedVideo(const std::string& adUnit, const std::string& customData) override;

    // The rewarded video on screen, or nullptr. A view draws it and sends its button here.
    const RewardedVideoOverlay* Overlay() const { return m_overlay.get(); }
    // The viewer pressed the overlay's skip/close button; false when nothing is on screen.
    bool PressClose();

    bool IsBannerVisible(const std::string& adUnit) const { return m_visibleBanners.count(adUnit) > 0; }
    bool LocationSupport() const { return m_locationSupport; }
    int RewardedVideoRequestCount() const { return m_rewardedRequests; }
    int InitializeCount() const { return m_initializeCalls; }
    const std::string& ManagerAdUnit() const { return m_managerUnit; }

private:
    enum class Kind { Banner, Interstitial, RewardedVideo };

    engine::Routine InitializeRoutine();
    engine::Routine LoadRoutine(Kind kind, std::string adUnit);
    engine::Routine FailToPlayRoutine(std::string adUnit, std::string error);
    engine::Routine PlayRewardedVideoRoutine(std::string adUnit);
    engine::Routine PlayInterstitialRoutine(std::string adUnit);

    // The request error of the configured outcome, or "" when the load succeeds.
    std::string LoadError(Kind kind, const std::string& adUnit) const;
    void SetAppPaused(bool paused);
    std::set<std::string>& Plugins(Kind kind);
    std::set<std::string>& Loaded(Kind kind);
    std::set<std::string>& Loading(Kind kind);

    AdSettings m_settings;
    std::string m_managerUnit;
    bool m_initialized = false;
    bool m_initializing = false;
    bool m_locationSupport = false;
    int m_rewardedRequests = 0;
    int m_initializeCalls = 0;
    std::set<std::string> m_plugins[3];
    std::set<std::string> m_loaded[3];
    std::set<std::string> m_loading[3];
    std::set<std::string> m_visibleBanners;
    std::unique_ptr<RewardedVideoOverlay> m_overlay;
    bool m_interstitialShowing = false;
};

} // namespace game
