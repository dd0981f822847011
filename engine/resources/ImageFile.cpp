/*
 * Compiles stb_image privately into this translation unit, limited to PNG and JPEG, and wraps it
 * in one function that checks the header before decoding and returns the pixels in a vector.
 */
#include "engine/resources/ImageFile.h"

#include <climits>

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
    // The decoder takes its length as an int, so longer input can't be passed on.
    if (bytes.empty() || bytes.size() > static_cast<std::size_t>(INT_MAX)) {
        return std::nullopt;
    }
    const int length = static_cast<int>(bytes.size());
    int width = 0;
    int height = 0;
    int channels = 0;
    // Reads only the header. The product is widened to long long so that large sides can't
    // overflow before the comparison.
    if (stbi_info_from_memory(bytes.data(), length, &width, &height, &channels) == 0 || width <= 0 ||
        height <= 0 || static_cast<long long>(width) * height > kMaxPixels) {
        return std::nullopt;
    }
    Pixels out;
    // The final 4 forces RGBA output whatever the file holds; channels receives the file's own
    // count and isn't used for the size.
    stbi_uc* pixels = stbi_load_from_memory(bytes.data(), length, &out.width, &out.height, &channels, 4);
    if (pixels == nullptr) {
        return std::nullopt;
    }
    const std::size_t size = static_cast<std::size_t>(out.width) * static_cast<std::size_t>(out.height) * 4;
    out.rgba.assign(pixels, pixels + size);
    stbi_image_free(pixels);
    return out;
}

} // namespace engine
