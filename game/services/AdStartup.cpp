/*
 * Brings up the ad controller from the settings. The text overload loads them, applies the
 * override and passes them on to the other overload, which makes sure the controller has an SDK
 * before starting it. That order matters: a controller started without an SDK makes its own from
 * the settings resource, which would miss the override.
 */
#include "game/services/AdStartup.h"

#include "engine/core/Log.h"
#include "game/services/AdMediationController.h"
#include "game/services/LocalAdSdk.h"
#include "game/services/RewardedVideoOverlayView.h"

namespace game {

AdSettings AdStartup::Start(const std::string& outcomeOverride) {
    AdSettings settings = AdSettings::Load();
    if (!outcomeOverride.empty()) {
        if (auto outcome = ParseAdOutcome(outcomeOverride)) {
            settings.outcome = *outcome;
        } else {
            engine::Log::Warning("AdStartup >>> unknown ad outcome \"" + outcomeOverride + "\"; keeping " +
                                 AdOutcomeName(settings.outcome));
        }
    }
    Start(settings);
    return settings;
}

void AdStartup::Start(const AdSettings& settings) {
    AdMediationController* controller = AdMediationController::Instance();
    // A local SDK from an earlier start is reconfigured in place, without installing the overlay
    // again. Any other SDK is kept and just receives the units below.
    if (auto* local = dynamic_cast<LocalAdSdk*>(controller->Sdk())) {
        local->Configure(settings);
    } else if (controller->Sdk() == nullptr) {
        controller->SetSdk(LocalAdSdk::Create(settings));
        RewardedVideoOverlayView::Install();
    }
    controller->InitializeAdBroker(settings.bannerUnit, settings.interstitialUnit, settings.rewardedVideoUnit,
                                   IAdSdk::BannerPosition::BottomCenter);
}

} // namespace game
