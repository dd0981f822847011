/*
 * Writes one info line to the log for each request to show or hide the busy indicator or show a
 * toast.
 */
#include "game/services/LogAdFeedback.h"

#include "engine/core/Log.h"

namespace game {

void LogAdFeedback::ShowIndicator() {
    engine::Log::Info("ADManager >>> busy indicator shown");
}

void LogAdFeedback::HideIndicator() {
    engine::Log::Info("ADManager >>> busy indicator hidden");
}

void LogAdFeedback::ShowToast(const std::string& key) {
    engine::Log::Info("ADManager >>> toast " + key);
}

} // namespace game
