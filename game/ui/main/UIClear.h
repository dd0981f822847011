#pragma once
// UIClear — the stage-clear panel: the kinds the clear unlocks (one slot each, as many as the panel
// has), then the next stage or the menu. The pen shows it through PenClearPanel before it raises
// the highest kind and the level, so the panel reads the kinds about to unlock.
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/world/PenClearPanel.h"

namespace game {

class UIMain;

class UIClear : public engine::Component, public PenClearPanel {
public:
    engine::Ref<UIMain> uiMain;
    // One slot object, model anchor and name text per kind shown; the three lists have one length.
    std::vector<engine::Ref<engine::GameObject>> NextList;
    std::vector<engine::Ref<engine::GameObject>> NextAnimalList;
    std::vector<engine::Ref<engine::Text>> NameList;
    // The banner announcing new kinds.
    engine::Ref<engine::GameObject> NewText;
    // Distance between neighbouring slots; the slots shown are centred on the panel. 0 leaves
    // them where the layout put them.
    float slotSpacing = 0.0f;
    // The card, and its height with and without new kinds: a clear that unlocks nothing draws a
    // shorter card (with `NoNewBand` in the middle) instead of an empty band. 0 keeps the height.
    engine::Ref<engine::RectTransform> card;
    float cardHeight = 0.0f;
    float compactCardHeight = 0.0f;
    engine::Ref<engine::GameObject> NoNewBand;

    void SetClearUI() override;
    void OnClickMenuBt();
    void GameClear();
    void OnClickNextBt();

private:
    void CentreShownSlots();
};

} // namespace game
