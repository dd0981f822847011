#pragma once
// LocalGameServices — game services kept on this device: the signed-in user is the local player of
// this installation, achievement progress lives in the preference store ("gameservices.<id>",
// percent as a float, never lowered), and the achievements screen is a screen of the game that
// the presenter opens. Reports of identifiers it does not know fail; so does anything before
// Activate and Authenticate.
#include <functional>
#include <string>
#include <vector>

#include "game/ui/options/IGameServices.h"

namespace game {

class LocalGameServices : public IGameServices {
public:
    static constexpr const char* kKeyPrefix = "gameservices.";

    struct Achievement {
        std::string id;
        // Player level that earns it (its title).
        int level = 0;
        double percent = 0.0;
        bool Unlocked() const { return percent >= 100.0; }
    };
    using Presenter = std::function<void(const std::vector<Achievement>&)>;

    // known: the identifiers and levels of the game's achievements, in display order (empty
    // identifiers are left out). presenter opens the achievements screen.
    LocalGameServices(std::vector<Achievement> known, Presenter presenter);

    bool IsAuthenticated() const override { return m_signedIn; }
    void Activate() override { m_active = true; }
    void Authenticate(AuthenticateCallback done) override;
    void ReportProgress(const std::string& achievementId, double percent, ReportCallback done) override;
    void ShowAchievementsUI() override;

    // The known achievements with their stored progress.
    std::vector<Achievement> Achievements() const;
    // Makes the next sign-ins fail with this error; "" lets them succeed again.
    void SetSignInError(std::string error) { m_signInError = std::move(error); }

private:
    std::vector<Achievement> m_known;
    Presenter m_presenter;
    bool m_active = false;
    bool m_signedIn = false;
    std::string m_signInError;
};

} // namespace game
