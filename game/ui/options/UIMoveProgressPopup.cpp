/*
 * Moves a whole profile in or out as a transfer code, by clipboard, typed text or file. Every
 * incoming code is decoded and goes through Offer, which either shows the refusal on the menu page
 * or keeps the entries in m_offered and opens the comparison. Nothing is written to the profile
 * until OnClickReplace applies those entries and restarts the game through ProfileRestart.
 * m_hasOffer and m_offered are set and cleared together, and m_page tells the back key what to do.
 * Prompt and file replies can come after the popup has closed, so each one checks that first.
 */
#include "game/ui/options/UIMoveProgressPopup.h"

#include "engine/core/Log.h"
#include "engine/platform/FileExchange.h"
#include "engine/platform/TextPrompt.h"
#include "game/data/LogicDataManager.h"
#include "game/data/TextFormat.h"
#include "game/services/AnalyticsController.h"
#include "game/services/KivoNative.h"
#include "game/services/KivoNativeInstance.h"
#include "game/sound/SoundEffect.h"
#include "game/ui/options/ProfileRestart.h"

namespace game {
namespace {

std::string BagText(const std::string& key) {
    return LogicDataManager::Instance()->StringBag().GetString(key);
}

} // namespace

// Offer calls this only for refusals. None shares the damaged text, so the result is a usable key
// for every value and never null.
const char* UIMoveProgressPopup::MessageKey(TransferCode::Refusal refusal) {
    switch (refusal) {
    case TransferCode::Refusal::NotOurs:
        return "error.move.notours";
    case TransferCode::Refusal::Newer:
        return "error.move.newer";
    case TransferCode::Refusal::Empty:
        return "error.move.empty";
    case TransferCode::Refusal::Damaged:
    case TransferCode::Refusal::None:
        break;
    }
    return "error.move.damaged";
}

bool UIMoveProgressPopup::IsOpen() const {
    return gameObject().activeSelf();
}

// Drops any offer and message left from an earlier visit before the object becomes active, so the
// popup opens on a clean menu page.
void UIMoveProgressPopup::Show() {
    m_hasOffer = false;
    m_offered.clear();
    SetMessage("");
    ShowPage(Page::Menu);
    gameObject().SetActive(true);
    SoundEffect::Play(AudioClipType::open);
}

// Goes back one step. Leaving the comparison counts as Keep, which discards the offer; that
// handler and OnClickClose play their own sounds, so only the code page plays one here.
void UIMoveProgressPopup::OnBackKey() {
    if (m_page == Page::Compare) {
        OnClickKeep();
    } else if (m_page == Page::Code) {
        SoundEffect::Play(AudioClipType::touch);
        ShowPage(Page::Menu);
    } else {
        OnClickClose();
    }
}

// m_page is recorded even when a page object is not wired, so OnBackKey still follows the right
// step. At most one of the three pages is active afterwards.
void UIMoveProgressPopup::ShowPage(Page page) {
    m_page = page;
    if (pageMenu) {
        pageMenu->SetActive(page == Page::Menu);
    }
    if (pageCode) {
        pageCode->SetActive(page == Page::Code);
    }
    if (pageCompare) {
        pageCompare->SetActive(page == Page::Compare);
    }
}

// Takes a string-bag key, not finished text; an empty key blanks the line without a lookup.
void UIMoveProgressPopup::SetMessage(const std::string& key) {
    if (textMessage) {
        textMessage->SetText(key.empty() ? std::string() : BagText(key));
    }
}

// Three lines, each a translated pattern filled with one number. Both sides of the comparison use
// it, so their lines match up one to one.
std::string UIMoveProgressPopup::SummaryText(const ProfileTransfer::Summary& summary) {
    return TextFormat::Format(BagText("ui.move.level"), std::to_string(summary.level)) + "\n" +
           TextFormat::Format(BagText("ui.move.kinds"), std::to_string(summary.kinds)) + "\n" +
           TextFormat::Format(BagText("ui.move.resets"), std::to_string(summary.resets));
}

void UIMoveProgressPopup::OnClickCopy() {
    SoundEffect::Play(AudioClipType::touch);
    // Exported once, so the clipboard, the page and the logged length all refer to the same code.
    const std::string code = ProfileTransfer::ExportCode();
    KivoNative::Init();
    if (KivoNativeInstance* bridge = KivoNative::Instance()) {
        bridge->SetClipboard(code);
    }
    if (textCode) {
        textCode->SetText(code);
    }
    if (textCodeStatus) {
        textCodeStatus->SetText(BagText("ui.move.copied"));
    }
    // Logs only the length: the code itself carries the player's whole profile.
    engine::Log::Info("UIMoveProgressPopup >>> code copied (" + std::to_string(code.size()) + " characters)");
    ShowPage(Page::Code);
}

void UIMoveProgressPopup::OnClickEnter() {
    SoundEffect::Play(AudioClipType::touch);
    // The answer may come after this popup is destroyed or closed, so the callback holds a Ref and
    // checks it instead of capturing this.
    engine::Ref<UIMoveProgressPopup> self(this);
    engine::TextPrompt::Ask(BagText("ui.move.prompt"), [self](std::optional<std::string> text) {
        UIMoveProgressPopup* popup = self.Get();
        if (popup == nullptr || !popup->IsOpen() || !text) {
            return; // cancelled: nothing to say
        }
        popup->Offer(TransferCode::Decode(*text));
    });
}

void UIMoveProgressPopup::OnClickSave() {
    SoundEffect::Play(AudioClipType::touch);
    engine::Ref<UIMoveProgressPopup> self(this);
    // The file holds the same code as the clipboard plus a closing newline. In the reply, where
    // names the place on success and the problem on failure.
    engine::FileExchange::Save(
        ProfileTransfer::kFileName, ProfileTransfer::ExportCode() + "\n",
        [self](bool saved, const std::string& where) {
            UIMoveProgressPopup* popup = self.Get();
            if (popup == nullptr || !popup->IsOpen()) {
                return;
            }
            if (saved) {
                engine::Log::Info("UIMoveProgressPopup >>> code saved: " + where);
                if (popup->textMessage) {
                    // Set directly because SetMessage takes only a key and could not fill in the
                    // place.
                    popup->textMessage->SetText(TextFormat::Format(BagText("ui.move.saved"), where));
                }
            } else if (!where.empty()) { // empty: the player cancelled
                engine::Log::Warning("UIMoveProgressPopup >>> the code was not saved: " + where);
                popup->SetMessage("error.move.save");
            }
        });
}

void UIMoveProgressPopup::OnClickLoad() {
    SoundEffect::Play(AudioClipType::touch);
    engine::Ref<UIMoveProgressPopup> self(this);
    // Asks for the name that OnClickSave writes and passes the decoder's maximum text length as
    // the limit. Unlike the prompt, a missing text here shows an error message.
    engine::FileExchange::Open(ProfileTransfer::kFileName, TransferCode::kMaxTextLength,
                               [self](std::optional<std::string> text) {
                                   UIMoveProgressPopup* popup = self.Get();
                                   if (popup == nullptr || !popup->IsOpen()) {
                                       return;
                                   }
                                   if (!text) {
                                       popup->SetMessage("error.move.file");
                                       return;
                                   }
                                   popup->Offer(TransferCode::Decode(*text));
                               });
}

// Handles prompt and file codes alike. A refusal also drops an earlier offer, so a bad code can't
// leave an older one ready to apply.
void UIMoveProgressPopup::Offer(const TransferCode::Decoded& decoded) {
    if (!decoded.ok()) {
        engine::Log::Info(std::string("UIMoveProgressPopup >>> code refused: ") +
                          TransferCode::Describe(decoded.refusal));
        m_hasOffer = false;
        SetMessage(MessageKey(decoded.refusal));
        ShowPage(Page::Menu);
        return;
    }
    m_offered = decoded.entries;
    m_hasOffer = true;
    SetMessage("");
    if (textHere) {
        // Summarised from the current profile at this moment, so the comparison shows the progress
        // that Replace would overwrite.
        textHere->SetText(SummaryText(ProfileTransfer::Summarise(ProfileTransfer::Current())));
    }
    if (textThere) {
        textThere->SetText(SummaryText(ProfileTransfer::Summarise(m_offered)));
    }
    ShowPage(Page::Compare);
}

void UIMoveProgressPopup::OnClickReplace() {
    // The offer is cleared below, so a second click finds none and applies nothing.
    if (!m_hasOffer) {
        return;
    }
    SoundEffect::Play(AudioClipType::touch);
    // Taken before m_offered is cleared, because the analytics event needs the imported level
    // afterwards.
    const ProfileTransfer::Summary summary = ProfileTransfer::Summarise(m_offered);
    ProfileTransfer::Apply(m_offered);
    m_hasOffer = false;
    m_offered.clear();
    AnalyticsController::Instance()->LogAnalyticsEvent(ProfileTransfer::kImportEvent, summary.level);
    gameObject().SetActive(false);
    // Comes last: the managers must read the store after Apply has written it, and the call then
    // drops scene managers and loads the game scene again.
    ProfileRestart::FromStore();
}

// Discards the offer and returns to the menu page; the stored profile has not been touched at this
// point.
void UIMoveProgressPopup::OnClickKeep() {
    SoundEffect::Play(AudioClipType::touch);
    m_hasOffer = false;
    m_offered.clear();
    ShowPage(Page::Menu);
}

void UIMoveProgressPopup::OnClickClose() {
    SoundEffect::Play(AudioClipType::open);
    m_hasOffer = false;
    m_offered.clear();
    gameObject().SetActive(false);
}

} // namespace game
