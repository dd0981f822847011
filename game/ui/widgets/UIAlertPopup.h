#pragma once
// UIAlertPopup — a message with one or two buttons. Each button closes the popup and then runs its
// action; the back key acts as the second button. Opening and closing play the "open" sound.
#include <functional>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/core/Vector2.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

namespace game {

class UIAlertPopup : public engine::Component {
public:
    engine::Ref<engine::Text> textMessage;
    // Optional title over the message, shown for the next DrawPopup that has one (SetNextTitle);
    // the message moves down under it (messageTitledPosition/Height), else it has the card.
    engine::Ref<engine::Text> textTitle;
    engine::Vector2 messageTitledPosition;
    float messageTitledHeight = 0.0f;
    // The second button's object; shown only for two-button alerts.
    engine::Ref<engine::GameObject> cancelButton;
    // The okay button and where it stands beside the cancel button; alone it stands centred
    // (same height). Optional.
    engine::Ref<engine::RectTransform> okayButton;
    engine::Vector2 okayPairPosition;
    engine::Ref<engine::Text> textOkayButton;
    engine::Ref<engine::Text> textCancelButton;
    // Actions of the two buttons (empty: the button only closes). Kept until the next DrawPopup.
    std::function<void()> button1;
    std::function<void()> button2;

    void OnEnable() override;
    void OnDisable() override;

    // Fills and shows the alert. Empty labels fall back to the string-bag "ui.ok" / "ui.cancel".
    void DrawPopup(const std::string& message, bool useTwoButton, std::function<void()> action1,
                   std::function<void()> action2, const std::string& button1Message,
                   const std::string& button2Message);
    // The title of the next DrawPopup only.
    void SetNextTitle(const std::string& title) { m_nextTitle = title; }
    void OnClickOkayButton();
    // Also the back key's action while the alert is open.
    void OnClickCancelButton();

private:
    void Press(const std::function<void()>& action);

    std::string m_nextTitle;
    bool m_hasMessageHome = false;
    engine::Vector2 m_messageHome;
    engine::Vector2 m_messageHomeSize;
};

} // namespace game
