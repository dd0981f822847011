#pragma once
// TextureFormat — how a Texture2D keeps its pixels: 8 bits per channel, rows top first.
namespace engine {

enum class TextureFormat {
    RGBA32, // red, green, blue, alpha
    RGB24,  // red, green, blue; alpha dropped
    Alpha8, // alpha only
};

// Bytes one pixel takes in the format.
constexpr int BytesPerPixel(TextureFormat format) {
    switch (format) {
    case TextureFormat::RGBA32:
        return 4;
    case TextureFormat::RGB24:
        return 3;
    case TextureFormat::Alpha8:
        return 1;
    }
    return 4;
}

} // namespace engine
