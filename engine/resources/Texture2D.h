#pragma once
// Texture2D — a picture in memory: a fixed size and pixel format, rows top first. LoadImage
// decodes PNG or JPEG bytes into it with the engine's image decoder (ImageFile).
#include <cstdint>
#include <optional>
#include <vector>

#include "engine/resources/TextureFormat.h"

namespace engine {

class Texture2D {
public:
    // Sides beyond this are refused (the largest texture a phone's GPU takes).
    static constexpr int kMaxSide = 8192;

    // Whether a texture may have this size: both sides in 1..kMaxSide.
    static constexpr bool IsValidSize(int width, int height) {
        return width >= 1 && height >= 1 && width <= kMaxSide && height <= kMaxSide;
    }
    // A transparent black texture; nothing, and nothing allocated, for a size that is not valid.
    static std::optional<Texture2D> Create(int width, int height, TextureFormat format);

    // Decodes the image and fills the texture with it, stretched to the texture's size and
    // converted to its format. False, the pixels untouched, when the bytes are not an image.
    bool LoadImage(const std::vector<std::uint8_t>& bytes);

    int width() const { return m_width; }
    int height() const { return m_height; }
    TextureFormat format() const { return m_format; }
    // width × height × BytesPerPixel(format) bytes.
    const std::vector<std::uint8_t>& pixels() const { return m_pixels; }

private:
    Texture2D(int width, int height, TextureFormat format);

    int m_width = 0;
    int m_height = 0;
    TextureFormat m_format = TextureFormat::RGBA32;
    std::vector<std::uint8_t> m_pixels;
};

} // namespace engine
