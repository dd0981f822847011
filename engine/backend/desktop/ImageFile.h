#pragma once
// ImageFile — decodes PNG and JPEG images to 8-bit RGBA rows (top row first), for textures and
// interface sprites. The one place the image decoder is compiled.
#include <cstdint>
#include <optional>
#include <vector>

namespace engine {

class ImageFile {
public:
    struct Pixels {
        int width = 0;
        int height = 0;
        std::vector<std::uint8_t> rgba; // width × height × 4 bytes
    };

    // Larger images are refused before they are decoded.
    static constexpr int kMaxSide = 8192;
    static constexpr long long kMaxPixels = 4096LL * 4096;

    ImageFile() = delete;
    // Nothing when the bytes are not a PNG or JPEG image, or one larger than the limits.
    static std::optional<Pixels> Decode(const std::vector<std::uint8_t>& bytes);
};

} // namespace engine
