/*
 * Keeps colours as four bytes a pixel, row after row, so a colour read back is rounded to steps of
 * 1/255. Set leaves `revision` alone: the caller bumps it after a batch of edits.
 */
#include "engine/render/DrawnTexture.h"

#include <algorithm>
#include <cmath>

namespace engine {
namespace {

// Rounds to nearest: 0.5 gives 127.5, stored as 128.
std::uint8_t Byte(float v) {
    return static_cast<std::uint8_t>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f));
}

} // namespace

// Sizes below 1 become 1, so Get always has a pixel to clamp to. Pixels start as transparent
// black.
DrawnTexture::DrawnTexture(int width, int height)
    : m_width(std::max(width, 1)), m_height(std::max(height, 1)),
      m_pixels(static_cast<std::size_t>(m_width) * static_cast<std::size_t>(m_height) * 4u, 0) {}

void DrawnTexture::Set(int x, int y, Color c) {
    if (x < 0 || y < 0 || x >= m_width || y >= m_height) {
        return;
    }
    // With width 4, pixel (1, 2) starts at byte (2 * 4 + 1) * 4 = 36.
    std::uint8_t* p = &m_pixels[(static_cast<std::size_t>(y) * static_cast<std::size_t>(m_width) +
                                 static_cast<std::size_t>(x)) *
                                4u];
    p[0] = Byte(c.r);
    p[1] = Byte(c.g);
    p[2] = Byte(c.b);
    p[3] = Byte(c.a);
}

Color DrawnTexture::Get(int x, int y) const {
    // Unlike Set, a point outside reads the nearest edge pixel.
    x = std::clamp(x, 0, m_width - 1);
    y = std::clamp(y, 0, m_height - 1);
    const std::uint8_t* p = &m_pixels[(static_cast<std::size_t>(y) * static_cast<std::size_t>(m_width) +
                                       static_cast<std::size_t>(x)) *
                                      4u];
    return {p[0] / 255.0f, p[1] / 255.0f, p[2] / 255.0f, p[3] / 255.0f};
}

} // namespace engine
