/*
 * Carries answers from the platform side to the game's listeners and loads image files into
 * textures. SendMessage matches a message name to its handler, and the handler logs the answer and
 * raises the matching event. LoadImageFromFile stands apart from that path: it checks its input
 * step by step and gives up at the first problem.
 */
#include "game/services/KivoNativeInstance.h"

#include <fstream>
#include <sys/stat.h>
#include <vector>

#include "engine/core/Log.h"
#include "engine/resources/ImageFile.h"

namespace game {
namespace {

// Skips the raise when nobody is subscribed; the answer is then dropped, not kept for a later
// listener.
void RaiseIfHeard(engine::Event<std::string>& event, const std::string& value) {
    if (event.Count() > 0) {
        event.Raise(value);
    }
}

} // namespace

void KivoNativeInstance::log(const std::string& text) const {
    engine::Log::Info("KivoNative : " + text);
}

void KivoNativeInstance::OnPickImageSuccess(const std::string& data) {
    log(data);
    RaiseIfHeard(OnPickImageSuccessEvent, data);
}

void KivoNativeInstance::OnPickImageFailed(const std::string& code) {
    log(code);
    RaiseIfHeard(OnPickImageFailedEvent, code);
}

void KivoNativeInstance::OnNetworkCountryIso(const std::string& country) {
    log("Network Country " + country);
    RaiseIfHeard(OnNetworkContryIsoEvent, country);
}

void KivoNativeInstance::OnSimCountryIso(const std::string& country) {
    log("Sim Country " + country);
    RaiseIfHeard(OnSimCountryIsoEvent, country);
}

void KivoNativeInstance::OnDeviceCountryIso(const std::string& country) {
    log("Device Country " + country);
    RaiseIfHeard(OnDeviceCountryIsoEvent, country);
}

std::optional<engine::Texture2D> KivoNativeInstance::LoadImageFromFile(const std::string& path, int width,
                                                                       int height,
                                                                       engine::TextureFormat format) const {
    // Logs the reason and returns nullopt, so each check below can leave with a single return
    // statement.
    const auto fail = [&](const std::string& why) {
        engine::Log::Error("KivoNative : LoadImageFromFile " + path + ": " + why);
        return std::nullopt;
    };
    if (!engine::Texture2D::IsValidSize(width, height)) {
        return fail("no texture can be " + std::to_string(width) + " x " + std::to_string(height));
    }
    struct stat info {};
    // stat follows links, and S_ISREG turns away directories and devices, which have no usable
    // file size for the buffer below.
    if (::stat(path.c_str(), &info) != 0 || !S_ISREG(info.st_mode)) {
        return fail("no such file");
    }
    // Checked before the buffer is allocated, so an oversized file costs no memory.
    if (info.st_size > engine::ImageFile::kMaxFileBytes) {
        return fail("too large for an image (" + std::to_string(info.st_size) + " bytes)");
    }
    std::vector<std::uint8_t> bytes(static_cast<std::size_t>(info.st_size));
    std::ifstream in(path, std::ios::binary);
    // read fails when it gets fewer bytes than asked for, so a file that shrank after stat is
    // refused instead of being decoded with a tail of zeros.
    if (!in || !in.read(reinterpret_cast<char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()))) {
        return fail("cannot read the file");
    }
    std::optional<engine::Texture2D> texture = engine::Texture2D::Create(width, height, format);
    if (!texture || !texture->LoadImage(bytes)) {
        return fail("not a PNG or JPEG image");
    }
    return texture;
}

// Names are compared exactly, including case. A new answer needs a branch here as well as its
// handler, or it ends in the warning. A true result means that the name was known, not that anyone
// listened.
bool KivoNativeInstance::SendMessage(const std::string& method, const std::string& argument) {
    if (method == "OnPickImageSuccess") {
        OnPickImageSuccess(argument);
    } else if (method == "OnPickImageFailed") {
        OnPickImageFailed(argument);
    } else if (method == "OnNetworkCountryIso") {
        OnNetworkCountryIso(argument);
    } else if (method == "OnSimCountryIso") {
        OnSimCountryIso(argument);
    } else if (method == "OnDeviceCountryIso") {
        OnDeviceCountryIso(argument);
    } else {
        engine::Log::Warning("KivoNative : no answer named " + method);
        return false;
    }
    return true;
}

} // namespace game
