#pragma once
// UIAdFeedback — the ad policy's feedback shown on screen: the busy indicator around a request and
// a toast with the localized text of a key. Installed with ADManager::SetFeedback once the widgets
// exist.
#include "game/services/IAdFeedback.h"

namespace game {

class UIAdFeedback : public IAdFeedback {
public:
    void ShowIndicator() override;
    void HideIndicator() override;
    void ShowToast(const std::string& key) override;
};

} // namespace game
