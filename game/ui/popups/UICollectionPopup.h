#pragma once
// UICollectionPopup — every pet kind in a horizontally scrolling row of cells. Each opening
// refills all cells, so they show the state of the moment; the first opening of the app's run
// scrolls the row toward the player's highest kind.
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Prefab.h"
#include "engine/core/Ref.h"
#include "engine/routine/Routine.h"
#include "engine/ui/ScrollRect.h"
#include "game/ui/main/MainScreenPopup.h"
#include "game/ui/popups/UICollectionCell.h"

namespace game {

class UICollectionPopup : public engine::Component, public MainScreenPopup {
public:
    static constexpr const char* kSortListRoutine = "sortList";

    // True when the app starts, false after the first opening (the scroll of sortList then stays
    // the player's). Lives for the run, across scene loads.
    static inline bool isFirstOpen = true;

    // Layout references. Cells made from cellTemplate go under the scroll view's content, cell i
    // at x = cellPadding + i × cellPitch from its left edge; the content is widened to hold them.
    engine::Prefab cellTemplate;
    engine::Ref<engine::ScrollRect> scrollRect;
    float cellPitch = 200.0f;
    float cellPadding = 20.0f;
    // May start with cells placed in the layout.
    std::vector<engine::Ref<UICollectionCell>> cells;
    // Optional arrows shown while the row has more to that side; tapped, they call ScrollPages.
    engine::Ref<engine::GameObject> moreLeft;
    engine::Ref<engine::GameObject> moreRight;

    // Fills every cell and opens the popup.
    void Show() override;
    void OnClickCloseButton();
    // Turns the row by `pages` views' worth of whole cells (negative: back), easing there.
    void ScrollPages(int pages);
    // Whole cells the view shows at once (at least one).
    int CellsShown() const;

    void OnEnable() override;
    void OnDisable() override;
    void LateUpdate() override;

    // MainScreenPopup.
    bool IsOpen() const override;
    void OnBackKey() override { OnClickCloseButton(); }

    // The scroll position sortList sets: ((last − 2) / (kinds − 2), 0), kept inside 0..1.
    static float SortPosition(int lastEnabledPetId, int kinds);

private:
    engine::Routine SortList();
    UICollectionCell* AddCell(int index);
};

} // namespace game
