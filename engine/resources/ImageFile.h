#pragma once
// ImageFile — decodes PNG and JPEG images to 8-bit RGBA rows (top row first), for textures,
// interface sprites and pictures the player picks. The one place the image decoder is compiled.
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

    struct Size {
        int width = 0;
        int height = 0;
    };

    // Larger pictures are refused from their header, before anything is decoded: a few bytes of a
    // hostile file may not claim gigabytes. Decoding holds about three RGBA copies at once (the
    // decoder's rows, its converted picture, ours), so this keeps a decode near 200 MB, which a
    // phone affords; a 12-megapixel camera photo still fits.
    static constexpr long long kMaxPixels = 4096LL * 4096LL;
    // Image files larger than this are not read at all.
    static constexpr long long kMaxFileBytes = 64LL * 1024LL * 1024LL;

    ImageFile() = delete;
    // Nothing when the bytes are not a PNG or JPEG image (or one larger than kMaxPixels).
    static std::optional<Pixels> Decode(const std::vector<std::uint8_t>& bytes);
    // The size Decode would give, read from the header alone: what Decode refuses up front, this
    // refuses too. For checking a picked file without decoding it.
    static std::optional<Size> Probe(const std::vector<std::uint8_t>& bytes);
};

} // namespace engine
