#pragma once
// DrawnTexture — RGBA pixels made in memory (not read from a file) that a material draws with:
// a baked ground, say. Rows run from v = 0 up. Whoever changes the pixels bumps `revision`, and a
// renderer uploads them again; it keeps its copy only while the texture lives.
#include <cstdint>
#include <vector>

#include "engine/core/Color.h"

namespace engine {

class DrawnTexture {
public:
    DrawnTexture(int width, int height);

    int width() const { return m_width; }
    int height() const { return m_height; }
    // width × height × 4 bytes.
    const std::vector<std::uint8_t>& pixels() const { return m_pixels; }

    // Stores c (each channel clamped to 0..1) at (x, y); outside the picture nothing happens.
    void Set(int x, int y, Color c);
    Color Get(int x, int y) const;

    // Changed on every edit the renderer must see.
    std::uint64_t revision = 1;

private:
    int m_width;
    int m_height;
    std::vector<std::uint8_t> m_pixels;
};

} // namespace engine
