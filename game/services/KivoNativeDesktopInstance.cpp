/*
 * Serves the bridge's requests from the engine's platform layer and sends the results back as
 * named messages through SendMessage. The country requests go through Answer, which starts a
 * routine that waits a frame first. An image pick comes back through a callback instead, and
 * OnPicked turns its outcome into either Base64 text or an error number.
 */
#include "game/services/KivoNativeDesktopInstance.h"

#include "engine/core/Ref.h"
#include "engine/platform/Clipboard.h"
#include "engine/platform/Device.h"
#include "engine/platform/ImagePicker.h"
#include "game/services/KivoNativeErrorCode.h"

namespace game {
namespace {

// The failure message carries the enum's number as text, so a cancelled pick arrives as "1".
std::string CodeText(KivoNativeErrorCode code) {
    return std::to_string(static_cast<int>(code));
}

} // namespace

std::string KivoNativeDesktopInstance::Base64(const std::vector<std::uint8_t>& bytes) {
    static constexpr char kAlphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    std::string out;
    // Each started group of three bytes becomes four characters: 4 bytes give (4 + 2) / 3 * 4 = 8.
    out.reserve((bytes.size() + 2) / 3 * 4);
    std::size_t i = 0;
    for (; i + 2 < bytes.size(); i += 3) {
        // Three bytes are packed into 24 bits and read out as four 6-bit indexes, so 77, 97, 110
        // ("Man") become "TWFu".
        const std::uint32_t v = (bytes[i] << 16u) | (bytes[i + 1] << 8u) | bytes[i + 2];
        out += kAlphabet[(v >> 18u) & 63u];
        out += kAlphabet[(v >> 12u) & 63u];
        out += kAlphabet[(v >> 6u) & 63u];
        out += kAlphabet[v & 63u];
    }
    // One byte left over fills two characters and the padding makes up the group: 77 gives "TQ==".
    if (i + 1 == bytes.size()) {
        const std::uint32_t v = bytes[i] << 16u;
        out += kAlphabet[(v >> 18u) & 63u];
        out += kAlphabet[(v >> 12u) & 63u];
        out += "==";
    } else if (i + 2 == bytes.size()) {
        // Two bytes left over fill three characters: 77, 97 give "TWE=".
        const std::uint32_t v = (bytes[i] << 16u) | (bytes[i + 1] << 8u);
        out += kAlphabet[(v >> 18u) & 63u];
        out += kAlphabet[(v >> 12u) & 63u];
        out += kAlphabet[(v >> 6u) & 63u];
        out += '=';
    }
    return out;
}

void KivoNativeDesktopInstance::Awake() {
    log("desktop bridge ready");
}

void KivoNativeDesktopInstance::Answer(std::string method, std::string argument) {
    StartRoutine("Answer", AnswerRoutine(std::move(method), std::move(argument)));
}

// The strings are taken by value because the routine outlives the call that started it; a
// reference could dangle after the wait.
engine::Routine KivoNativeDesktopInstance::AnswerRoutine(std::string method, std::string argument) {
    co_await engine::NextFrame{};
    SendMessage(method, argument);
}

void KivoNativeDesktopInstance::PickImage() {
    // The chooser may finish after this component is gone, so the callback holds a Ref rather than
    // a bare pointer and drops the pick when Get returns null.
    engine::Ref<KivoNativeDesktopInstance> self(this);
    const bool opened = engine::ImagePicker::Pick([self](engine::ImagePick pick) {
        if (KivoNativeDesktopInstance* bridge = self.Get()) {
            bridge->OnPicked(std::move(pick));
        }
    });
    if (!opened) {
        log("PickImage: the image chooser is already open");
    }
}

void KivoNativeDesktopInstance::OnPicked(engine::ImagePick pick) {
    using Outcome = engine::ImagePick::Outcome;
    // Each outcome ends in one message, success or failure. Only NotAnImage logs its detail, since
    // the listener receives nothing but the number.
    switch (pick.outcome) {
    case Outcome::Picked:
        SendMessage("OnPickImageSuccess", Base64(pick.bytes));
        return;
    case Outcome::Canceled:
        SendMessage("OnPickImageFailed", CodeText(KivoNativeErrorCode::kPicImageUserCanceled));
        return;
    case Outcome::NotAnImage:
        log("PickImage: " + pick.detail);
        SendMessage("OnPickImageFailed", CodeText(KivoNativeErrorCode::kPickImageLoadFailed));
        return;
    case Outcome::Unavailable:
        SendMessage("OnPickImageFailed", CodeText(KivoNativeErrorCode::kPickImageNativeError));
        return;
    }
}

// A computer has no mobile network or SIM card: those two answer empty; the device country is
// the locale's region.
void KivoNativeDesktopInstance::GetNetworkContryIso() {
    Answer("OnNetworkCountryIso", "");
}

void KivoNativeDesktopInstance::GetSimCountryIso() {
    Answer("OnSimCountryIso", "");
}

void KivoNativeDesktopInstance::GetDeviceCountryIso() {
    Answer("OnDeviceCountryIso", engine::Device::CountryCode());
}

void KivoNativeDesktopInstance::ShareImage(const std::string& /*imagePath*/, const std::string& /*message*/) {
    log("ShareImage is not available on this platform");
}

void KivoNativeDesktopInstance::SetClipboard(const std::string& text) {
    if (!engine::Clipboard::SetText(text)) {
        log("SetClipboard: the clipboard refused the text");
    }
}

} // namespace game
