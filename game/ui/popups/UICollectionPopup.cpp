/*
 * Keeps a row of pet cells in step with the kind list and drives its scrolling. Show walks the
 * kinds, makes the cells that are missing through AddCell and refills the rest, then activates the
 * popup. On the run's first opening it also starts SortList, which moves the row one frame later.
 * From then on LateUpdate reads the scroll position to switch the side arrows, and ScrollPages
 * turns the row by whole cells.
 */
#include "game/ui/popups/UICollectionPopup.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/ui/RectTransform.h"
#include "game/data/AnimalListObject.h"
#include "game/profile/UserManager.h"
#include "game/sound/SoundEffect.h"
#include "game/ui/popups/PopupPetModel.h"

namespace game {

void UICollectionPopup::Show() {
    const int kinds = AnimalListObject::Instance().KindCount();
    for (int i = 0; i < kinds; ++i) {
        // AddCell appends, so a missing cell must be made in index order. A slot that exists but
        // is empty is skipped and not built again.
        UICollectionCell* cell = static_cast<int>(cells.size()) < i + 1 ? AddCell(i) : cells[i].Get();
        if (cell == nullptr) {
            continue;
        }
        cell->SetCell(i + 1, PopupPetModel::WorldTemplate(i + 1));
    }
    gameObject().SetActive(true);
    if (isFirstOpen) {
        StopRoutine(kSortListRoutine);
        StartRoutine(kSortListRoutine, SortList());
    }
    isFirstOpen = false;
}

// Appends the cell for kind index + 1 and widens the content to reach past it. With padding 16,
// pitch 196 and a cell 180 wide, index 3 sits at x = 604 and needs a width of 604 + 180 + 16 =
// 800.
UICollectionCell* UICollectionPopup::AddCell(int index) {
    engine::RectTransform* content = scrollRect->content();
    engine::GameObject* go = cellTemplate.Instantiate(&content->transform());
    UICollectionCell* cell = go != nullptr ? go->GetComponent<UICollectionCell>() : nullptr;
    // Kept even when empty, so cells[i] stays kind i + 1.
    cells.emplace_back(cell);
    if (cell == nullptr) {
        engine::Log::Error("UICollectionPopup >>> the cell template makes no UICollectionCell");
        return nullptr;
    }
    go->SetName("Cell " + std::to_string(index + 1));
    if (auto* rect = go->GetComponent<engine::RectTransform>()) {
        rect->SetAnchors({0.0f, 0.5f}, {0.0f, 0.5f});
        rect->SetPivot({0.0f, 0.5f});
        rect->SetAnchoredPosition({cellPadding + static_cast<float>(index) * cellPitch, 0.0f});
        const float right =
            cellPadding + static_cast<float>(index) * cellPitch + rect->sizeDelta().x + cellPadding;
        // The width only grows, so content already wide enough keeps its size.
        if (content->rect().width < right) {
            content->SetSizeWithCurrentAnchors(engine::RectTransform::Axis::Horizontal, right);
        }
    }
    return cell;
}

float UICollectionPopup::SortPosition(int lastEnabledPetId, int kinds) {
    // With two kinds or fewer the whole row fits and the formula has no value; a first kind
    // would give a negative one, which scrolls past the row's start.
    if (kinds <= 2) {
        return 0.0f;
    }
    // With 8 kinds and 5 as the last enabled one this gives (5 - 2) / (8 - 2) = 0.5; kind 1 gives
    // -1/6, clamped to 0.
    const float p = (static_cast<float>(lastEnabledPetId) - 2.0f) / (static_cast<float>(kinds) - 2.0f);
    return std::clamp(p, 0.0f, 1.0f);
}

engine::Routine UICollectionPopup::SortList() {
    scrollRect->StopMovement();
    co_await engine::NextFrame{};
    // The profile and the kind count are read after the wait, not when Show was called.
    scrollRect->SetNormalizedPosition(
        {SortPosition(UserManager::Instance()->LastEnabledPetId(), AnimalListObject::Instance().KindCount()),
         0.0f});
}

int UICollectionPopup::CellsShown() const {
    const engine::ScrollRect* scroll = scrollRect.Get();
    const engine::RectTransform* view = scroll != nullptr ? scroll->viewport() : nullptr;
    if (view == nullptr || cellPitch <= 0.0f) {
        return 1;
    }
    // A view 604 wide with padding 16 and pitch 196 gives 588 / 196 = 3. The small addend keeps a
    // quotient just under a whole number from being cut down to the one below.
    return std::max(1, static_cast<int>((view->rect().width - cellPadding) / cellPitch + 1e-3f));
}

void UICollectionPopup::ScrollPages(int pages) {
    engine::ScrollRect* scroll = scrollRect.Get();
    if (scroll == nullptr || pages == 0) {
        return;
    }
    SoundEffect::Play(AudioClipType::touch);
    // Pages become cells here: -1 page with three cells shown steps by -3.
    scroll->StepBy({static_cast<float>(pages * CellsShown()), 0.0f});
}

void UICollectionPopup::OnClickCloseButton() {
    SoundEffect::Play(AudioClipType::touch);
    gameObject().SetActive(false);
}

void UICollectionPopup::OnEnable() {
    SoundEffect::Play(AudioClipType::open);
}

void UICollectionPopup::OnDisable() {
    if (!gameObject().IsDestroying()) {
        SoundEffect::Play(AudioClipType::open);
    }
}

void UICollectionPopup::LateUpdate() {
    const engine::ScrollRect* scroll = scrollRect.Get();
    const engine::RectTransform* view = scroll != nullptr ? scroll->viewport() : nullptr;
    const engine::RectTransform* content = scroll != nullptr ? scroll->content() : nullptr;
    if (view == nullptr || content == nullptr) {
        return;
    }
    // Half a pixel either way counts as the edge.
    const bool scrolls = content->rect().width > view->rect().width + 0.5f;
    const float at = scroll->horizontalNormalizedPosition();
    // Half a pixel as a share of the hidden width: content 800 in a view of 604 gives 0.5 / 196,
    // about 0.0026. The floor of 1 avoids dividing by zero or a negative width when the whole row
    // fits.
    const float slack = 0.5f / std::max(1.0f, content->rect().width - view->rect().width);
    if (engine::GameObject* left = moreLeft.Get()) {
        left->SetActive(scrolls && at > slack);
    }
    if (engine::GameObject* right = moreRight.Get()) {
        right->SetActive(scrolls && at < 1.0f - slack);
    }
}

bool UICollectionPopup::IsOpen() const {
    return gameObject().activeSelf();
}

} // namespace game
