#pragma once
// IAdFeedback — what the ad policy shows the player: the busy indicator around a request and a
// toast with the localized text of a key. The interface sets one up when its widgets exist.
#include <string>

namespace game {

class IAdFeedback {
public:
    virtual ~IAdFeedback() = default;
    virtual void ShowIndicator() = 0;
    virtual void HideIndicator() = 0;
    // key: a localization key ("error.message.adnotready").
    virtual void ShowToast(const std::string& key) = 0;
};

} // namespace game
