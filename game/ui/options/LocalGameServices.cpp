/*
 * Answers the game-services calls locally, with the preferences as the store for progress.
 * Activate must come before Authenticate, and a successful Authenticate before ReportProgress,
 * which otherwise reports false. ReportProgress writes and Achievements reads the same prefixed
 * keys, while m_known supplies the accepted identifiers, their levels and their order. The
 * callbacks run before the call that received them returns.
 */
#include "game/ui/options/LocalGameServices.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Log.h"
#include "engine/prefs/Prefs.h"

namespace game {

LocalGameServices::LocalGameServices(std::vector<Achievement> known, Presenter presenter)
    : m_presenter(std::move(presenter)) {
    for (Achievement& a : known) {
        if (!a.id.empty()) {
            m_known.push_back(std::move(a));
        }
    }
}

void LocalGameServices::Authenticate(AuthenticateCallback done) {
    std::string error;
    if (!m_active) {
        error = "the game-services client is not the active platform";
    } else if (!m_signInError.empty()) {
        error = m_signInError;
    }
    // Decided afresh at each call, so a failed attempt also signs out a user who was signed in.
    m_signedIn = error.empty();
    if (done) {
        done(m_signedIn, error);
    }
}

void LocalGameServices::ReportProgress(const std::string& achievementId, double percent,
                                       ReportCallback done) {
    const auto known = std::find_if(m_known.begin(), m_known.end(),
                                    [&](const Achievement& a) { return a.id == achievementId; });
    bool ok = false;
    if (!m_signedIn) {
        engine::Log::Warning("LocalGameServices ReportProgress >>> not signed in: " + achievementId);
    } else if (known == m_known.end()) {
        engine::Log::Warning("LocalGameServices ReportProgress >>> unknown achievement: " + achievementId);
    } else if (!std::isfinite(percent)) {
        engine::Log::Warning("LocalGameServices ReportProgress >>> bad progress for " + achievementId);
    } else {
        const std::string key = kKeyPrefix + achievementId;
        const float stored = engine::Prefs::GetFloat(key, 0.0f);
        // With 40 stored, a report of 130 stores 100, while a report of 30 leaves 40 in place and
        // still counts as a success.
        const float value = std::clamp(static_cast<float>(percent), 0.0f, 100.0f);
        // Progress never goes back.
        if (value > stored) {
            engine::Prefs::SetFloat(key, value);
        }
        ok = true;
    }
    if (done) {
        done(ok);
    }
}

void LocalGameServices::ShowAchievementsUI() {
    if (!m_presenter) {
        engine::Log::Warning("LocalGameServices ShowAchievementsUI >>> no achievements screen");
        return;
    }
    m_presenter(Achievements());
}

std::vector<LocalGameServices::Achievement> LocalGameServices::Achievements() const {
    std::vector<Achievement> out = m_known;
    for (Achievement& a : out) {
        // Overwrites the copy's percent only; the values in m_known are never used as progress.
        a.percent = engine::Prefs::GetFloat(kKeyPrefix + a.id, 0.0f);
    }
    return out;
}

} // namespace game
