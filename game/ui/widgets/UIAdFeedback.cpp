#include "game/ui/widgets/UIAdFeedback.h"

#include "engine/core/Log.h"
#include "game/ui/widgets/UIIndicator.h"
#include "game/ui/widgets/UIToastMessage.h"

namespace game {

void UIAdFeedback::ShowIndicator() {
    UIIndicator::Display(true, true);
}

void UIAdFeedback::HideIndicator() {
    UIIndicator::Display(false, true);
}

void UIAdFeedback::ShowToast(const std::string& key) {
    // Logged too, so a run without a screen (or its log afterwards) shows what the player saw.
    engine::Log::Info("ADManager >>> toast " + key);
    UIToastMessage::ShowLocalized(key);
}

} // namespace game
