#include "game/services/KivoNativeInstance.h"

#include "engine/core/Log.h"

namespace game {
namespace {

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
