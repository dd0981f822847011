#pragma once
// KivoNativeDesktopInstance — the native bridge wherever the engine's own platform layer serves
// (desktop window, headless runs): the clipboard is the engine's Clipboard, PickImage opens the
// engine's ImagePicker (the desktop's file chooser), the device country comes from the locale.
// Answers arrive on a later frame, as the phone's messages do.
#include <cstdint>
#include <string>
#include <vector>

#include "engine/platform/ImagePick.h"
#include "engine/routine/Routine.h"
#include "game/services/KivoNativeInstance.h"

namespace game {

class KivoNativeDesktopInstance : public KivoNativeInstance {
public:
    void Awake() override;

    void PickImage() override;
    void GetNetworkContryIso() override;
    void GetSimCountryIso() override;
    void GetDeviceCountryIso() override;
    void ShareImage(const std::string& imagePath, const std::string& message) override;
    void SetClipboard(const std::string& text) override;

    static std::string Base64(const std::vector<std::uint8_t>& bytes);

private:
    void Answer(std::string method, std::string argument);
    engine::Routine AnswerRoutine(std::string method, std::string argument);
    void OnPicked(engine::ImagePick pick);
};

} // namespace game
