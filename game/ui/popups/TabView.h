#pragma once
// TabView — a strip of tab buttons with one view per tab and selected / unselected looks (sprite,
// caption colour, parent, size). Selecting a tab raises TabChanged with the index and whether that
// tab was the one selected before. Nothing happens until Initialize. The layout wires each tab
// button's click to Tab(i).
#include <string>
#include <vector>

#include "engine/core/Color.h"
#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/core/Vector2.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "game/sound/AudioClipType.h"

namespace game {

class TabView : public engine::Component {
public:
    // Set in the layout. Optional ones are empty / zero when unused.
    std::vector<engine::Ref<engine::Button>> m_tabButtons;
    std::vector<engine::Ref<engine::GameObject>> m_viewObjects; // optional, one per tab
    int m_defaultTabIndex = 0;
    std::string m_enableSprite;                    // optional: sprite of the selected tab button
    std::string m_disableSprite;                   // optional: sprite of the others
    std::vector<engine::Ref<engine::Text>> m_text; // optional tab captions
    engine::Color m_enableTabTextColor = engine::Color::White();
    engine::Color m_disableTabTextColor = engine::Color::White();
    engine::Ref<engine::GameObject> m_enableParent;  // optional: the selected button moves here
    engine::Ref<engine::GameObject> m_disableParent; // optional: the others move here
    engine::Vector2 m_enableTabSize;                 // zero: leave the size alone
    engine::Vector2 m_disableTabSize;
    AudioClipType m_tabSFX = AudioClipType::touch; // kept for the layout; not played

    // (selected index, re-selected: the same tab was selected before).
    engine::Event<int, bool> TabChanged;

    // Enables the view; with isDisplayDefaultTabView the default tab is selected (with the event).
    void Initialize(bool isDisplayDefaultTabView);
    void DisplayDefaultTabView();
    // Select with the event; the sound flag is not used.
    void Tab(int index);
    void Tab(int index, bool playTabSound);
    // Select without the event.
    void TabForDontSendEvent(int index);
    // Does nothing: tabs make no sound of their own.
    void PlayTabSound() {}

    const std::vector<engine::Ref<engine::Button>>& TabButtons() const { return m_tabButtons; }
    bool IsEnable() const { return m_isEnable; }
    int CurrentActiveTabIndex() const { return m_currentActiveTabIndex; }

protected:
    // Shows view tabIndex exactly when enable; moves its button under the matching parent.
    virtual void enableView(int tabIndex, bool enable);
    // The matching sprite on the button's image and colour on its caption, when set.
    virtual void changeTabIcon(int tabIndex, bool enable);
    void changeTabSize(int tabIndex, bool enable);

private:
    void changeTabState(int tabIndex, bool sendEvent);

    bool m_isEnable = false;
    int m_currentActiveTabIndex = 0;
    int m_beforeActiveTabIndex = -1;
};

} // namespace game
