#pragma once
// IGameServices — the game-services platform as the options popup uses it: set the client up and
// make it the active social platform, sign the local user in, report achievement progress, and
// show the platform's achievements screen. Callbacks arrive on the main thread.
#include <functional>
#include <string>

namespace game {

class IGameServices {
public:
    // success, and the platform's error text when it failed.
    using AuthenticateCallback = std::function<void(bool success, const std::string& error)>;
    using ReportCallback = std::function<void(bool success)>;

    virtual ~IGameServices() = default;

    // The local user is signed in.
    virtual bool IsAuthenticated() const = 0;
    // Sets the client up with its default configuration and makes it the active social platform.
    virtual void Activate() = 0;
    // Signs the local user in; done may be empty.
    virtual void Authenticate(AuthenticateCallback done) = 0;
    // Progress of one achievement in percent (100 = unlocked); done may be empty.
    virtual void ReportProgress(const std::string& achievementId, double percent, ReportCallback done) = 0;
    virtual void ShowAchievementsUI() = 0;
};

} // namespace game
