/*
 * Switches a strip of tabs by setting the look of every button on each selection rather than
 * tracking what changed. The select calls all end in changeTabState, which does nothing until
 * Initialize has run; after that it goes over the buttons, stores the index and, if asked, raises
 * TabChanged. The view and caption lists may be short or empty, because a lookup past their end
 * gives nullptr and that part is skipped.
 */
#include "game/ui/popups/TabView.h"

#include "engine/core/Transform.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"

namespace game {
namespace {

template <typename T> T* At(const std::vector<engine::Ref<T>>& list, int index) {
    return index >= 0 && index < static_cast<int>(list.size()) ? list[static_cast<std::size_t>(index)].Get()
                                                               : nullptr;
}

} // namespace

// Resetting the previous index to -1 makes the next selection of a real tab report as not
// re-selected, even when this is called a second time.
void TabView::Initialize(bool isDisplayDefaultTabView) {
    m_isEnable = true;
    m_beforeActiveTabIndex = -1;
    if (isDisplayDefaultTabView) {
        changeTabState(m_defaultTabIndex, true);
    }
}

void TabView::DisplayDefaultTabView() {
    changeTabState(m_defaultTabIndex, true);
}

void TabView::Tab(int index) {
    changeTabState(index, true);
}

void TabView::Tab(int index, bool /*playTabSound*/) {
    changeTabState(index, true);
}

void TabView::TabForDontSendEvent(int index) {
    changeTabState(index, false);
}

void TabView::changeTabState(int tabIndex, bool sendEvent) {
    if (!m_isEnable) {
        return;
    }
    // The loop counts buttons, so a view with no button at its index is not switched here. An
    // index out of range leaves every tab unselected, yet is still stored and sent.
    for (int i = 0; i < static_cast<int>(m_tabButtons.size()); ++i) {
        enableView(i, i == tabIndex);
        changeTabIcon(i, i == tabIndex);
        changeTabSize(i, i == tabIndex);
    }
    m_currentActiveTabIndex = tabIndex;
    if (sendEvent) {
        TabChanged.Raise(tabIndex, tabIndex == m_beforeActiveTabIndex);
    }
    // A handler may have selected another tab meanwhile.
    m_beforeActiveTabIndex = m_currentActiveTabIndex;
}

void TabView::enableView(int tabIndex, bool enable) {
    if (engine::GameObject* view = At(m_viewObjects, tabIndex)) {
        view->SetActive(enable);
    }
    engine::Button* button = At(m_tabButtons, tabIndex);
    engine::GameObject* parent = enable ? m_enableParent.Get() : m_disableParent.Get();
    if (button != nullptr && parent != nullptr) {
        button->transform().SetParent(&parent->transform(), false);
    }
}

void TabView::changeTabIcon(int tabIndex, bool enable) {
    const std::string& sprite = enable ? m_enableSprite : m_disableSprite;
    if (engine::Button* button = At(m_tabButtons, tabIndex); button != nullptr && !sprite.empty()) {
        if (auto* image = button->GetComponent<engine::Image>()) {
            image->SetSprite(sprite);
            image->SetEnabled(true);
        }
    }
    if (engine::Text* caption = At(m_text, tabIndex)) {
        caption->SetColor(enable ? m_enableTabTextColor : m_disableTabTextColor);
    }
}

void TabView::changeTabSize(int tabIndex, bool enable) {
    const engine::Vector2 size = enable ? m_enableTabSize : m_disableTabSize;
    // Only a size that is zero both ways is skipped; {0, 40} would still be applied.
    if (size.x == 0.0f && size.y == 0.0f) {
        return;
    }
    if (engine::Button* button = At(m_tabButtons, tabIndex)) {
        if (auto* rect = button->GetComponent<engine::RectTransform>()) {
            rect->SetSizeDelta(size);
        }
    }
}

} // namespace game
