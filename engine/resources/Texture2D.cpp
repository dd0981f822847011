/*
 * Allocates a fixed-size pixel buffer and fills it from encoded images. Create is the gate that
 * validates the size before the private constructor allocates. LoadImage decodes to RGBA first,
 * then walks the target pixels in row order, copying or resampling each one and packing it into
 * the texture's format. The texture's own size never changes; the image is stretched to fit it.
 */
#include "engine/resources/Texture2D.h"

#include <algorithm>
#include <cmath>

#include "engine/resources/ImageFile.h"

namespace engine {
namespace {

// Bilinear sample of channel c at the centre of target pixel (x, y).
struct Sampler {
    // Only a reference, so the decoded image must outlive the sampler.
    const ImageFile::Pixels& image;
    float scaleX;
    float scaleY;

    void Sample(int x, int y, std::uint8_t out[4]) const {
        // The half-pixel shifts align pixel centres. Shrinking 4 pixels to 2 gives scaleX 2, so x
        // = 0 maps to 0.5, an even mix of pixels 0 and 1. Enlarging 2 to 4 maps x = 0 to -0.25,
        // which the clamp moves to the edge pixel.
        const float sx = std::clamp((static_cast<float>(x) + 0.5f) * scaleX - 0.5f, 0.0f,
                                    static_cast<float>(image.width - 1));
        const float sy = std::clamp((static_cast<float>(y) + 0.5f) * scaleY - 0.5f, 0.0f,
                                    static_cast<float>(image.height - 1));
        const int x0 = static_cast<int>(sx);
        const int y0 = static_cast<int>(sy);
        // On the last column or row the neighbour is the pixel itself, which avoids reading past
        // the image.
        const int x1 = std::min(x0 + 1, image.width - 1);
        const int y1 = std::min(y0 + 1, image.height - 1);
        const float fx = sx - static_cast<float>(x0);
        const float fy = sy - static_cast<float>(y0);
        for (int c = 0; c < 4; ++c) {
            const float top = Channel(x0, y0, c) * (1.0f - fx) + Channel(x1, y0, c) * fx;
            const float bottom = Channel(x0, y1, c) * (1.0f - fx) + Channel(x1, y1, c) * fx;
            // A weighted mean of bytes stays within 0 to 255, so the rounded value fits the cast.
            out[c] = static_cast<std::uint8_t>(std::lround(top * (1.0f - fy) + bottom * fy));
        }
    }

    float Channel(int x, int y, int c) const {
        const std::size_t i = (static_cast<std::size_t>(y) * static_cast<std::size_t>(image.width) +
                               static_cast<std::size_t>(x)) *
                              4;
        return static_cast<float>(image.rgba[i + static_cast<std::size_t>(c)]);
    }
};

} // namespace

Texture2D::Texture2D(int width, int height, TextureFormat format)
    : m_width(width), m_height(height), m_format(format),
      m_pixels(static_cast<std::size_t>(width) * static_cast<std::size_t>(height) *
               static_cast<std::size_t>(BytesPerPixel(format))) {}

std::optional<Texture2D> Texture2D::Create(int width, int height, TextureFormat format) {
    if (!IsValidSize(width, height)) {
        return std::nullopt;
    }
    return Texture2D(width, height, format);
}

bool Texture2D::LoadImage(const std::vector<std::uint8_t>& bytes) {
    // Decoding finishes before any pixel is written, which is why a failure leaves the old picture
    // intact.
    const std::optional<ImageFile::Pixels> image = ImageFile::Decode(bytes);
    if (!image) {
        return false;
    }
    const bool sameSize = image->width == m_width && image->height == m_height;
    // Source pixels per target pixel. Create guarantees sides of at least 1, so neither division
    // is by zero.
    const Sampler sampler{*image, static_cast<float>(image->width) / static_cast<float>(m_width),
                          static_cast<float>(image->height) / static_cast<float>(m_height)};
    const int bpp = BytesPerPixel(m_format);
    std::uint8_t* out = m_pixels.data();
    for (int y = 0; y < m_height; ++y) {
        for (int x = 0; x < m_width; ++x) {
            std::uint8_t rgba[4];
            if (sameSize) {
                const std::size_t i = (static_cast<std::size_t>(y) * static_cast<std::size_t>(m_width) +
                                       static_cast<std::size_t>(x)) *
                                      4;
                std::copy_n(image->rgba.data() + i, 4, rgba);
            } else {
                sampler.Sample(x, y, rgba);
            }
            if (m_format == TextureFormat::Alpha8) {
                *out = rgba[3];
            } else {
                // Takes the leading bpp bytes in R, G, B, A order, so a three-byte format loses
                // alpha.
                std::copy_n(rgba, bpp, out);
            }
            out += bpp;
        }
    }
    return true;
}

} // namespace engine
