/*
 * Decides when a popup of the main screen may open. Show puts an action in the queue, or in the
 * held list while a stage runs; LeaveStage moves the held ones over, and Step runs one action per
 * call once neither a tutorial nor an open popup blocks it. The back key goes through the same
 * registry that tells whether a popup is open.
 */
#include "game/ui/main/UIMainPopupQueue.h"

#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "game/ui/widgets/UIAlertPopup.h"
#include "game/ui/widgets/UIQuitGamePopup.h"

namespace game {

// The screen's own widget popups as the registry sees them: open while their object is active.
class UIMainPopupQueue::WidgetPopup : public MainScreenPopup {
public:
    WidgetPopup(engine::GameObject& object, std::function<void()> back)
        : m_object(&object), m_back(std::move(back)) {}
    bool IsOpen() const override { return m_object && m_object->activeSelf(); }
    void Show() override {
        if (m_object) {
            m_object->SetActive(true);
        }
    }
    void OnBackKey() override { m_back(); }

private:
    engine::Ref<engine::GameObject> m_object;
    std::function<void()> m_back;
};

UIMainPopupQueue::UIMainPopupQueue(std::function<bool()> tutorialRunning)
    : m_tutorialRunning(std::move(tutorialRunning)) {}

// Defined here because the unique_ptr members need the complete WidgetPopup, which only this file
// has.
UIMainPopupQueue::~UIMainPopupQueue() = default;

void UIMainPopupQueue::SetWidgets(UIAlertPopup* alert, UIQuitGamePopup* quit) {
    m_alert = engine::Ref<UIAlertPopup>(alert);
    m_quit = engine::Ref<UIQuitGamePopup>(quit);
    m_alertPlug.reset();
    m_quitPlug.reset();
    if (alert != nullptr) {
        // The callback keeps a Ref, so a back key after the widget is gone does nothing.
        engine::Ref<UIAlertPopup> ref(alert);
        // The back key on the alert is its second button.
        m_alertPlug = std::make_unique<WidgetPopup>(alert->gameObject(), [ref] {
            if (UIAlertPopup* a = ref.Get()) {
                a->OnClickCancelButton();
            }
        });
    }
    if (quit != nullptr) {
        engine::Ref<UIQuitGamePopup> ref(quit);
        m_quitPlug = std::make_unique<WidgetPopup>(quit->gameObject(), [ref] {
            if (UIQuitGamePopup* q = ref.Get()) {
                q->OnClickCloseButton();
            }
        });
    }
    // The registry is handed raw pointers; the plugs stay owned by this queue.
    m_registry.Register(m_alertPlug.get(), MainScreenPopups::Traits("alert", kAlertBackOrder).NotToured(),
                        alert);
    m_registry.Register(m_quitPlug.get(), MainScreenPopups::Traits("quit", kQuitBackOrder).NotToured(), quit);
}

void UIMainPopupQueue::Show(std::function<void()> action, int index, bool stageOwned) {
    // A held action loses its index: LeaveStage appends it whatever place was asked for.
    if (m_inStage && !stageOwned) {
        // A new kind found mid-stage must not open over the running countdown.
        m_held.push_back(std::move(action));
        return;
    }
    // With three actions queued, index 0 goes first and 2 goes before the last; 3 already counts
    // as past the end.
    if (index < 0 || index >= static_cast<int>(m_actions.size())) {
        if (index != -1) {
            engine::Log::Warning("UIMain ShowPopup >>> index " + std::to_string(index) +
                                 " past the queue, appended");
        }
        m_actions.push_back(std::move(action));
        return;
    }
    m_actions.insert(m_actions.begin() + index, std::move(action));
}

void UIMainPopupQueue::LeaveStage() {
    m_inStage = false;
    // Held actions line up behind those already queued, so the stage's own popups come first.
    for (auto& held : m_held) {
        m_actions.push_back(std::move(held));
    }
    m_held.clear();
}

bool UIMainPopupQueue::IsPopupOpen() const {
    return m_registry.AnyOpenHoldingQueue();
}

void UIMainPopupQueue::Step() {
    if (m_tutorialRunning() || IsPopupOpen() || m_actions.empty()) {
        return;
    }
    // Taken out before it runs, so an action that queues another cannot lose or repeat one.
    std::function<void()> action = std::move(m_actions.front());
    m_actions.erase(m_actions.begin());
    // An empty action is dropped, yet it still uses up this call's turn.
    if (action) {
        action();
    }
}

void UIMainPopupQueue::BackKey() {
    if (m_tutorialRunning()) {
        return;
    }
    if (MainScreenPopup* open = m_registry.BackKeyTarget()) {
        open->OnBackKey();
        return;
    }
    // Opened directly, not through the queue, so neither queued actions nor a running stage delay
    // it.
    if (UIQuitGamePopup* quit = m_quit.Get()) {
        quit->gameObject().SetActive(true);
    }
}

} // namespace game
