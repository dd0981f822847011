#pragma once
// UIMainPopupQueue — the main screen's popups as one part: the registry of every popup, the queue
// that opens them one at a time (never over an open popup or a tutorial), the popups a stage holds
// back until the menu shows again, and the back key. UIMain owns it and runs it every frame.
#include <cstddef>
#include <functional>
#include <memory>
#include <vector>

#include "engine/core/Ref.h"
#include "game/ui/main/MainScreenPopups.h"

namespace game {

class UIAlertPopup;
class UIQuitGamePopup;

class UIMainPopupQueue {
public:
    // Back orders of the screen's own widgets: the alert opens over everything, the quit popup
    // is offered only when nothing else is open.
    static constexpr int kAlertBackOrder = 0;
    static constexpr int kQuitBackOrder = 1000;

    // tutorialRunning: whether a tutorial holds the queue and takes the back key.
    explicit UIMainPopupQueue(std::function<bool()> tutorialRunning);
    ~UIMainPopupQueue();
    UIMainPopupQueue(const UIMainPopupQueue&) = delete;
    UIMainPopupQueue& operator=(const UIMainPopupQueue&) = delete;

    // The screen's alert and quit popups (layout references), registered like the others.
    void SetWidgets(UIAlertPopup* alert, UIQuitGamePopup* quit);
    UIAlertPopup* Alert() const { return m_alert.Get(); }
    UIQuitGamePopup* Quit() const { return m_quit.Get(); }

    MainScreenPopups& Registry() { return m_registry; }
    const MainScreenPopups& Registry() const { return m_registry; }

    // index −1 appends; any other index inserts there (past the end: appended, with a warning).
    // While a stage runs only its own popups (stageOwned) are queued; the rest wait for LeaveStage.
    void Show(std::function<void()> action, int index, bool stageOwned);
    void EnterStage() { m_inStage = true; }
    // The stage and its panel are over: what it held back joins the queue, in order.
    void LeaveStage();
    bool InStage() const { return m_inStage; }

    std::size_t QueuedCount() const { return m_actions.size(); }
    std::size_t HeldCount() const { return m_held.size(); }
    void ClearQueued() { m_actions.clear(); }

    // A popup that holds the queue is open.
    bool IsPopupOpen() const;
    // Once a frame: runs the first queued action when nothing holds the queue.
    void Step();
    // The device back key: the open popup of the lowest back order, else the quit popup opens.
    void BackKey();

private:
    class WidgetPopup;

    std::function<bool()> m_tutorialRunning;
    MainScreenPopups m_registry;
    engine::Ref<UIAlertPopup> m_alert;
    engine::Ref<UIQuitGamePopup> m_quit;
    std::unique_ptr<WidgetPopup> m_alertPlug;
    std::unique_ptr<WidgetPopup> m_quitPlug;
    // Deferred popup actions; one runs per frame while nothing holds the queue.
    std::vector<std::function<void()>> m_actions;
    // From a stage's start until the menu: the stage (its panels included) holds other popups back.
    bool m_inStage = false;
    std::vector<std::function<void()>> m_held;
};

} // namespace game
