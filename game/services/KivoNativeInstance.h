#pragma once
// KivoNativeInstance — the per-platform side of the native bridge. Requests go out through the
// virtual calls; answers come back as messages (OnPickImageSuccess, …) that are raised as events.
#include <optional>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/resources/Texture2D.h"

namespace game {

class KivoNativeInstance : public engine::Component {
public:
    engine::Event<std::string> OnPickImageSuccessEvent;
    engine::Event<std::string> OnPickImageFailedEvent;
    engine::Event<std::string> OnNetworkContryIsoEvent;
    engine::Event<std::string> OnSimCountryIsoEvent;
    engine::Event<std::string> OnDeviceCountryIsoEvent;

    virtual void PickImage() = 0;
    virtual void GetNetworkContryIso() = 0;
    virtual void GetSimCountryIso() = 0;
    virtual void GetDeviceCountryIso() = 0;
    virtual void ShareImage(const std::string& imagePath, const std::string& message) = 0;
    virtual void SetClipboard(const std::string& text) = 0;

    // Answers from the platform side.
    virtual void OnPickImageSuccess(const std::string& data);
    virtual void OnPickImageFailed(const std::string& code);
    virtual void OnNetworkCountryIso(const std::string& country);
    virtual void OnSimCountryIso(const std::string& country);
    virtual void OnDeviceCountryIso(const std::string& country);

    // Delivers an answer message by name ("OnSimCountryIso", …); false for an unknown name.
    bool SendMessage(const std::string& method, const std::string& argument);

    void log(const std::string& text) const;

    // Reads an image file (PNG or JPEG) into a texture of that size and format, the picture
    // stretched to fit. Nothing, with one error naming the path, when the file is missing or not
    // an image; a size no texture can have is refused before the file is touched.
    std::optional<engine::Texture2D> LoadImageFromFile(const std::string& path, int width, int height,
                                                       engine::TextureFormat format) const;

protected:
    KivoNativeInstance() = default;
};

} // namespace game
