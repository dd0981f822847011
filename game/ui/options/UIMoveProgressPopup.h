#pragma once
// UIMoveProgressPopup — "Move progress" in the options popup: the player's whole profile as a
// transfer code (copied through the native bridge and shown, to copy by hand), a code entered
// here (pasted or typed, through engine::TextPrompt), and the same code in a file where the
// platform has files. An entered code is shown next to this device's progress and replaces it
// only when the player says so; a refused code says why and changes nothing. After an import the
// game starts again from the new profile.
//
// Pages: "Page Menu" (the four actions and a message line), "Page Code" (the code), "Page
// Compare" (this device, the code, Replace / Keep mine).
#include <string>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/ui/Text.h"
#include "game/profile/ProfileTransfer.h"
#include "game/profile/TransferCode.h"

namespace game {

class UIMoveProgressPopup : public engine::Component {
public:
    enum class Page { Menu, Code, Compare };

    engine::Ref<engine::GameObject> pageMenu;
    engine::Ref<engine::GameObject> pageCode;
    engine::Ref<engine::GameObject> pageCompare;
    engine::Ref<engine::Text> textMessage;
    engine::Ref<engine::Text> textCode;
    engine::Ref<engine::Text> textCodeStatus;
    engine::Ref<engine::Text> textHere;
    engine::Ref<engine::Text> textThere;
    // The file buttons; hidden where the platform has no files.
    engine::Ref<engine::GameObject> buttonSave;
    engine::Ref<engine::GameObject> buttonLoad;

    bool IsOpen() const;
    Page CurrentPage() const { return m_page; }
    // Opens on the menu page.
    void Show();
    // Back to the menu page from the others; closes from the menu page.
    void OnBackKey();

    void OnClickCopy();
    void OnClickEnter();
    void OnClickSave();
    void OnClickLoad();
    void OnClickReplace();
    void OnClickKeep();
    void OnClickClose();

    // A code from any source: refused ones give their message on the menu page; a good one
    // opens the comparison.
    void Offer(const TransferCode::Decoded& decoded);

    // The string-bag key of a refusal's message.
    static const char* MessageKey(TransferCode::Refusal refusal);

private:
    void ShowPage(Page page);
    void SetMessage(const std::string& key);
    static std::string SummaryText(const ProfileTransfer::Summary& summary);

    Page m_page = Page::Menu;
    TransferCode::Entries m_offered;
    bool m_hasOffer = false;
};

} // namespace game
