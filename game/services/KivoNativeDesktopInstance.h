#pragma once
// KivoNativeDesktopInstance — the native bridge on the desktop. Answers arrive a frame after the
// request, as the phone's messages do. The clipboard is kept in memory (the engine has no
// clipboard of its own yet), the three country codes come from the locale, and PickImage reads
// the file set by SetPickImagePath and answers it as Base64.
#include <cstdint>
#include <string>
#include <vector>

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

    // The file PickImage answers with; empty: there is no picker and PickImage fails.
    void SetPickImagePath(std::string path) { m_pickImagePath = std::move(path); }
    const std::string& Clipboard() const { return m_clipboard; }

    static std::string Base64(const std::vector<std::uint8_t>& bytes);

private:
    void Answer(std::string method, std::string argument);
    engine::Routine AnswerRoutine(std::string method, std::string argument);

    std::string m_pickImagePath;
    std::string m_clipboard;
};

} // namespace game
