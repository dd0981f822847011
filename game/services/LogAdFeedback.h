#pragma once
// LogAdFeedback — the ad policy's feedback until the interface provides its own: the indicator
// and the toasts are written to the log.
#include "game/services/IAdFeedback.h"

namespace game {

class LogAdFeedback : public IAdFeedback {
public:
    void ShowIndicator() override;
    void HideIndicator() override;
    void ShowToast(const std::string& key) override;
};

} // namespace game
