// PNG and JPEG images for textures and sprites.
#include "engine/resources/ImageFile.h"

#include <cstddef>
#include <cstdint>
#include <vector>

// Decodes the input and, if pixels come out, traps unless the buffer holds four values per pixel:
// 2 by 3 pixels need 24.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::vector<std::uint8_t> bytes(data, data + size);
    if (const auto pixels = engine::ImageFile::Decode(bytes)) {
        if (pixels->rgba.size() != static_cast<std::size_t>(pixels->width) * pixels->height * 4) {
            __builtin_trap();
        }
    }
    return 0;
}
