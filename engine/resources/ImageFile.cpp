#include "engine/resources/ImageFile.h"

#include <algorithm>
#include <climits>

#define STB_IMAGE_IMPLEMENTATION
#define STB_IMAGE_STATIC
#define STBI_ONLY_PNG
#define STBI_ONLY_JPEG
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wunused-function"
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"
#pragma GCC diagnostic ignored "-Wsign-compare"
#include <stb_image.h> // third_party/stb_image: patched, see its README
#pragma GCC diagnostic pop

namespace engine {
namespace {

// The JPEG decoder copies a Huffman table's symbol counts into fixed arrays of 256 without
// checking that they add up to at most 256. Every table the decoder can reach is checked here:
// the segments in file order, skipping bytes up to the next 0xFF as the decoder does between
// segments and in entropy-coded data (where 0xFF is followed by 0x00 or a restart marker).
bool JpegTablesFit(const std::vector<std::uint8_t>& b) {
    // The decoder takes any run of 0xFF before the start-of-image marker as fill.
    std::size_t pos = 0;
    while (pos < b.size() && b[pos] == 0xFF) {
        ++pos;
    }
    if (pos == 0 || pos >= b.size() || b[pos] != 0xD8) {
        return true; // not a JPEG
    }
    ++pos;
    while (pos + 1 < b.size()) {
        if (b[pos] != 0xFF) {
            ++pos; // stray byte or entropy-coded data
            continue;
        }
        const std::uint8_t marker = b[pos + 1];
        if (marker == 0xFF) {
            ++pos; // fill byte
            continue;
        }
        if (marker == 0x00 || marker == 0x01 || marker == 0xD8 || (marker >= 0xD0 && marker <= 0xD7)) {
            pos += 2; // stuffed byte, TEM, SOI or restart: no length
            continue;
        }
        if (marker == 0xD9) {
            return true; // end of image
        }
        if (pos + 3 >= b.size()) {
            return true;
        }
        const std::size_t length = (static_cast<std::size_t>(b[pos + 2]) << 8) | b[pos + 3];
        const std::size_t end = std::min(b.size(), pos + 2 + length);
        if (marker == 0xC4) {
            // Read as the decoder reads it: table after table while the segment has bytes left,
            // each header taken whole even past the segment or the file (bytes past the end are 0).
            const auto at = [&b](std::size_t i) -> std::size_t { return i < b.size() ? b[i] : 0; };
            long long left = static_cast<long long>(length) - 2;
            for (std::size_t table = pos + 4; left > 0;) {
                std::size_t symbols = 0;
                for (std::size_t i = 1; i <= 16; ++i) {
                    symbols += at(table + i);
                }
                if (symbols > 256) {
                    return false;
                }
                table += 17 + symbols;
                left -= static_cast<long long>(17 + symbols);
            }
        }
        pos = std::max(end, pos + 2);
    }
    return true;
}

// The PNG decoder copies an empty IDAT chunk into its data buffer before that buffer exists (a
// null pointer handed to memcpy), and grows that buffer to a chunk's declared length before
// reading it. The chunks are walked as the decoder walks them, refusing an empty IDAT that comes
// before any IDAT with data (one after data is harmless) and an IDAT longer than the file.
bool PngChunksFit(const std::vector<std::uint8_t>& b) {
    static constexpr std::uint8_t kSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
    if (b.size() < 8 || !std::equal(kSignature, kSignature + 8, b.begin())) {
        return true; // not a PNG
    }
    const auto be32 = [&b](std::size_t i) {
        return (static_cast<std::uint32_t>(b[i]) << 24) | (static_cast<std::uint32_t>(b[i + 1]) << 16) |
               (static_cast<std::uint32_t>(b[i + 2]) << 8) | static_cast<std::uint32_t>(b[i + 3]);
    };
    static constexpr std::uint32_t kIdat = 0x49444154; // "IDAT"
    static constexpr std::uint32_t kIend = 0x49454E44; // "IEND"
    bool data = false;
    for (std::size_t pos = 8; pos + 8 <= b.size();) {
        const std::uint32_t length = be32(pos);
        const std::uint32_t type = be32(pos + 4);
        if (type == kIdat) {
            if (length == 0 && !data) {
                return false;
            }
            // The decoder makes room for a chunk's data before it reads any: a few bytes that
            // claim a gigabyte may not take one. Data that runs past the file is no picture.
            if (static_cast<std::size_t>(length) > b.size() - pos - 8) {
                return false;
            }
            data = data || length > 0;
        } else if (type == kIend) {
            return true;
        }
        pos += 12 + static_cast<std::size_t>(length); // length, type, data, CRC
    }
    return true;
}

// Width and height from the header, when the bytes are an image the decoder may be given.
std::optional<ImageFile::Size> ReadHeader(const std::vector<std::uint8_t>& bytes) {
    if (bytes.empty() || bytes.size() > static_cast<std::size_t>(INT_MAX) || !JpegTablesFit(bytes) ||
        !PngChunksFit(bytes)) {
        return std::nullopt;
    }
    int width = 0;
    int height = 0;
    int channels = 0;
    if (stbi_info_from_memory(bytes.data(), static_cast<int>(bytes.size()), &width, &height, &channels) ==
            0 ||
        width <= 0 || height <= 0 || static_cast<long long>(width) * height > ImageFile::kMaxPixels) {
        return std::nullopt;
    }
    return ImageFile::Size{width, height};
}

} // namespace

std::optional<ImageFile::Size> ImageFile::Probe(const std::vector<std::uint8_t>& bytes) {
    return ReadHeader(bytes);
}

std::optional<ImageFile::Pixels> ImageFile::Decode(const std::vector<std::uint8_t>& bytes) {
    if (!ReadHeader(bytes)) {
        return std::nullopt;
    }
    const int length = static_cast<int>(bytes.size());
    int channels = 0;
    Pixels out;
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
