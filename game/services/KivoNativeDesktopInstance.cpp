#include "game/services/KivoNativeDesktopInstance.h"

#include <fstream>
#include <iterator>

#include "engine/platform/Device.h"
#include "game/services/KivoNativeErrorCode.h"

namespace game {
namespace {

std::string CodeText(KivoNativeErrorCode code) {
    return std::to_string(static_cast<int>(code));
}

} // namespace

std::string KivoNativeDesktopInstance::Base64(const std::vector<std::uint8_t>& bytes) {
    static constexpr char kAlphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    std::string out;
    out.reserve((bytes.size() + 2) / 3 * 4);
    std::size_t i = 0;
    for (; i + 2 < bytes.size(); i += 3) {
        const std::uint32_t v = (bytes[i] << 16u) | (bytes[i + 1] << 8u) | bytes[i + 2];
        out += kAlphabet[(v >> 18u) & 63u];
        out += kAlphabet[(v >> 12u) & 63u];
        out += kAlphabet[(v >> 6u) & 63u];
        out += kAlphabet[v & 63u];
    }
    if (i + 1 == bytes.size()) {
        const std::uint32_t v = bytes[i] << 16u;
        out += kAlphabet[(v >> 18u) & 63u];
        out += kAlphabet[(v >> 12u) & 63u];
        out += "==";
    } else if (i + 2 == bytes.size()) {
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

engine::Routine KivoNativeDesktopInstance::AnswerRoutine(std::string method, std::string argument) {
    co_await engine::NextFrame{};
    SendMessage(method, argument);
}

void KivoNativeDesktopInstance::PickImage() {
    if (m_pickImagePath.empty()) {
        log("PickImage: no image picker on this platform (no image path is set)");
        Answer("OnPickImageFailed", CodeText(KivoNativeErrorCode::kPickImageNativeError));
        return;
    }
    std::ifstream in(m_pickImagePath, std::ios::binary);
    std::vector<std::uint8_t> bytes;
    if (in) {
        bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
    if (!in.good() && !in.eof()) {
        bytes.clear();
    }
    if (bytes.empty()) {
        log("PickImage: cannot read " + m_pickImagePath);
        Answer("OnPickImageFailed", CodeText(KivoNativeErrorCode::kPickImageLoadFailed));
        return;
    }
    Answer("OnPickImageSuccess", Base64(bytes));
}

// The desktop has no mobile network or SIM card; all three answer the locale's region.
void KivoNativeDesktopInstance::GetNetworkContryIso() {
    Answer("OnNetworkCountryIso", engine::Device::CountryCode());
}

void KivoNativeDesktopInstance::GetSimCountryIso() {
    Answer("OnSimCountryIso", engine::Device::CountryCode());
}

void KivoNativeDesktopInstance::GetDeviceCountryIso() {
    Answer("OnDeviceCountryIso", engine::Device::CountryCode());
}

void KivoNativeDesktopInstance::ShareImage(const std::string& /*imagePath*/, const std::string& /*message*/) {
    log("ShareImage is not available on this platform");
}

void KivoNativeDesktopInstance::SetClipboard(const std::string& text) {
    m_clipboard = text;
    log("SetClipboard " + text);
}

} // namespace game
