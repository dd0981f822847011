/*
 * Takes a rewarded video from request to payout: ShowRewardedVideo shows the indicator and gives
 * the mediation controller a callback, which leads to OnResult, where success pays the caller and
 * is reported, and failure shows a toast. Both use m_feedback without a check, so Initialize,
 * OnEnable and SetFeedback each make sure that one is set.
 */
#include "game/services/ADManager.h"

#include "engine/prefs/Prefs.h"
#include "game/services/AdMediationController.h"
#include "game/services/AnalyticsController.h"
#include "game/services/LogAdFeedback.h"

namespace game {

void ADManager::Initialize() {
    if (!m_feedback) {
        m_feedback = std::make_unique<LogAdFeedback>();
    }
}

void ADManager::SetFeedback(std::unique_ptr<IAdFeedback> feedback) {
    // Passing null brings back the logging feedback, so the pointer is not left empty.
    m_feedback = feedback ? std::move(feedback) : std::make_unique<LogAdFeedback>();
}

void ADManager::OnEnable() {
    // Keeps a feedback that was set earlier.
    if (!m_feedback) {
        m_feedback = std::make_unique<LogAdFeedback>();
    }
    AdMediationController* controller = AdMediationController::Instance();
    m_controller = controller;
    m_closedToken = controller->onRewardedVideoClosedEvent.Subscribe([this] { m_feedback->HideIndicator(); });
}

void ADManager::OnDisable() {
    // The controller may already be gone at this point, and then there is nothing to unsubscribe
    // from.
    if (AdMediationController* controller = m_controller.Get()) {
        controller->onRewardedVideoClosedEvent.Unsubscribe(m_closedToken);
    }
    m_controller = nullptr;
    m_closedToken = 0;
}

void ADManager::ShowRewardedVideo(const std::string& info, std::function<void(bool)> taskDone,
                                  std::function<void()> closedEvent, float resultDelay) {
    m_feedback->ShowIndicator();
    // Requests and failures per placement: with the paid-out RV_ events, a video's fill and completion.
    AnalyticsController::Instance()->LogAnalyticsEvent("ad_request", {{"placement", info}});
    // The callback may run after this manager is gone, so it checks the reference first. A failure
    // is still logged then, but OnResult and taskDone are skipped.
    engine::Ref<ADManager> self = this;
    AdMediationController::Instance()->ShowRewardedVideo(
        [self, info, taskDone = std::move(taskDone)](bool success, const std::string& error) {
            if (!success) {
                AnalyticsController::Instance()->LogAnalyticsEvent("ad_failed",
                                                                   {{"placement", info}, {"reason", error}});
            }
            if (ADManager* manager = self.Get()) {
                manager->OnResult(info, taskDone, success);
            }
        },
        std::move(closedEvent), resultDelay);
}

void ADManager::OnResult(const std::string& info, const std::function<void(bool)>& taskDone, bool success) {
    m_feedback->HideIndicator();
    if (!success) {
        m_feedback->ShowToast(kNotReadyToastKey);
        // taskDone is not called on failure; callers hear only of success.
        return;
    }
    // The reward is given before any reporting.
    if (taskDone) {
        taskDone(true);
    }
    AnalyticsController* analytics = AnalyticsController::Instance();
    analytics->LogAnalyticsEvent("ad_custom_reward");
    analytics->LogAnalyticsEvent("ad_custom_all");
    analytics->SendAttributionEvent(IAttributionSdk::EventType::AdView, "RV_" + info);
    // The stored flag limits this event to the first rewarded video, across restarts too.
    if (engine::Prefs::GetInt(kFirstRewardedVideoKey, 0) == 0) {
        analytics->LogAnalyticsEvent("ad_custom_first_reward");
        engine::Prefs::SetInt(kFirstRewardedVideoKey, 1);
    }
}

void ADManager::ShowInterstitial(const std::string& /*info*/) {}

void ADManager::ShowBanner() {}

void ADManager::HideBanner() {}

} // namespace game
