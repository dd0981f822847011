/*
 * Hides both stage result panels at once or hands the fail panel its continue flag; Bind has to
 * come first, because the other calls go straight through the stored references.
 */
#include "game/ui/main/UIMainResultPanels.h"

#include "engine/core/GameObject.h"
#include "game/ui/main/UIClear.h"
#include "game/ui/main/UIFail.h"

namespace game {

void UIMainResultPanels::Bind(UIClear* clear, UIFail* fail) {
    uiClear = engine::Ref<UIClear>(clear);
    uiFail = engine::Ref<UIFail>(fail);
}

void UIMainResultPanels::HideAll() {
    uiClear->gameObject().SetActive(false);
    uiFail->gameObject().SetActive(false);
}

void UIMainResultPanels::ShowFail(bool isContinue) {
    uiFail->SetFailUI(isContinue);
}

} // namespace game
