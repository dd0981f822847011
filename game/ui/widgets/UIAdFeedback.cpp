#include "game/ui/widgets/UIAdFeedback.h"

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
    UIToastMessage::ShowLocalized(key);
}

} // namespace game
