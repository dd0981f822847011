/*
 * Turns an encoded PNG or JPEG held in memory into RGBA bytes, checking the size given in the
 * header before the full decode and returning nothing when either step fails.
 */
#include "engine/backend/desktop/ImageFile.h"

#define STB_IMAGE_IMPLEMENTATION
#define STB_IMAGE_STATIC
#define STBI_ONLY_PNG
#define STBI_ONLY_JPEG
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wunused-function"
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"
#pragma GCC diagnostic ignored "-Wsign-compare"
#include <stb/stb_image.h>
#pragma GCC diagnostic pop

namespace engine {

std::optional<ImageFile::Pixels> ImageFile::Decode(const std::vector<std::uint8_t>& bytes) {
    if (bytes.empty()) {
        return std::nullopt;
    }
    Pixels out;
    int channels = 0;
    // The header says how much the decoder will allocate; a few bytes must not ask for gigabytes.
    if (stbi_info_from_memory(bytes.data(), static_cast<int>(bytes.size()), &out.width, &out.height,
                              &channels) == 0 ||
        out.width <= 0 || out.height <= 0 || out.width > kMaxSide || out.height > kMaxSide ||
        static_cast<long long>(out.width) * out.height > kMaxPixels) {
        // With both limits, 8192 by 2048 is exactly 16777216 pixels and passes, while 8192 by 2049
        // is refused.
        return std::nullopt;
    }
    // The final 4 asks for RGBA whatever the file stores, so the size below does not depend on
    // channels.
    stbi_uc* pixels = stbi_load_from_memory(bytes.data(), static_cast<int>(bytes.size()), &out.width,
                                            &out.height, &channels, 4);
    if (pixels == nullptr) {
        return std::nullopt;
    }
    const std::size_t size = static_cast<std::size_t>(out.width) * static_cast<std::size_t>(out.height) * 4;
    out.rgba.assign(pixels, pixels + size);
    // out.rgba holds its own copy by now.
    stbi_image_free(pixels);
    return out;
}

} // namespace engine
