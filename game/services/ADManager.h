#pragma once
// ADManager — where the game's screens ask for ads. A rewarded video is wrapped in the busy
// indicator; a paid-out one is reported to analytics and attribution, a failed one shows the
// "error.message.adnotready" toast. Interstitials and banners are never shown.
#include <functional>
#include <memory>
#include <string>

#include "engine/core/Event.h"
#include "engine/core/Ref.h"
#include "game/core/ComponentSingleton.h"
#include "game/services/IAdFeedback.h"

namespace game {

class AdMediationController;

class ADManager : public ComponentSingleton<ADManager> {
public:
    static constexpr const char* kFirstRewardedVideoKey = "firstrewardedvideo";
    static constexpr const char* kNotReadyToastKey = "error.message.adnotready";

    void Initialize() override;
    void OnEnable() override;
    void OnDisable() override;

    // taskDone runs once with true when the video paid out, and never with false. closedEvent
    // (may be empty) runs whenever the video's screen closes.
    void ShowRewardedVideo(const std::string& info, std::function<void(bool)> taskDone,
                           std::function<void()> closedEvent = nullptr, float resultDelay = 0.f);
    void ShowInterstitial(const std::string& info);
    void ShowBanner();
    void HideBanner();

    // nullptr: back to writing the feedback to the log.
    void SetFeedback(std::unique_ptr<IAdFeedback> feedback);
    IAdFeedback& Feedback() { return *m_feedback; }

private:
    void OnResult(const std::string& info, const std::function<void(bool)>& taskDone, bool success);

    std::unique_ptr<IAdFeedback> m_feedback;
    engine::Ref<AdMediationController> m_controller;
    engine::EventToken m_closedToken = 0;
};

} // namespace game
