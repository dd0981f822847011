#pragma once
// UIMainResultPanels — the stage's two result panels on the main screen: the clear panel and the
// fail panel. Neither counts as a popup: they do not hold the popup queue.
#include "engine/core/Ref.h"

namespace game {

class UIClear;
class UIFail;

class UIMainResultPanels {
public:
    // Layout references, set by the scene builder.
    void Bind(UIClear* clear, UIFail* fail);

    UIClear* Clear() const { return uiClear.Get(); }
    UIFail* Fail() const { return uiFail.Get(); }
    // The menu (or a new stage) is on: neither panel stays.
    void HideAll();
    // The countdown ran out: the fail panel, with a continue unless the stage had its one.
    void ShowFail(bool isContinue);

private:
    engine::Ref<UIClear> uiClear;
    engine::Ref<UIFail> uiFail;
};

} // namespace game
