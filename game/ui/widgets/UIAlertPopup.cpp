/*
 * Shows a message with one or two buttons and runs the matching callback. DrawPopup stores both
 * callbacks, lays out the texts and activates the object; either click goes through Press, which
 * hides it and then runs the stored action. A title waiting in m_nextTitle serves one draw and is
 * then cleared.
 */
#include "game/ui/widgets/UIAlertPopup.h"

#include "game/data/LogicDataManager.h"
#include "game/sound/SoundEffect.h"

namespace game {

void UIAlertPopup::OnEnable() {
    SoundEffect::Play(AudioClipType::open);
}

void UIAlertPopup::OnDisable() {
    SoundEffect::Play(AudioClipType::open);
}

void UIAlertPopup::DrawPopup(const std::string& message, bool useTwoButton, std::function<void()> action1,
                             std::function<void()> action2, const std::string& button1Message,
                             const std::string& button2Message) {
    button1 = std::move(action1);
    button2 = std::move(action2);
    StringBagStorage& bag = LogicDataManager::Instance()->StringBag();
    textMessage->SetText(message);
    auto* messageRect = textMessage->gameObject().GetComponent<engine::RectTransform>();
    // The untitled position and size are taken once, before the first draw moves anything; reading
    // them again after a titled draw would record the titled layout as home.
    if (messageRect != nullptr && !m_hasMessageHome) {
        m_messageHome = messageRect->anchoredPosition();
        m_messageHomeSize = messageRect->sizeDelta();
        m_hasMessageHome = true;
    }
    const bool titled = textTitle && !m_nextTitle.empty();
    if (textTitle) {
        textTitle->SetText(m_nextTitle);
        textTitle->gameObject().SetActive(titled);
    }
    if (messageRect != nullptr) {
        messageRect->SetAnchoredPosition(titled ? messageTitledPosition : m_messageHome);
        messageRect->SetSizeDelta(titled ? engine::Vector2{m_messageHomeSize.x, messageTitledHeight}
                                         : m_messageHomeSize);
    }
    m_nextTitle.clear();
    cancelButton->SetActive(useTwoButton);
    if (engine::RectTransform* okay = okayButton.Get()) {
        // A lone button is centred at the pair's height: a pair position of (-120, 40) would
        // become (0, 40).
        okay->SetAnchoredPosition(useTwoButton ? okayPairPosition
                                               : engine::Vector2{0.0f, okayPairPosition.y});
    }
    textOkayButton->SetText(button1Message.empty() ? bag.GetString("ui.ok") : button1Message);
    textCancelButton->SetText(button2Message.empty() ? bag.GetString("ui.cancel") : button2Message);
    gameObject().SetActive(true);
}

void UIAlertPopup::OnClickOkayButton() {
    Press(button1);
}

void UIAlertPopup::OnClickCancelButton() {
    Press(button2);
}

void UIAlertPopup::Press(const std::function<void()>& action) {
    SoundEffect::Play(AudioClipType::touch);
    // A copy: the action may draw the next alert, which replaces the stored ones.
    const std::function<void()> run = action;
    // Hidden before the action runs, since an action that draws the next alert activates this same
    // object and a later hide would close it.
    gameObject().SetActive(false);
    if (run) {
        run();
    }
}

} // namespace game
